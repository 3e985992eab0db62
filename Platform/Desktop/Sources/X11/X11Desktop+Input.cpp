#include "X11Desktop.h"

#include "../ControlSearch.h"
#include "Coordinates.h"
#include "HotKeyGrab.h"
#include "InputRecorder.h"

#include <Flow/Background.h>

namespace lumagrid {

using x11::InputRecorder;

QPointF X11Desktop::pointerPosition() const
{
    const auto pointer = m_server->reply(xcb_query_pointer_reply, xcb_query_pointer(*m_server, m_server->root()));
    return pointer ? x11::toPoints(QPoint(pointer->root_x, pointer->root_y)) : QPointF();
}

void X11Desktop::pressKey(KeyStroke stroke)
{
    require(Permission::accessibility);
    x11::pressKey(*m_server, stroke);
}

Watch X11Desktop::grabHotKey(KeyStroke stroke, std::function<void()> handler)
{
    return x11::HotKeyGrab::create(stroke, std::move(handler));
}

Watch X11Desktop::watchKeys(std::function<void(KeyStroke)> handler)
{
    require(Permission::accessibility);
    const auto hear = [server = m_server, handler, repeats = std::make_shared<x11::RepeatFilter>()](
                          const InputRecorder::Event& event) -> std::function<void()> {
        const auto code = repeats->isFreshPress(event) ? x11::storedCodeOf(*server, event.detail) : std::nullopt;
        if (!code)
            return {};
        return std::bind_front(handler, KeyStroke{*code, x11::storedModifiersOf(event.state)});
    };
    return std::make_shared<InputRecorder>(m_server, XCB_KEY_PRESS, XCB_KEY_RELEASE, hear);
}

Watch X11Desktop::watchClicks(std::function<void(QPointF, quint64)> handler)
{
    require(Permission::accessibility);
    const auto hear = [stack = m_stack, handler](const InputRecorder::Event& event) -> std::function<void()> {
        const bool isWheel = event.detail >= 4 && event.detail <= 7;
        if (isWheel)
            return {};
        // Asked here and now: by the main thread's next turn the click may have closed the window.
        const QPoint pixel(event.root_x, event.root_y);
        if (const auto window = stack.topLevelAt(pixel); window && window->isOurs)
            return {};
        return [=] { handler(x11::toPoints(pixel), x11::storedModifiersOf(event.state)); };
    };
    return std::make_shared<InputRecorder>(m_server, XCB_BUTTON_PRESS, XCB_BUTTON_PRESS, hear);
}

Task<QList<Control>> X11Desktop::controlsAt(QPointF point, int limit)
{
    const QPoint pixel = x11::toPixels(point);
    const auto window = m_stack.topLevelAt(pixel);
    const auto details = window && !window->isOurs ? m_stack.details(*window) : std::nullopt;
    if (!details)
        co_return {};
    const ControlSearch search{details->processID, details->content, !window->isManaged, pixel, x11::scaleAt(point)};
    co_return co_await background([search, limit] { return search.run(limit); });
}

} // namespace lumagrid
