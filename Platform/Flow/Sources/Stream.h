#pragma once

#include "Promise.h"

#include <deque>

namespace lumagrid {

/// Values that one task reads in order, buffered without bound. Main thread only.
template <class T> class Stream {
    struct State {
        std::deque<T> values;
        bool finished = false;
        Promise<> changed;
    };

public:
    /// The writing end. It does not keep the stream alive.
    class Sender {
    public:
        explicit Sender(std::weak_ptr<State> state) : m_state(std::move(state)) {}

        void send(T value) const
        {
            if (const auto state = m_state.lock()) {
                state->values.push_back(std::move(value));
                state->changed.resolve();
            }
        }
        void finish() const
        {
            if (const auto state = m_state.lock()) {
                state->finished = true;
                state->changed.resolve();
            }
        }
        bool hasReader() const { return !m_state.expired(); }

    private:
        std::weak_ptr<State> m_state;
    };

    Sender sender() const { return Sender(m_state); }
    /// The next value; nothing once the stream is finished and drained.
    Task<std::optional<T>> next() const { return nextOf(m_state); }

private:
    static Task<std::optional<T>> nextOf(std::shared_ptr<State> state)
    {
        checkCancellation();
        while (state->values.empty()) {
            if (state->finished)
                co_return std::nullopt;
            state->changed = {};
            co_await state->changed.wait();
        }
        T value = std::move(state->values.front());
        state->values.pop_front();
        co_return value;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace lumagrid
