#pragma once

#include "Dependencies.h"
#include "Task.h"

#include <QDateTime>

#include <stdexcept>

namespace lumagrid {

/// The source of all time and of every wait.
class Clock {
public:
    virtual ~Clock() = default;
    static std::shared_ptr<Clock> liveValue();

    /// Monotonic seconds since some fixed moment.
    virtual double now() const = 0;
    virtual QDateTime date() const = 0;
    virtual Task<> sleep(double seconds) = 0;
};

/// Waits on the registered clock.
Task<> sleepFor(double seconds);

struct TimeoutError : std::runtime_error {
    TimeoutError() : std::runtime_error("The operation timed out.") {}
};

namespace detail {
Task<> raceAgainstClock(double seconds, Task<> task);

template <class T> Task<> keepResult(Task<T> task, std::optional<T>* result)
{
    result->emplace(co_await task);
}
} // namespace detail

/// Awaits `task`; when it takes longer than `seconds`, cancels it and throws `TimeoutError`.
template <class T> Task<T> withTimeout(double seconds, Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        co_await detail::raceAgainstClock(seconds, std::move(task));
    } else {
        std::optional<T> result;
        co_await detail::raceAgainstClock(seconds, detail::keepResult(std::move(task), &result));
        co_return std::move(*result);
    }
}

} // namespace lumagrid
