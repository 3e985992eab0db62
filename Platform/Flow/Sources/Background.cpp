#include "Background.h"

#include <QFile>
#include <QThreadPool>

#include <atomic>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace lumagrid {

// Not Qt's global pool: QImage splits its conversions over that one and would wait on our jobs.
static QThreadPool& workers()
{
    // Two even on one core, so that a long job never keeps a short one waiting.
    static struct Pool : QThreadPool {
        Pool()
        {
            setMaxThreadCount(std::max(maxThreadCount(), 2));
            // A thread that ends gives back its stack and what its allocator keeps, a megabyte or more for one that
            // read text, and a new one starts in microseconds. Both pools end theirs a second after the work, an
            // export say, rather than half a minute after, when the next export may long have begun beside them.
            constexpr int idleThreadLife = 1000;
            setExpiryTimeout(idleThreadLife);
            QThreadPool::globalInstance()->setExpiryTimeout(idleThreadLife);
        }
    } pool;
    return pool;
}

/// Marks the calling thread as one that computes, which never takes a core from the window when it wakes, so that the
/// window gets its turn at once even with every core at work. A lower priority did that too, but also gave way to
/// every other program on a busy machine, so that an export waited for them.
static void giveWayToMainThread()
{
    const sched_param none{};
    ::sched_setscheduler(0, SCHED_BATCH, &none);
}

static std::atomic<quint64> startedJobs = 0;
static std::atomic<int> runningJobs = 0;

/// The allocator keeps what the workers free in their own arenas, and would add what an export, say, left there to
/// whatever the next one takes. It goes back to the system once the workers are idle, if it is worth the walk.
static void giveBackFreedMemory()
{
    constexpr size_t worthIt = 16'000'000;
    if (mallinfo2().fordblks > worthIt)
        malloc_trim(0);
}

quint64 startedJobCount()
{
    return startedJobs;
}

int workerCount()
{
    return workers().maxThreadCount();
}

void waitForWorkers()
{
    workers().waitForDone();
}

qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

void releaseOnWorker(std::shared_ptr<void> object)
{
    detail::runOnWorker([object = std::move(object)]() mutable { object.reset(); });
}

void detail::runOnWorker(std::function<void()> work)
{
    ++startedJobs;
    ++runningJobs;
    workers().start([work = std::move(work)] {
        giveWayToMainThread();
        work();
        if (--runningJobs == 0)
            giveBackFreedMemory();
    });
}

} // namespace lumagrid
