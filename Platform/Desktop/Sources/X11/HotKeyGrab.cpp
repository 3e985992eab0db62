#include "HotKeyGrab.h"

#include <Flow/Fiber.h>

namespace lumagrid::x11 {

Watch HotKeyGrab::create(KeyStroke stroke, std::function<void()> handler)
{
    const auto server = Connection::open();
    const xcb_keycode_t key = server ? keycodeOf(*server, stroke.code) : 0;
    if (!key)
        return {};
    const auto grab = std::make_shared<HotKeyGrab>(server, key, std::move(handler));
    // To the server, Caps Lock and Num Lock are modifiers like any other.
    constexpr int capsLock = XCB_MOD_MASK_LOCK, numLock = XCB_MOD_MASK_2;
    for (const int locks : {0, capsLock, numLock, capsLock | numLock}) {
        const auto modifiers = quint16(modifierMaskOf(stroke.modifiers) | locks);
        if (!server->succeeded(xcb_grab_key_checked(*server, false, server->root(), modifiers, key, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC)))
            return {};
    }
    grab->readEvents();
    return grab;
}

HotKeyGrab::HotKeyGrab(std::shared_ptr<Connection> server, xcb_keycode_t key, std::function<void()> handler)
    : m_server(std::move(server)), m_key(key), m_handler(std::make_shared<std::function<void()>>(std::move(handler))),
      m_notifier(xcb_get_file_descriptor(*m_server), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
}

HotKeyGrab::~HotKeyGrab()
{
    // Closing the connection would do it too, but perhaps not before the next run asks for the same key.
    xcb_ungrab_key(*m_server, XCB_GRAB_ANY, m_server->root(), XCB_MOD_MASK_ANY);
    m_server->sync();
}

void HotKeyGrab::readEvents()
{
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(*m_server)}) {
        if (event->response_type != XCB_KEY_PRESS && event->response_type != XCB_KEY_RELEASE)
            continue;
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(*event);
        // While the combination is held, every other key comes here too.
        if (key.detail == m_key && m_repeats.isFreshPress(key))
            post([handler = std::weak_ptr(m_handler)] {
                if (const auto alive = handler.lock())
                    (*alive)();
            });
    }
}

} // namespace lumagrid::x11
