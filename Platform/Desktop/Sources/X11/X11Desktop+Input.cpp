#include "X11Desktop.h"

#include "../AccessibleObject.h"
#include "../ControlSearch.h"
#include "Coordinates.h"
#include "HotKeyGrab.h"
#include "InputRecorder.h"

#include <Flow/Background.h>

#include <cstring>

namespace lumagrid {

using x11::InputRecorder;

namespace {

/// Where the pointer came to rest and on which window, asked anew whenever a window appears or moves and forgotten when
/// that window goes: a quick click may close a menu before the server can be asked what lies under it, while the events
/// come in the server's order.
struct Rest {
    QPoint pixel;
    x11::TopLevel window;
};

} // namespace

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
    detail::runOnWorker(&AccessibleObject::wakeAll);
    // Weakly, so that the memory ends on the main thread.
    const auto hear =
        [stack = m_stack, popups = std::weak_ptr(m_popups), heard = m_popups->heard(), handler,
         rest = std::optional<Rest>(), opener = std::optional<QPoint>(),
         scale = x11::scaleAt(pointerPosition())](const InputRecorder::Event& event) mutable -> std::function<void()> {
        const quint8 type = event.response_type & 0x7f;
        if (type >= XCB_DESTROY_NOTIFY && type <= XCB_CONFIGURE_NOTIFY) {
            // Each of these notices holds the window in one place.
            xcb_unmap_notify_event_t change;
            std::memcpy(&change, &event, sizeof change);
            const bool isGone = type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY;
            if (isGone && rest && rest->window.id == change.window)
                rest.reset();
            if (isGone || !rest)
                return {};
            // A menu or a dialog may open under the resting pointer, and what it rests on is then looked for anew.
            const auto window = stack.topLevelAt(rest->pixel);
            // A popup takes input a moment after it maps, and till then asking for the point finds what lies beneath:
            // what the pointer rests on is looked for again, which asks for the point later.
            if (const auto mapped = type == XCB_MAP_NOTIFY && window && window->id == rest->window.id
                    ? stack.topLevelOf(change.window)
                    : std::nullopt;
                mapped && !mapped->isManaged && mapped->geometry.contains(rest->pixel)) {
                return [=, pixel = rest->pixel] {
                    if (const auto memory = popups.lock())
                        memory->lookAgain(pixel);
                };
            }
            if (!window || window->isOurs)
                rest.reset();
            if (!window || window->isOurs || window->id == rest->window.id)
                return {};
            rest->window = *window;
            return [=, pixel = rest->pixel, popup = *window] {
                if (const auto memory = popups.lock())
                    memory->hover(popup, pixel);
            };
        }
        if (type == XCB_BUTTON_RELEASE)
            return {};
        if (const bool isWheel = event.detail >= 4 && event.detail <= 7; type == XCB_BUTTON_PRESS && isWheel) {
            heard->fetch_add(1);
            return [=] {
                if (const auto memory = popups.lock())
                    memory->scroll();
            };
        }
        const QPoint pixel(event.root_x, event.root_y);
        if (type == XCB_MOTION_NOTIFY) {
            const auto window = stack.topLevelAt(pixel);
            rest.reset();
            if (!window || window->isOurs)
                return {};
            rest = Rest{pixel, *window};
            return [=, popup = *window] {
                if (const auto memory = popups.lock())
                    memory->hover(popup, pixel);
            };
        }
        // Asked here and now, if not known: by the main thread's next turn the click may have closed the window.
        const auto window = rest && rest->pixel == pixel ? std::optional(rest->window) : stack.topLevelAt(pixel);
        if (window && window->isOurs)
            return {};
        // Before the press reaches the memory, which a search that begins meanwhile must wait for.
        heard->fetch_add(1);
        // Here and now as well, and only now: a control may change its name, or its window close, the moment it is
        // pressed, and what a later search would find there is what the program has made of the press.
        const auto details = window ? stack.details(*window) : std::nullopt;
        std::optional<QList<Control>> controls;
        if (details) {
            const ControlSearch search{details->processID,
                                       details->content,
                                       details->shadow,
                                       !window->isManaged,
                                       pixel,
                                       scale,
                                       details->title,
                                       AccessibleObject::patienceInMilliseconds,
                                       opener};
            controls = search.run(x11::PopupMemory::controlLimit).controls;
        }
        opener = pixel;
        return [=] {
            if (const auto memory = popups.lock())
                memory->press(window, pixel, controls);
            handler(x11::toPoints(pixel), x11::storedModifiersOf(event.state));
        };
    };
    return std::make_shared<InputRecorder>(m_server, XCB_BUTTON_PRESS, XCB_MOTION_NOTIFY, hear, XCB_DESTROY_NOTIFY,
                                           XCB_CONFIGURE_NOTIFY);
}

Task<QList<Control>> X11Desktop::controlsAt(QPointF point, int limit)
{
    const QPoint pixel = x11::toPixels(point);
    const auto press = m_popups->pressAt(pixel);
    if (press && press->controls)
        co_return press->controls->mid(0, limit);
    // A click may have closed what it landed on.
    const auto window = press ? press->window : m_stack.topLevelAt(pixel);
    if (auto resting = window && !press ? m_popups->restingAt(window->id, pixel) : std::nullopt)
        co_return (co_await std::move(*resting)).mid(0, limit);
    const auto details = window && !window->isOurs ? m_stack.details(*window) : std::nullopt;
    if (!details)
        co_return {};
    const ControlSearch search{details->processID,
                               details->content,
                               details->shadow,
                               !window->isManaged,
                               pixel,
                               x11::scaleAt(point),
                               details->title,
                               AccessibleObject::patienceInMilliseconds,
                               m_popups->opener()};
    // Held here, as the desktop may end while the program is asked.
    const auto popups = m_popups;
    const quint64 presses = popups->presses();
    const auto found = co_await background([search] { return search.run(x11::PopupMemory::controlLimit); });
    popups->remember(window->id, pixel, presses, found);
    co_return found.controls.mid(0, limit);
}

} // namespace lumagrid
