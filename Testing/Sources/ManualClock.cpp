/*
 * Moves time by hand: a sleeping task waits on a promise filed under its wake time, and `advance`
 * resolves the due ones in order of time, letting tasks and workers come to rest after each.
 */
#include "ManualClock.h"

#include "Testing.h"

#include <Flow/Background.h>

#include <QScopeGuard>

namespace lumagrid {

static void settleWithWorkers()
{
    // Repeats until a round starts no new job, as a finished job may wake a task that starts
    // another.
    for (bool quiet = false; !quiet;) {
        settle();
        const auto before = startedJobCount();
        waitForWorkers();
        settle();
        quiet = startedJobCount() == before;
    }
}

Task<> ManualClock::sleep(double seconds)
{
    // Written so that NaN also ends here and never becomes a key, which would upset the order of
    // the map.
    if (!(seconds > 0))
        co_return co_await yield();
    const auto sleepers = m_sleepers;
    const auto entry = sleepers->emplace(m_now + seconds, Promise<>());
    // `advance` relies on this: a woken sleeper must leave the map, or the loop would meet the
    // same entry again.
    const auto leave = qScopeGuard([&] { sleepers->erase(entry); });
    co_await entry->second.wait();
}

void ManualClock::advance(double seconds)
{
    // Sums of doubles drift: 0.1 + 0.2 lies just above 0.3, and an advance of 0.3 must still wake
    // that sleeper.
    constexpr double rounding = 1e-9;
    const double end = m_now + seconds;
    settleWithWorkers();
    while (!m_sleepers->empty() && m_sleepers->begin()->first <= end + rounding) {
        // Set before the sleeper wakes, so that a further sleep counts from its wake time and can
        // fall due within the same advance.
        m_now = std::max(m_now, m_sleepers->begin()->first);
        m_sleepers->begin()->second.resolve();
        settleWithWorkers();
    }
    m_now = std::max(m_now, end);
}

} // namespace lumagrid
