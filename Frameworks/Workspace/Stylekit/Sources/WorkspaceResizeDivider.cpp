/*
 * Sets a column's width by mouse or arrow keys. The hairline paints itself and takes the keys,
 * while a wider sibling takes the mouse; both end in `resizeFrom`, which limits the width and
 * reports it. Only `setValue` changes the width in use, so the owner has to pass the reported
 * width back for the next key press to start from it.
 */
#include "WorkspaceResizeDivider.h"

#include "WorkspaceTheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumagrid {

/// Lies over the hairline and its neighbours' edges, so that there is something to take hold of.
class WorkspaceResizeDivider::Grip : public QWidget {
public:
    explicit Grip(WorkspaceResizeDivider* divider) : QWidget(divider->parentWidget()), m_divider(divider)
    {
        setCursor(Qt::SplitHCursor);
        // The grip belongs to the divider's parent, so it would otherwise outlive the divider it
        // points to.
        connect(divider, &QObject::destroyed, this, &QObject::deleteLater);
    }

private:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_startX = event->globalPosition().x();
        m_startWidth = m_divider->m_current;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Measured from the press and in screen coordinates, as the grip itself moves during the
        // drag.
        m_divider->resizeFrom(m_startWidth, event->globalPosition().x() - m_startX);
    }

    WorkspaceResizeDivider* m_divider;
    double m_startX = 0, m_startWidth = 0;
};

WorkspaceResizeDivider::WorkspaceResizeDivider(const QString& name, std::function<void(double)> onChange, bool reversed)
    : m_onChange(std::move(onChange)), m_reversed(reversed)
{
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
    setFixedWidth(1);
}

void WorkspaceResizeDivider::setValue(double current, double minimum, double maximum)
{
    m_current = current;
    m_minimum = minimum;
    m_maximum = maximum;
}

bool WorkspaceResizeDivider::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && !m_grip)
        m_grip = new Grip(this);
    if (m_grip && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize)) {
        // As a sibling, the grip doesn't follow by itself. Over a hairline 1 wide it is 2 + 1 + 4
        // = 7 wide.
        m_grip->setGeometry(geometry().adjusted(-2, 0, 4, 0));
        m_grip->setVisible(!isHidden());
        m_grip->raise();
    }
    return QWidget::event(event);
}

void WorkspaceResizeDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), showsFocus(this) ? WorkspaceTheme::accent : WorkspaceTheme::border);
}

void WorkspaceResizeDivider::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        resizeFrom(m_current, event->key() == Qt::Key_Left ? -16 : 16);
    else
        QWidget::keyPressEvent(event);
}

void WorkspaceResizeDivider::resizeFrom(double width, double distance) const
{
    // If reversed, 30 to the right turns a width of 200 into 170. The minimum wins over a smaller
    // maximum.
    m_onChange(std::max(m_minimum, std::min(width + (m_reversed ? -distance : distance), m_maximum)));
}

} // namespace lumagrid
