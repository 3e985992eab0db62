#include "FloatingPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumagrid {

// Past the window manager, so that it shows on every workspace and over full-screen programs, and stays when the main
// window is minimised.
FloatingPanel::FloatingPanel(const QString& title, const RoundedBox& box)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                  | Qt::X11BypassWindowManagerHint),
      m_box(box)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setProperty("lumagridPanel", true);
}

void FloatingPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_box.border);
    m_box.paint(painter, rect());
}

void FloatingPanel::resizeEvent(QResizeEvent*)
{
    // A mask, as without a compositor nothing is translucent.
    QPainterPath shape;
    shape.addRoundedRect(rect(), m_box.radius, m_box.radius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void FloatingPanel::mousePressEvent(QMouseEvent* event)
{
    m_grabbedAt = event->globalPosition().toPoint() - pos();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_grabbedAt);
}

} // namespace lumagrid
