#pragma once

#include "Connection.h"

#include <functional>
#include <thread>

namespace lumagrid::x11 {

/// Overhears the keyboard or the mouse whoever has grabbed it, on a connection and a thread of its own.
class InputRecorder {
public:
    /// Key and button events are laid out alike.
    using Event = xcb_key_press_event_t;
    /// Runs on the recorder's thread, at the moment of the event; what it answers, if anything, on the main thread
    /// unless the recorder is gone by then.
    using Handler = std::function<std::function<void()>(const Event&)>;

    /// Hears the input event types from `first` to `last`, and the other event types from `firstDelivered` to
    /// `lastDelivered` as the server sends them to any program, all in the server's order, from the moment it returns.
    /// Throws `Error`.
    InputRecorder(std::shared_ptr<Connection> server, quint8 first, quint8 last, Handler handler,
                  quint8 firstDelivered = 0, quint8 lastDelivered = 0);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

private:
    std::shared_ptr<Connection> m_server;
    quint32 m_context;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>();
    std::jthread m_thread;
};

} // namespace lumagrid::x11
