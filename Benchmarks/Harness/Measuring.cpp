/*
 * Times work, runs other programs and reads the memory of this process for the benchmark jobs.
 * Waiting is done in nested event loops, so timers and tasks go on while a job stands still. What
 * goes wrong is thrown as an exception to the job.
 */
#include "Measuring.h"

#include <Storage/Error.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>

namespace lumagrid::bench {

static double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void await(Task<> task)
{
    std::exception_ptr failure;
    QEventLoop loop;
    TaskScope scope;
    scope.start([&]() -> Task<> {
        // An exception is kept and thrown again once the loop has ended. The loop is told to quit
        // on both paths, or it would run for ever.
        try {
            co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        loop.quit();
    });
    loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

void waitUntil(const std::function<bool()>& condition, double seconds)
{
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    // The condition is tested before the deadline, so one that already holds succeeds even with no
    // time allowed.
    while (!condition()) {
        if (deadline.hasExpired())
            throw Error("What the job waited for never happened.");
        idle(0.001);
    }
}

void idle(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray outputOf(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // A program that reads its input meets the end at once instead of waiting for a person.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw Error(QString("Could not start %1.").arg(program));
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // The event loop, unlike a blocking wait, keeps timers such as that of the stall meter
    // ticking.
    loop.exec();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(QString("%1 %2 failed: %3").arg(program, arguments.join(' '), process.readAllStandardError()));
    return process.readAllStandardOutput();
}

double median(QList<double> values)
{
    std::ranges::sort(values);
    // Sorted, 1, 2, 3 and 4 give 2.5, the mean of the middle two. The list must not be empty.
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double millisecondsOf(const std::function<void()>& work, int runs)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(milliseconds(timer));
    }
    return median(times);
}

double millisecondsOfShell(const QString& command, const QString& folder, int runs)
{
    return millisecondsOf([&] { outputOf("/bin/sh", {"-ec", command}, folder); }, runs);
}

/// A figure of /proc/self/status, in megabytes.
static double statusFigure(const QByteArray& name)
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    // The number follows its label and counts units of 1024 bytes, so 250000 becomes 256
    // megabytes.
    const QByteArrayList words = status.readAll().simplified().split(' ');
    return words.at(words.indexOf(name + ':') + 1).toDouble() * 1024 / 1e6;
}

double peakMemory()
{
    // Not getrusage, whose figure a child inherits from its parent.
    return statusFigure("VmHWM");
}

void resetPeakMemory()
{
    QFile references("/proc/self/clear_refs");
    if (!references.open(QIODevice::WriteOnly) || references.write("5") != 1)
        throw Error("The peak memory of a process cannot be reset on this system.");
}

double currentMemory()
{
    return statusFigure("VmRSS");
}

StallMeter::StallMeter()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The gap is recorded before the clock restarts, or it would be lost. A thread blocked for
        // 80 ms delays the tick, and the gap comes to about that.
        longest();
        m_sinceTick.start();
    });
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.start(1);
    m_sinceTick.start();
}

double StallMeter::longest()
{
    // Counts the time since the last tick as well, so a stall that is still going on shows. After
    // the stop the figure no longer grows.
    if (!m_stopped)
        m_longest = std::max(m_longest, milliseconds(m_sinceTick));
    return m_longest;
}

void StallMeter::stop()
{
    // Takes in the last gap while the meter still counts as running.
    longest();
    m_timer.stop();
    m_stopped = true;
}

} // namespace lumagrid::bench
