/*
 * Starts coroutines as fibers owned by a scope, and lets them be cancelled, queried and grouped.
 * Starting wraps a task so that a failure ends in the log, adds its fiber to the scope's list and
 * resumes it at once or in a posted turn. Handles refer to fibers weakly, so holding one does not
 * prolong a task. whenAll runs its members in a scope of its own and counts them down.
 */
#include "Task.h"

#include "Promise.h"

#include <QtGlobal>

namespace lumagrid {

using detail::Fiber;

bool isCancelled()
{
    return Fiber::current() && Fiber::current()->isCancelled();
}

void checkCancellation()
{
    if (isCancelled())
        throw CancellationError();
}

TaskHandle TaskHandle::current()
{
    return Fiber::current() ? TaskHandle(Fiber::current()->weak_from_this()) : TaskHandle();
}

void TaskHandle::cancel() const
{
    if (const auto fiber = m_fiber.lock())
        fiber->cancel();
}

bool TaskHandle::isRunning() const
{
    const auto fiber = m_fiber.lock();
    return fiber && !fiber->isFinished();
}

bool TaskHandle::isWanted() const
{
    return isRunning() && !m_fiber.lock()->isCancelled();
}

bool TaskHandle::isCurrent() const
{
    // Without the first test, an empty handle would equal the null fiber outside a task and answer
    // true.
    return Fiber::current() && m_fiber.lock().get() == Fiber::current();
}

static Task<> logFailure(Task<> task)
{
    try {
        co_await task;
    } catch (const CancellationError&) {
    } catch (const std::exception& error) {
        qWarning("A task failed: %s", error.what());
    }
}

static Task<> keepAndRun(std::function<Task<>()> body)
{
    co_await body();
}

TaskScope::TaskScope() : m_fibers(std::make_shared<Fibers>()) {}

TaskScope::~TaskScope()
{
    // A task's destructors may start another one.
    while (!isIdle())
        for (const auto& fiber : std::exchange(*m_fibers, {}))
            fiber->abandon();
}

std::shared_ptr<Fiber> TaskScope::add(Task<> task)
{
    // Weak, since the list owns the fibers that are given this callback; a strong pointer could
    // form a cycle and keep both alive.
    const auto prune = [fibers = std::weak_ptr(m_fibers)] {
        if (const auto alive = fibers.lock())
            std::erase_if(*alive, [](const auto& fiber) { return fiber->isFinished(); });
    };
    return m_fibers->emplace_back(std::make_shared<Fiber>(logFailure(std::move(task)).release(), prune));
}

TaskHandle TaskScope::start(Task<> task)
{
    const std::weak_ptr fiber = add(std::move(task));
    // Captured weakly, so a task whose scope is destroyed before this turn never begins.
    post([fiber] {
        if (const auto alive = fiber.lock())
            alive->resume();
    });
    return TaskHandle(fiber);
}

TaskHandle TaskScope::start(std::function<Task<>()> body)
{
    return start(keepAndRun(std::move(body)));
}

TaskHandle TaskScope::startNow(Task<> task)
{
    const auto fiber = add(std::move(task));
    fiber->resume();
    return TaskHandle(fiber);
}

TaskHandle TaskScope::startChild(Task<> task)
{
    const auto fiber = add(std::move(task));
    Fiber::current()->adopt(fiber);
    fiber->resume();
    return TaskHandle(fiber);
}

void TaskScope::cancelAll()
{
    for (const auto& fiber : *m_fibers)
        fiber->cancel();
}

Task<> yield()
{
    Promise<> turn;
    post([turn] { turn.resolve(); });
    co_await turn.wait();
}

namespace {

struct Group {
    size_t remaining;
    std::exception_ptr failure;
    Promise<> done;
    TaskScope scope;

    Task<> member(Task<> task)
    {
        try {
            co_await task;
        } catch (const CancellationError&) {
        } catch (...) {
            // Only the first failure is kept; the other members are told to stop, and what they
            // throw afterwards is dropped.
            failure = failure ? failure : std::current_exception();
            scope.cancelAll();
        }
        if (--remaining == 0)
            done.resolve();
    }
};

} // namespace

Task<> whenAll(std::vector<Task<>> tasks)
{
    Group group{tasks.size()};
    for (auto& task : tasks) {
        group.scope.startChild(group.member(std::move(task)));
        // A member that fails before its first wait cancels only those started so far, so each
        // later one is cancelled right after its start.
        if (group.failure)
            group.scope.cancelAll();
    }
    try {
        // With no tasks nothing would ever resolve the promise, so an empty group must skip the
        // wait.
        if (group.remaining > 0)
            co_await group.done.wait();
    } catch (const CancellationError&) {
    }
    // Cancelled members still get to finish their clean-up.
    if (group.remaining > 0)
        co_await uncancellable(group.done.wait());
    // The caller's own cancellation takes precedence over a member's failure.
    checkCancellation();
    if (group.failure)
        std::rethrow_exception(group.failure);
}

} // namespace lumagrid
