/*
 * Runs a picker as one coroutine: present ends an earlier picker, captures the display, covers it
 * with the built view and waits for the answer. That answer arrives through finish, called by the
 * view, by closing the window or by a newer picker. The two free functions paint what picker views
 * lay over the still.
 */
#include "PickerWindow.h"

#include <Desktop/Desktop.h>
#include <Storage/Error.h>
#include <Stylekit/Layout.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

namespace lumagrid {

Task<PickerWindow::Answer> PickerWindow::present(Display display, std::function<QWidget*(Finish)> build)
{
    // Clears itself when the window is destroyed, so it needs no reset at the end of a pick.
    static QPointer<PickerWindow> open;
    if (open)
        open->finish(std::nullopt);
    // Lives in the coroutine's frame, so the callback bound to it below is valid only until this
    // pick ends.
    PickerWindow window(display);
    open = &window;

    try {
        window.m_still = co_await dependency<Desktop>().captureScreen(display.bounds, OwnWindows::none);
    } catch (const Error&) {
        // An area can be placed on a blank ground too; the run will say why it cannot capture.
        window.m_still = {};
    }
    // A newer picker may have finished this one during the capture. The view is then not built,
    // and the wait returns the settled answer.
    if (!window.m_answer.isSettled())
        window.cover(build(std::bind_front(&PickerWindow::finish, &window)));
    co_return co_await window.m_answer.wait();
}

PickerWindow::PickerWindow(Display display)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_display(std::move(display))
{
    setWindowTitle(tr("Select a capture area"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Closing the picker must not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void PickerWindow::cover(QWidget* view)
{
    ui::column(this, {view});
    const QRect bounds = m_display.bounds.toRect();
    if (QScreen* screen = QGuiApplication::screenAt(bounds.center()))
        setScreen(screen);
    setGeometry(bounds);
    showFullScreen();
    activateWindow();
    view->setFocus();
}

void PickerWindow::finish(Answer answer)
{
    // Hidden before the promise is settled, so the picker is out of the way when the waiting code
    // goes on.
    hide();
    m_answer.resolve(answer);
}

void PickerWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_still.isNull())
        painter.fillRect(rect(), Qt::gray);
    else
        painter.drawImage(rect(), m_still);
}

void dimAround(QPainter& painter, const QRectF& view, const QRectF& hole, double opacity)
{
    // The region splits into rectangles that do not overlap, so no spot is darkened twice.
    for (const QRect& part : QRegion(view.toRect()) - hole.toRect())
        painter.fillRect(part, WorkspaceTheme::withOpacity(Qt::black, opacity));
}

void paintHint(QPainter& painter, const QRectF& place, Qt::Alignment alignment, const QString& text, const QFont& font)
{
    painter.setFont(font);
    // Measured with the painter's current font, which is why the font is set first.
    const QRectF line = painter.boundingRect(place, int(alignment), text);
    const double margin = line.height() / 5;
    RoundedBox{.fill = WorkspaceTheme::withOpacity(Qt::black, 0.7), .radius = 1.5 * margin}.paint(
        painter, line.adjusted(-2 * margin, -margin, 2 * margin, margin));
    painter.setPen(Qt::white);
    painter.drawText(place, int(alignment), text);
}

} // namespace lumagrid
