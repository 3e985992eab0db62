#pragma once

#include "Task.h"

#include <mutex>

namespace lumagrid {

/// Turns a callback into something to await. Copies share one result; the first to settle it wins, from any thread.
template <class T = void> class Promise {
public:
    template <class... Value> void resolve(Value&&... value) const
    {
        settle([&](detail::Outcome<T>& outcome) {
            if constexpr (!std::is_void_v<T>)
                outcome.value.emplace(std::forward<Value>(value)...);
        });
    }
    void reject(std::exception_ptr failure) const
    {
        settle([&](detail::Outcome<T>& outcome) { outcome.failure = failure; });
    }
    bool isSettled() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->settled;
    }

    /// The result, for one waiter. Cancelling the waiter ends the wait at once.
    Task<T> wait() const { return waitFor(*this); }

private:
    struct State {
        std::mutex mutex;
        bool settled = false;
        detail::Outcome<T> outcome;
        std::function<void()> wake;
    };

    struct Suspension : std::suspend_always {
        State* state;
        bool await_suspend(std::coroutine_handle<> waiter)
        {
            const std::lock_guard lock(state->mutex);
            if (!state->settled)
                state->wake = detail::Fiber::current()->suspend(waiter);
            return !state->settled;
        }
    };

    static Task<T> waitFor(Promise promise)
    {
        checkCancellation();
        while (!promise.isSettled()) {
            co_await Suspension{{}, promise.m_state.get()};
            checkCancellation();
        }
        co_return promise.m_state->outcome.take();
    }

    void settle(const auto& fill) const
    {
        std::unique_lock lock(m_state->mutex);
        if (std::exchange(m_state->settled, true))
            return;
        fill(m_state->outcome);
        const auto wake = std::move(m_state->wake);
        // The woken thread often takes this one's core, and would then wait for the lock until we get another turn.
        lock.unlock();
        if (wake)
            wake();
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace lumagrid
