/*
 * Holds a run when the screen locks or the displays change, and lets it go on once its source is
 * there again. The handlers set paused, sleeping, sourceRecovery and restoreFailed, which the
 * interval loop reads between its waits. Work that suspends carries the run's identifier and
 * checks it afterwards, so it cannot alter a later run.
 */
#include "SessionStore.h"

#include <Lensbase/CustomAreaGeometry.h>

namespace lumagrid {

void SessionStore::systemSleep()
{
    // A second sleep notice must not pass, or pausedBeforeSleep would record the pause made by the
    // first.
    if (!running || sleeping)
        return;
    sleeping = true;
    pausedBeforeSleep = paused;
    paused = true;
    if (autoRun)
        status = "Capture paused while the screen is locked";
}

void SessionStore::systemWake()
{
    if (!running || !sleeping)
        return;
    sleeping = false;
    // Keeps the time asleep out of the run's active seconds.
    skipNextClockTick = true;
    // A recovery that began during the sleep ends only with the user's choice.
    if (autoRun && !pausedBeforeSleep && !sourceRecovery)
        restoreStream();
    else
        paused = pausedBeforeSleep || sourceRecovery;
}

// Turns a failed refresh into false, so that callers can choose between pausing and recovery.
Task<bool> SessionStore::rereadSources()
{
    try {
        co_await capture.refresh(true);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

// The run stays paused until the sources are read again and the chosen one is found.
void SessionStore::restoreStream()
{
    m_tasks.start([this, token = runID]() -> Task<> {
        const bool reread = co_await rereadSources();
        if (!isCurrentRun(token))
            co_return;
        restoreFailed = !reread || !capture.selectedSourceAvailable();
        if (restoreFailed) {
            paused = true;
            status = "Couldn't restore the capture stream after unlock.";
        } else if (sleeping) {
            // Locked again meanwhile, and that took this pause for the user's.
            pausedBeforeSleep = false;
        } else {
            paused = manualPause = false;
        }
    });
}

void SessionStore::displayConfigurationChanged()
{
    if (!running || websiteActive || sourceRecovery)
        return;
    if (autoRun)
        m_tasks.start(checkSourceAfterDisplayChange(runID));
    else
        enterSourceRecovery();
}

Task<> SessionStore::checkSourceAfterDisplayChange(QUuid token)
{
    const bool reread = co_await rereadSources();
    if (!isCurrentRun(token) || sourceRecovery)
        co_return;
    bool usable = reread && capture.selectedSourceAvailable();
    // The area is measured from its display's corner, so on changed bounds it could cover
    // something else.
    if (usable && capture.source == SourceKind::area)
        usable = capture.selectedDisplay()->bounds == areaDisplayBounds;
    if (usable)
        co_return;
    if (!reread || capture.source == SourceKind::window || capture.source == SourceKind::area
        || capture.displays.isEmpty())
        co_return enterSourceRecovery();
    // Reached when a whole display is captured: the run moves to the first display without a
    // pause.
    capture.displayID = capture.displays.first().id;
    status = "Display changed · capturing " + CaptureEngine::displayName(capture.displayID);
}

// Holds the run until resumeOnChosenSource clears the flag.
void SessionStore::enterSourceRecovery(const QString& reason)
{
    paused = true;
    sourceRecovery = true;
    status = reason;
}

void SessionStore::resumeAfterSourceChange()
{
    if (running)
        m_tasks.start(resumeOnChosenSource(runID));
}

Task<> SessionStore::resumeOnChosenSource(QUuid token)
{
    if (!co_await attempt(capture.refresh(true)) || !isCurrentRun(token))
        co_return;
    // A closed window cannot be resumed, so the run falls back to a display.
    if (capture.source == SourceKind::window && !capture.selectedSourceAvailable())
        capture.source = SourceKind::screen;
    if (!capture.selectedSourceAvailable()) {
        error = "Select an available display.";
        co_return;
    }
    if (capture.source == SourceKind::area) {
        // The display's size at origin (0, 0) is used because the area is relative to its display.
        capture.area = CustomAreaGeometry::clamp(capture.area, {{0, 0}, capture.selectedDisplay()->bounds.size()});
        outlineArea();
    }
    sourceRecovery = false;
    paused = manualPause = restoreFailed = false;
    status = "Capture resumed";
}

} // namespace lumagrid
