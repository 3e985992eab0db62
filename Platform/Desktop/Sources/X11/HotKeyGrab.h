#pragma once

#include "../Watch.h"
#include "Keyboard.h"

#include <QSocketNotifier>

namespace lumagrid::x11 {

/// Holds one key combination, on a connection of its own that carries nothing else.
class HotKeyGrab {
public:
    /// Empty when another program has the combination, or the keyboard lacks the key.
    static Watch create(KeyStroke stroke, std::function<void()> handler);

    HotKeyGrab(std::shared_ptr<Connection> server, xcb_keycode_t key, std::function<void()> handler);
    ~HotKeyGrab();

private:
    void readEvents();

    std::shared_ptr<Connection> m_server;
    xcb_keycode_t m_key;
    std::shared_ptr<std::function<void()>> m_handler;
    RepeatFilter m_repeats;
    QSocketNotifier m_notifier;
};

} // namespace lumagrid::x11
