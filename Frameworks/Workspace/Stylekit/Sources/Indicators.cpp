#include "Indicators.h"

#include <QEvent>
#include <QPainter>

namespace lumagrid {

ActivitySpinner::ActivitySpinner(QColor color, int size) : m_color(color)
{
    setFixedSize(size, size);
}

bool ActivitySpinner::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        m_timer.start(40, this);
    } else if (event->type() == QEvent::Hide) {
        m_timer.stop();
    } else if (event->type() == QEvent::Timer) {
        m_angle = (m_angle + 15) % 360;
        update();
    }
    return QWidget::event(event);
}

void ActivitySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), -m_angle * 16, 270 * 16);
}

ThinProgressBar::ThinProgressBar()
{
    setAccessibleName(tr("Progress"));
    setRange(0, 1000);
    setValue(0);
    setFixedHeight(4);
}

void ThinProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    RoundedBox{.fill = WorkspaceTheme::selection, .radius = 2}.paint(painter, rect());
    RoundedBox{.fill = WorkspaceTheme::accent, .radius = 2}.paint(
        painter, QRectF(0, 0, double(width()) * value() / maximum(), height()));
}

} // namespace lumagrid
