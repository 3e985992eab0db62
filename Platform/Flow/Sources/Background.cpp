#include "Background.h"

#include <QThreadPool>

#include <atomic>

namespace lumagrid {

// Not Qt's global pool: QImage splits its conversions over that one and would wait on our jobs.
static QThreadPool& workers()
{
    static QThreadPool pool;
    return pool;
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
    workers().start(std::move(work));
}

} // namespace lumagrid
