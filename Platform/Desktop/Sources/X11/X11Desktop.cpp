/*
 * Answers window, activation and screenshot requests over one X connection that the window stack,
 * the grabber and the popup memory share. The constructor asks once which server extensions are
 * there and keeps a sentence for each lack; windows() and both captures call require() first,
 * which throws that sentence. Frames pass through toPoints() on their way out, and a capture
 * rectangle passes through toPixels() on its way in. Activation only asks the window manager,
 * which decides what happens.
 */
#include "X11Desktop.h"

#include "../OwnWindows.h"
#include "Coordinates.h"

#include <Flow/Background.h>

#include <QGuiApplication>

#include <span>

namespace lumagrid {

namespace {

// The data belongs to Qt's own connection, so the reference lasts only as long as that connection.
// There must be a QGuiApplication on the xcb platform by now, as nativeInterface() is null on
// others.
const xcb_setup_t& setupOfQt()
{
    return *xcb_get_setup(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
}

// Names only the first extension that is absent. With XTEST there and RECORD not, the answer is
// "The X server lacks the RECORD extension, which key presses and click capture need."
std::optional<QString> lacking(const x11::Connection& x, std::span<const char* const> extensions, const char* purpose)
{
    for (const char* extension : extensions) {
        if (!x.hasExtension(extension))
            return QString("The X server lacks the %1 extension, which %2.").arg(extension, purpose);
    }
    return std::nullopt;
}

DesktopWindow described(const x11::TopLevel& window, const x11::WindowDetails& details)
{
    return {window.client, x11::toPoints(details.frame), details.title, details.application, details.processID};
}

} // namespace

// The later members are built from m_server and not from the parameter, which has been moved from
// by then.
X11Desktop::X11Desktop(std::shared_ptr<x11::Connection> server)
    : BasicDesktop(QString()), m_server(std::move(server)), m_stack(m_server, setupOfQt()),
      m_whyNoScreen(lacking(*m_server, x11::ScreenGrabber::extensions, "screenshots need")),
      m_whyNoInput(lacking(*m_server, std::array{"XTEST", "RECORD"}, "key presses and click capture need")),
      m_popups(std::make_shared<x11::PopupMemory>(m_stack))
{
    // At once, so that covered windows have long been painted by the time of the first screenshot.
    if (!m_whyNoScreen)
        m_grabber = std::make_shared<x11::ScreenGrabber>(m_server, m_stack);
}

std::optional<QString> X11Desktop::whyMissing(Permission permission) const
{
    // Each permission other than screen recording is answered with the reason for input.
    return permission == Permission::screenRecording ? m_whyNoScreen : m_whyNoInput;
}

std::optional<QString> X11Desktop::permissionsAdvice() const
{
    if (m_whyNoScreen || m_whyNoInput)
        return QString("Start Lumagrid on an X server that has the extensions named above, such as Xorg.");
    return QString("There is nothing to allow. If steps are not named after the clicked controls, turn on your "
                   "desktop's accessibility support and restart the program that you are recording.");
}

void X11Desktop::require(Permission permission) const
{
    if (const auto reason = whyMissing(permission))
        throw Error(*reason);
}

QList<DesktopWindow> X11Desktop::windows() const
{
    require(Permission::screenRecording);
    QList<DesktopWindow> windows;
    for (const x11::TopLevel& window : m_stack.topLevels()) {
        const auto details = window.isManaged && !window.isOurs ? m_stack.details(window) : std::nullopt;
        // Prepending turns the order of topLevels() round: A, B, C come out as C, B, A.
        if (details && details->isOrdinary)
            windows.prepend(described(window, *details));
    }
    return windows;
}

std::optional<DesktopWindow> X11Desktop::activeWindow() const
{
    const x11::Connection& x = *m_server;
    // value(0) gives 0 when the property is absent or empty. Unlike windows(), this needs no
    // permission and does not leave out our own windows.
    const auto window = m_stack.topLevelOf(x.numbers(x.askProperty(x.root(), "_NET_ACTIVE_WINDOW")).value(0));
    const auto details = window ? m_stack.details(*window) : std::nullopt;
    return details ? std::optional(described(*window, *details)) : std::nullopt;
}

bool X11Desktop::activateWindow(quint32 id)
{
    // The geometry itself is not used: a missing reply means that the window is gone. True
    // therefore means that the request was sent, not that the window is active.
    if (!m_server->reply(xcb_get_geometry_reply, xcb_get_geometry(*m_server, id)))
        return false;
    requestActivation(id);
    return true;
}

void X11Desktop::activateApplication()
{
    if (const QWindow* window = mainWindow())
        requestActivation(xcb_window_t(window->winId()));
}

void X11Desktop::requestActivation(xcb_window_t window) const
{
    const x11::Connection& x = *m_server;
    // As a pager asks, on the user's behalf: a program's own request is often refused as focus stealing.
    constexpr quint32 fromPager = 2;
    const xcb_client_message_event_t request{.response_type = XCB_CLIENT_MESSAGE,
                                             .format = 32,
                                             .window = window,
                                             .type = x.atom("_NET_ACTIVE_WINDOW"),
                                             .data = {.data32 = {fromPager, XCB_CURRENT_TIME}}};
    // EWMH wants such requests sent to the root window, where the window manager receives them
    // through these two masks.
    xcb_send_event(x, false, x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // No reply is awaited here, so without the flush the request could stay in the buffer.
    xcb_flush(x);
}

Task<QImage> X11Desktop::captureScreen(QRectF rect, OwnWindows own)
{
    require(Permission::screenRecording);
    // The ids are gathered before the background work starts, so that it touches no QWindow.
    QList<xcb_window_t> kept;
    for (const QWindow* panel : own == OwnWindows::panels ? ownPanels() : QList<QWindow*>())
        kept.append(xcb_window_t(panel->winId()));
    // The lambda holds its own share of the grabber, which thus outlives this object if need be.
    co_return co_await background(
        [grabber = m_grabber, pixels = x11::toPixels(rect), kept] { return grabber->grabScreen(pixels, kept); });
}

Task<WindowShot> X11Desktop::captureWindow(quint32 id)
{
    require(Permission::screenRecording);
    const auto shot = co_await background([grabber = m_grabber, id] { return grabber->grabWindow(id); });
    co_return WindowShot{shot.pixels, x11::toPoints(shot.frame)};
}

} // namespace lumagrid
