/*
 * Builds waits and timeouts from promises and tasks. A sleep awaits a promise that a Qt timer
 * resolves, and a timeout runs the task beside such a sleep. The sleep ends the race by throwing,
 * the task by cancelling the sleep through its handle.
 */
#include "Clock.h"

#include "Promise.h"

#include <QTimer>

#include <chrono>
#include <cmath>

namespace lumagrid {

namespace {

class SystemClock : public Clock {
public:
    double now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    QDateTime date() const override { return QDateTime::currentDateTimeUtc(); }

    Task<> sleep(double seconds) override
    {
        const Promise<> elapsed;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        timer.callOnTimeout([elapsed] { elapsed.resolve(); });
        // Rounds up so as not to wake early: 0.0015 s becomes 2 ms. Longer waits are capped at
        // INT_MAX milliseconds.
        timer.start(seconds > 0 ? int(std::min<double>(std::ceil(seconds * 1000), INT_MAX)) : 0);
        co_await elapsed.wait();
    }
};

Task<> expire(double seconds, TaskHandle* alarm)
{
    *alarm = TaskHandle::current();
    co_await sleepFor(seconds);
    throw TimeoutError();
}

Task<> runAndDisarm(Task<> task, TaskHandle* alarm, bool* completed)
{
    // A cancelled task still disarms the alarm but leaves completed false; other failures pass
    // straight on.
    try {
        co_await task;
        *completed = true;
    } catch (const CancellationError&) {
    }
    alarm->cancel();
}

} // namespace

std::shared_ptr<Clock> Clock::liveValue()
{
    return std::make_shared<SystemClock>();
}

Task<> sleepFor(double seconds)
{
    return dependency<Clock>().sleep(seconds);
}

Task<> detail::raceAgainstClock(double seconds, Task<> task)
{
    TaskHandle alarm;
    bool completed = false;
    std::vector<Task<>> rivals;
    // Goes first, because it fills the handle that its rival cancels.
    rivals.push_back(expire(seconds, &alarm));
    rivals.push_back(runAndDisarm(std::move(task), &alarm, &completed));
    co_await whenAll(std::move(rivals));
    // Restores the cancellation swallowed above, so that withTimeout does not read an empty
    // result.
    if (!completed)
        throw CancellationError();
}

} // namespace lumagrid
