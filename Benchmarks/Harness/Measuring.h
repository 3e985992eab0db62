#pragma once

#include <Flow/Task.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

namespace lumagrid::bench {

/// Runs the event loop until the task has ended, and returns or throws what it did.
void await(Task<> task);
template <class T> T await(Task<T> task)
{
    std::optional<T> result;
    await(
        [](Task<T> inner, std::optional<T>* out) -> Task<> { out->emplace(co_await inner); }(std::move(task), &result));
    return std::move(*result);
}

/// Runs the event loop until `condition` holds, and throws when that takes longer than `seconds`.
void waitUntil(const std::function<bool()>& condition, double seconds = 120);
/// Lets the event loop run for a while.
void idle(double seconds);

/// The standard output of a program, which must succeed. The event loop runs meanwhile.
QByteArray outputOf(const QString& program, const QStringList& arguments, const QString& folder = {});

/// The middle of `values`, or the mean of the middle two.
double median(QList<double> values);

/// The wall time of `work` in milliseconds: the median of that many runs.
double millisecondsOf(const std::function<void()>& work, int runs = 1);
/// The same for a shell command that runs in `folder`.
double millisecondsOfShell(const QString& command, const QString& folder, int runs = 1);

/// The most memory that this process has held so far, or since `resetPeakMemory`, in megabytes.
double peakMemory();
void resetPeakMemory();
/// The memory that this process holds now, in megabytes.
double currentMemory();

/// Notes the longest time for which the event loop was kept from running while this lives.
class StallMeter {
public:
    StallMeter();
    /// In milliseconds, up to this moment or to `stop`.
    double longest();
    /// Ends the measure, so that what the job does after its work, such as removing what it made, is not counted.
    void stop();

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
    bool m_stopped = false;
};

} // namespace lumagrid::bench
