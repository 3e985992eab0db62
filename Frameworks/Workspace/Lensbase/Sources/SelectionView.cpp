/*
 * Turns mouse and key input into one selection rectangle and hands it to a callback. A press picks
 * a drag, either a span from a fixed point or a move of the whole rectangle; mouse moves apply it,
 * and the release ends it. Without a confirm button that release already delivers a usable
 * selection, while with one the button or Return does; Escape delivers an empty optional. Drag
 * steps, the release and resizing end in refresh(), which repaints and places the button.
 */
#include "SelectionView.h"

#include <Stylekit/Stylekit.h>

#include <QKeyEvent>
#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr QColor purple{0xAF, 0x52, 0xDE};

/// Limits an origin to `highest`, and then to `lowest`, which wins when the two cross.
static double limited(double origin, double lowest, double highest)
{
    return std::max(std::min(origin, highest), lowest);
}

SelectionView::SelectionView(QRectF initial, const std::optional<QString>& confirmTitle, PickerWindow::Finish done)
    : m_done(std::move(done)), m_selection(initial)
{
    setAccessibleName(tr("Capture area"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the cursor could not
    // follow the pointer between drags.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // An initial rectangle under 4 by 4 is dropped, so the view starts as if nothing had been
    // selected.
    if (!isUsable())
        m_selection = {};
    if (!confirmTitle)
        return;
    m_confirm = ui::button(localized(*confirmTitle), [this] { m_done(m_selection); },
                           {.box = {QColor::fromRgbF(0.16F, 0.15F, 0.14F), withOpacity(white, 0.3), 6},
                            .color = white,
                            .height = 34,
                            .padding = 16,
                            .fontSize = 14,
                            .weight = QFont::DemiBold});
    m_confirm->setParent(this);
    m_confirm->setCursor(Qt::ArrowCursor);
}

std::array<QPointF, 4> SelectionView::corners() const
{
    return {m_selection.topLeft(), m_selection.topRight(), m_selection.bottomLeft(), m_selection.bottomRight()};
}

SelectionView::Drag SelectionView::dragAt(QPointF point) const
{
    if (!isAdjustable())
        return Span{point};
    const auto all = corners();
    // Corners lie in an order that puts opposites at index i and 3 - i: grabbing the top right, 1,
    // fixes the bottom left, 2. They are tested before the interior, since a point just inside a
    // corner would otherwise start a move.
    for (size_t corner = 0; corner < all.size(); ++corner) {
        if (QLineF(all[corner], point).length() <= 10)
            return Span{all[all.size() - 1 - corner]};
    }
    return holds(m_selection, point) ? Drag(Move{point, m_selection}) : Span{point};
}

void SelectionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_drag = dragAt(event->position());
}

void SelectionView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (!m_drag)
        return setCursor(std::holds_alternative<Move>(dragAt(point)) ? Qt::OpenHandCursor : Qt::CrossCursor);
    if (const auto* move = std::get_if<Move>(&*m_drag)) {
        // The offset is applied to the rectangle as it was at the press, not to the current one,
        // so a move held at an edge follows the pointer again without drift.
        const QRectF moved = move->from.translated(point - move->start);
        m_selection.moveTo(limited(moved.x(), 0, width() - moved.width()),
                           limited(moved.y(), 0, height() - moved.height()));
    } else {
        m_selection = QRectF(std::get<Span>(*m_drag).fixed, point).normalized();
    }
    refresh();
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag must end before refresh(), which keeps the button hidden while one is under way.
    m_drag.reset();
    refresh();
    if (!m_confirm && isUsable())
        m_done(m_selection);
}

void SelectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        m_done(std::nullopt);
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isAdjustable())
        m_done(m_selection);
}

void SelectionView::refresh()
{
    update();
    if (!m_confirm)
        return;
    const QSize size = m_confirm->sizeHint();
    double top = m_selection.bottom() + 12;
    // The button goes below the selection if 8 pixels remain under it, otherwise above the
    // selection's lower edge. With a height of 600, a bottom of 580 and a button 34 high, 592 + 34
    // passes 592, so the top becomes 580 - 12 - 34 = 534.
    if (top + size.height() > height() - 8)
        top = std::min<double>(m_selection.bottom(), height()) - 12 - size.height();
    const double left = limited(m_selection.center().x() - size.width() / 2.0, 8, width() - 8 - size.width());
    m_confirm->setGeometry({QPointF(left, top).toPoint(), size});
    m_confirm->setVisible(isUsable() && !m_drag);
}

void SelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto write = [&](QPointF at, const QString& text, const QFont& font) {
        paintHint(painter, {at, size()}, Qt::AlignLeft | Qt::AlignTop, text, font);
    };

    dimAround(painter, rect(), isUsable() ? m_selection : QRectF(), 0.45);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(purple, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    if (!m_selection.isNull())
        painter.drawRect(m_selection);
    if (isAdjustable()) {
        painter.setBrush(white);
        for (const QPointF corner : corners())
            painter.drawEllipse(corner, 5, 5);
        write({m_selection.left() + 6, std::max(m_selection.top() - 22, 4.0)},
              QString("%1 × %2").arg(int(m_selection.width())).arg(int(m_selection.height())),
              WorkspaceTheme::font(12, QFont::Medium));
    }
    write({30, 30},
          m_confirm ? tr("Draw or resize the capture area · Return to start · Escape to cancel")
                    : tr("Drag to select a capture area · Escape to cancel"),
          WorkspaceTheme::font(20, QFont::DemiBold));
}

} // namespace lumagrid
