#include "Label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace lumagrid {

void paintText(QPainter& painter, const QRect& rect, const QString& text, const TextStyle& style)
{
    painter.setFont(WorkspaceTheme::font(style.size, style.weight));
    painter.setPen(style.color);
    painter.drawText(rect, int(style.alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text.simplified(), style.elide, rect.width()));
}

Label::Label(const QString& text, const TextStyle& style) : m_elide(style.elide)
{
    setTextFormat(Qt::PlainText);
    setFont(WorkspaceTheme::font(style.size, style.weight));
    setColor(style.color);
    setWordWrap(style.wraps);
    setAlignment(style.alignment | Qt::AlignVCenter);
    setText(text);
}

void Label::setColor(QColor color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Disabled, QPalette::WindowText,
                    WorkspaceTheme::withOpacity(color, WorkspaceTheme::disabledOpacity));
    setPalette(colors);
}

QSize Label::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().boundedTo({m_elide == Qt::ElideNone ? QWIDGETSIZE_MAX : 16, QWIDGETSIZE_MAX});
}

bool Label::isShortened() const
{
    return !wordWrap() && m_elide != Qt::ElideNone && sizeHint().width() > width();
}

bool Label::event(QEvent* event)
{
    // Hovering shows what the ellipsis hides, such as the rest of a folder's path.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isShortened())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void Label::paintEvent(QPaintEvent* event)
{
    if (!isShortened())
        return QLabel::paintEvent(event);
    QPainter(this).drawText(contentsRect(), int(alignment()),
                            fontMetrics().elidedText(text(), m_elide, contentsRect().width()));
}

Badge::Badge(const QString& text, QColor color, bool outlined)
    : Label(text, {.size = 9, .weight = QFont::DemiBold, .color = color, .elide = Qt::ElideNone}), m_outlined(outlined)
{
    setContentsMargins(6, 2, 6, 2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool Badge::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        using WorkspaceTheme::withOpacity;
        const QColor color = palette().color(QPalette::WindowText);
        QPainter painter(this);
        RoundedBox{withOpacity(color, m_outlined ? 0.08 : 0.1), withOpacity(color, m_outlined ? 0.55 : 0),
                   height() / 2.0}
            .paint(painter, rect());
    }
    return Label::event(event);
}

Label* ui::text(const QString& text, const TextStyle& style)
{
    return new Label(text, style);
}

Label* ui::caption(const QString& text)
{
    return new Label(text, {.size = 11, .color = WorkspaceTheme::muted});
}

Label* ui::note(const QString& text)
{
    return new Label(text, {.size = 11, .color = WorkspaceTheme::muted, .wraps = true});
}

} // namespace lumagrid
