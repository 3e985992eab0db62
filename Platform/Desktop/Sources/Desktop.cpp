#include "Desktop.h"

#include "InertDesktop.h"

namespace lumagrid {

std::shared_ptr<Desktop> Desktop::liveValue()
{
    return std::make_shared<InertDesktop>("Screen capture needs an X11 session, and this is not one.");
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
