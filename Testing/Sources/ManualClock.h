#pragma once

#include <Flow/Clock.h>
#include <Flow/Promise.h>

#include <map>

namespace lumagrid {

/// A clock that moves only when the test says so.
class ManualClock : public Clock {
public:
    /// Registers a new one for the rest of the test.
    static ManualClock& install() { return useDependency<Clock, ManualClock>(); }

    double now() const override { return m_now; }
    QDateTime date() const override { return m_start.addMSecs(qRound64(m_now * 1000)); }
    Task<> sleep(double seconds) override;

    /// Moves on, waking each sleeper at its moment and letting it, and the workers, run before the next.
    void advance(double seconds);
    size_t sleeperCount() const { return m_sleepers->size(); }

private:
    using Sleepers = std::multimap<double, Promise<>>;

    double m_now = 0;
    QDateTime m_start = QDateTime::currentDateTimeUtc();
    std::shared_ptr<Sleepers> m_sleepers = std::make_shared<Sleepers>();
};

} // namespace lumagrid
