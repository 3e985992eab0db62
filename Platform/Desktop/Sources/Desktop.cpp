#include "Desktop.h"

#include "Wayland/WaylandDesktop.h"
#include "X11/X11Desktop.h"

#include <Storage/Files.h>

#include <QGuiApplication>

namespace lumagrid {

std::shared_ptr<Desktop> Desktop::liveValue()
{
    const QString platform = QGuiApplication::platformName();
    const auto server = platform == "xcb" ? x11::Connection::open() : nullptr;
    // Wayland's X server reports success for a screenshot, and delivers black: the portals share the screen.
    if (platform.startsWith("wayland") || qgetenv("XDG_SESSION_TYPE") == "wayland"
        || (server && server->hasExtension("XWAYLAND")))
        return std::make_shared<WaylandDesktop>(userDataFolder() + "/Lumagrid/screen-sharing");
    if (!server)
        return std::make_shared<BasicDesktop>("Capturing the screen needs an X11 session, and this is not one.");
    return std::make_shared<X11Desktop>(server);
}

std::shared_ptr<Desktop> Desktop::testValue()
{
    return std::make_shared<InertDesktop>("There is no desktop.");
}

std::optional<Display> Desktop::display(quint32 id) const
{
    for (const Display& display : displays()) {
        if (display.id == id)
            return display;
    }
    return std::nullopt;
}

std::optional<Display> Desktop::displayAt(QPointF point) const
{
    for (const Display& display : displays()) {
        if (holds(display.bounds, point))
            return display;
    }
    return std::nullopt;
}

quint32 Desktop::mainDisplayID() const
{
    return displays().value(0).id;
}

} // namespace lumagrid
