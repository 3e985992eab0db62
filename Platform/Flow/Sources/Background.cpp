#include "Background.h"

#include <QThreadPool>

#include <atomic>
#include <sys/resource.h>
#include <unistd.h>

namespace lumagrid {

// Not Qt's global pool: QImage splits its conversions over that one and would wait on our jobs.
static QThreadPool& workers()
{
    // Two even on one core, so that a long job never keeps a short one waiting.
    static struct Pool : QThreadPool {
        Pool() { setMaxThreadCount(std::max(maxThreadCount(), 2)); }
    } pool;
    return pool;
}

/// Lowers the calling thread's priority, so that the window gets its turn at once even with every core at work.
static void giveWayToMainThread()
{
    constexpr int steps = 5;
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), ::getpriority(PRIO_PROCESS, id_t(::getpid())) + steps);
}

static std::atomic<quint64> startedJobs = 0;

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

void releaseOnWorker(std::shared_ptr<void> object)
{
    detail::runOnWorker([object = std::move(object)]() mutable { object.reset(); });
}

void detail::runOnWorker(std::function<void()> work)
{
    ++startedJobs;
    workers().start([work = std::move(work)] {
        giveWayToMainThread();
        work();
    });
}

} // namespace lumagrid
