/*
 * Drives a chain of coroutines in turns of the main thread's event loop. A fiber resumes its
 * waiter until the chain suspends again or ends, and suspending hands out a waker that posts the
 * next resume. Cancelling wakes the fiber early so that its code can notice, while abandoning
 * destroys the frames without running them further.
 */
#include "Fiber.h"

#include <QCoreApplication>

#include <utility>

namespace lumagrid {

void post(std::function<void()> work)
{
    // Without an application there is no event loop, and the work is dropped.
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

namespace detail {

static thread_local Fiber* currentFiber = nullptr;

Fiber::Fiber(std::coroutine_handle<> root, std::function<void()> onFinished)
    : m_root(root), m_waiter(root), m_onFinished(std::move(onFinished))
{}

Fiber::~Fiber()
{
    destroy();
}

Fiber* Fiber::current()
{
    return currentFiber;
}

void Fiber::resume()
{
    if (!m_waiter)
        return;
    // The code being resumed may drop the last outside reference to this fiber.
    const auto self = shared_from_this();
    Fiber* outer = std::exchange(currentFiber, this);
    ++m_turn;
    m_running = true;
    std::exchange(m_waiter, nullptr).resume();
    m_running = false;
    currentFiber = outer;

    if (m_abandoned) {
        destroy();
    } else if (m_root.done()) {
        // The frames go first, so the callback finds the fiber finished.
        destroy();
        std::exchange(m_onFinished, nullptr)();
    }
}

void Fiber::cancel()
{
    m_cancelled = true;
    // The request stays recorded, but neither children nor the waiter hear of it while shielded.
    if (shields > 0)
        return;
    for (const auto& child : std::exchange(m_children, {}))
        if (const auto alive = child.lock())
            alive->cancel();
    if (m_waiter)
        waker()();
}

void Fiber::abandon()
{
    m_abandoned = m_cancelled = true;
    // A running coroutine cannot be destroyed under its own feet; resume does it once control
    // returns.
    if (!m_running)
        destroy();
}

void Fiber::adopt(const std::shared_ptr<Fiber>& child)
{
    std::erase_if(m_children, [](const auto& entry) { return entry.expired(); });
    m_children.push_back(child);
    if (isCancelled())
        child->cancel();
}

std::function<void()> Fiber::suspend(std::coroutine_handle<> waiter)
{
    m_waiter = waiter;
    return waker();
}

std::function<void()> Fiber::waker()
{
    // If a result and a cancellation both wake turn 3, the first resume makes it turn 4 and the
    // second no longer matches. The weak pointer keeps a waker from prolonging the fiber's life.
    return [fiber = weak_from_this(), turn = m_turn] {
        post([fiber, turn] {
            if (const auto alive = fiber.lock(); alive && alive->m_turn == turn)
                alive->resume();
        });
    };
}

void Fiber::destroy()
{
    m_waiter = nullptr;
    if (m_root)
        std::exchange(m_root, nullptr).destroy();
}

} // namespace detail
} // namespace lumagrid
