/*
 * Runs a capture through the shared runtime with no interval or countdown, and notes when each
 * frame appears in the active session until the store says the run has ended.
 */
#include "Runs.h"

#include "Measuring.h"

#include <Statehold/WorkspaceRuntime.h>
#include <Storage/Error.h>

namespace lumagrid::bench {

QList<double> runWithoutInterval(qint64 count, const QString& key, const std::function<void(qsizetype)>& stored)
{
    WorkspaceRuntime& runtime = WorkspaceRuntime::shared();
    const SessionStore& store = runtime.repository();
    WorkspaceSnapshot settings = runtime.snapshot();
    settings.tickshutter.interval = 0;
    settings.tickshutter.countdown = 0;
    settings.tickshutter.count = count;
    settings.tickshutter.key = key;
    QElapsedTimer clock;
    clock.start();
    await(runtime.execute(WorkspaceCommand::StartCapture{false}, settings));
    QList<double> times;
    waitUntil(
        [&] {
            const qsizetype frames = store.active() ? store.active()->frames.size() : times.size();
            // Several frames may have arrived since the last check. Each still gets its own entry,
            // so `times.size()` stays the frame number that `stored` expects.
            while (times.size() < frames) {
                times.append(double(clock.nsecsElapsed()) / 1e6);
                if (stored)
                    stored(times.size());
            }
            return !store.running;
        },
        3600);
    if (*store.error)
        throw Error(**store.error);
    return times;
}

} // namespace lumagrid::bench
