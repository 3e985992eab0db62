/*
 * Declares a desktop that serves its requests through a shared X connection and a window stack on
 * top of it. Two stored reasons decide which requests are refused.
 */
#pragma once

#include "../BasicDesktop.h"
#include "PopupMemory.h"
#include "ScreenGrabber.h"

namespace lumagrid {

/// The desktop of an X11 session with a window manager that follows EWMH.
class X11Desktop : public BasicDesktop {
public:
    explicit X11Desktop(std::shared_ptr<x11::Connection> server);

    std::optional<QString> whyMissing(Permission permission) const override;
    std::optional<QString> permissionsAdvice() const override;

    QList<DesktopWindow> windows() const override;
    std::optional<DesktopWindow> activeWindow() const override;
    // False if the window no longer exists.
    bool activateWindow(quint32 id) override;
    void activateApplication() override;

    Task<QImage> captureScreen(QRectF rect, OwnWindows own) override;
    Task<WindowShot> captureWindow(quint32 id) override;

    QPointF pointerPosition() const override;
    void pressKey(KeyStroke stroke) override;
    Watch grabHotKey(KeyStroke stroke, std::function<void()> handler) override;
    Watch watchKeys(std::function<void(KeyStroke)> handler) override;
    Watch watchClicks(std::function<void(QPointF, quint64)> handler) override;
    Task<QList<Control>> controlsAt(QPointF point, int limit) override;

private:
    void require(Permission permission) const;
    void requestActivation(xcb_window_t window) const;

    // The members below are built from this one, and the popup memory from the stack, so their
    // order must stay.
    std::shared_ptr<x11::Connection> m_server;
    x11::WindowStack m_stack;
    // Empty when the extensions are there. Both reasons are set in the constructor and read by
    // whyMissing().
    std::optional<QString> m_whyNoScreen;
    std::optional<QString> m_whyNoInput;
    /// Null without the screen-recording permission.
    std::shared_ptr<x11::ScreenGrabber> m_grabber;
    std::shared_ptr<x11::PopupMemory> m_popups;
};

} // namespace lumagrid
