#pragma once

#include "Fiber.h"

#include <optional>
#include <utility>

namespace lumagrid {

/// Whether the running task has been cancelled; false outside a task.
bool isCancelled();
/// Throws `CancellationError` when the running task has been cancelled.
void checkCancellation();

namespace detail {

/// A value or the failure that took its place.
template <class T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;

    void return_value(T result) { value.emplace(std::move(result)); }
    T take()
    {
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*value);
    }
};

template <> struct Outcome<void> {
    std::exception_ptr failure;

    void return_void() {}
    void take() const
    {
        if (failure)
            std::rethrow_exception(failure);
    }
};

} // namespace detail

/// An asynchronous operation on the main thread. It begins when it is awaited or given to a `TaskScope`.
///
/// Parameters must be values. A lambda's captures die with the lambda, so a capturing lambda may be a coroutine only
/// where something keeps it: `TaskScope::start`, `Effect::run`, or a stored `std::function` that outlives the call.
template <class T = void> class [[nodiscard]] Task {
public:
    struct promise_type : detail::Outcome<T> {
        std::coroutine_handle<> caller = std::noop_coroutine();

        struct ReturnToCaller : std::suspend_always {
            auto await_suspend(std::coroutine_handle<promise_type> self) noexcept { return self.promise().caller; }
        };

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void unhandled_exception() { this->failure = std::current_exception(); }
    };

    Task(Task&& other) noexcept : m_handle(other.release()) {}
    Task& operator=(Task other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~Task()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool await_ready() const { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller)
    {
        m_handle.promise().caller = caller;
        return m_handle;
    }
    T await_resume() { return m_handle.promise().take(); }

    std::coroutine_handle<promise_type> release() { return std::exchange(m_handle, nullptr); }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

/// A task that answers `value` at once.
template <class T> Task<T> ready(T value)
{
    co_return value;
}

/// Refers to a started task. An empty handle, or one of a finished task, does nothing.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<detail::Fiber> fiber) : m_fiber(std::move(fiber)) {}

    /// The handle of the running task.
    static TaskHandle current();

    void cancel() const;
    bool isRunning() const;
    /// Running, and not cancelled.
    bool isWanted() const;
    /// Whether the caller is this task's own code.
    bool isCurrent() const;

private:
    std::weak_ptr<detail::Fiber> m_fiber;
};

/// Owns running tasks. Its destructor destroys them where they wait, so make it the owner's last member.
class TaskScope {
public:
    TaskScope();
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    /// Begins the task in a later turn. A failure that leaves it is logged.
    TaskHandle start(Task<> task);
    TaskHandle start(std::function<Task<>()> body);
    /// Runs the task up to its first wait before returning.
    TaskHandle startNow(Task<> task);
    /// Like `startNow`, and cancelling the running task cancels this one too.
    TaskHandle startChild(Task<> task);

    void cancelAll();
    bool isIdle() const { return m_fibers->empty(); }

private:
    using Fibers = std::vector<std::shared_ptr<detail::Fiber>>;
    std::shared_ptr<detail::Fiber> add(Task<> task);

    std::shared_ptr<Fibers> m_fibers;
};

/// Lets the event loop take a turn.
Task<> yield();

/// Runs the tasks side by side until all have ended. The first failure cancels the others and is thrown.
Task<> whenAll(std::vector<Task<>> tasks);

/// Awaits `task` to its end even when the running task is cancelled: for clean-up and for steps that must not tear.
template <class T> Task<T> uncancellable(Task<T> task)
{
    struct Shield {
        std::weak_ptr<detail::Fiber> fiber = detail::Fiber::current()->weak_from_this();
        Shield() { ++fiber.lock()->shields; }
        ~Shield()
        {
            if (const auto alive = fiber.lock())
                --alive->shields;
        }
    } shield;
    co_return co_await task;
}

} // namespace lumagrid
