#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace lumagrid {

/// Ends a cancelled task. It is no `std::exception`, so a handler for failures never swallows it.
struct CancellationError {};

/// Runs `work` on the main thread in a later turn. May be called from any thread.
void post(std::function<void()> work);

namespace detail {

/// One chain of tasks that await each other: the unit that is started, cancelled and resumed.
class Fiber : public std::enable_shared_from_this<Fiber> {
public:
    Fiber(std::coroutine_handle<> root, std::function<void()> onFinished);
    ~Fiber();

    /// The fiber whose code is running; null outside a task.
    static Fiber* current();

    void resume();
    void cancel();
    /// Destroys the tasks where they wait, so that only their destructors run.
    void abandon();
    /// Cancelling this fiber will cancel `child` too.
    void adopt(const std::shared_ptr<Fiber>& child);
    /// Notes where the fiber waits. The result wakes it in a later turn, unless it has moved on since.
    std::function<void()> suspend(std::coroutine_handle<> waiter);

    bool isCancelled() const { return m_cancelled && shields == 0; }
    bool isFinished() const { return !m_root; }

    /// While above zero, cancellation is held back.
    int shields = 0;

private:
    std::function<void()> waker();
    void destroy();

    std::coroutine_handle<> m_root;
    std::coroutine_handle<> m_waiter;
    std::function<void()> m_onFinished;
    std::vector<std::weak_ptr<Fiber>> m_children;
    unsigned m_turn = 0;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_abandoned = false;
};

} // namespace detail
} // namespace lumagrid
