#include "SessionStore.h"

#include "ClicktrailRecorder.h"

#include <Desktop/Desktop.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid {

void SessionStore::checkCanStart(bool action) const
{
    if (const auto problem = TickshutterConfiguration::of(*tickshutter).validationMessage(now()); problem && !action)
        throw CaptureError::invalid(*problem);
    const Desktop& desktop = dependency<Desktop>();
    if (const auto why = action ? desktop.whyNoClickCapture() : std::nullopt)
        throw CaptureError::invalid(*why);
    if (const auto why = desktop.whyMissing(Permission::screenRecording))
        throw CaptureError::invalid(*why);
    if (const auto why = action || tickshutter->key != TickshutterSettings::noKey
            ? desktop.whyMissing(Permission::accessibility)
            : std::nullopt)
        throw CaptureError::invalid(*why);
}

void SessionStore::start(bool action, const std::optional<CaptureEngine::Choice>& own)
{
    if (running || !attempt([&] { checkCanStart(action); }))
        return;
    newSession(action ? CaptureSession::clicktrailName(now()) : CaptureSession::tickshutter, action);
    if (action) {
        prepareActionRun();
        // The shared source says what Auto Capture is to capture; a click run captures its own choice, in the kind
        // its target says.
        const ClicktrailSettings::Target target = actionSettings->target;
        sourceBeforeActionRun = capture.choice();
        if (own)
            capture.choose(*own);
        capture.source =
            target == ClicktrailSettings::Target::activeWindow ? QString(SourceKind::screen) : source(target);
    }

    running = true;
    paused = false;
    actionRun = action;
    autoRun = !action;
    manualPause = restoreFailed = false;
    runID = QUuid::createUuid();
    activeSessionID = *selectedSession;
    // The active window is cut from a screenshot of the display, which is not what the user chose to capture.
    const bool activeWindow = action && actionSettings->target == ClicktrailSettings::Target::activeWindow;
    recordCaptureMetadata(action ? CaptureSession::clicktrail : CaptureSession::tickshutter,
                          activeWindow ? std::optional<QString>(ClicktrailSettings::activeWindowSource) : std::nullopt);
    m_task = m_tasks.start(performRun(runID, *tickshutter));
}

Task<> SessionStore::performRun(QUuid token, TickshutterSettings settings)
{
    try {
        checkCancellation();
        co_await refreshRunSource();
        if (actionRecorder) {
            co_await recordClicks(actionRecorder, settings.countdown);
        } else {
            // Where the person must agree to share the screen, it is shared for as long as this is kept.
            const Watch sharing = co_await dependency<Desktop>().shareScreen(
                settings.pressesKey(), capture.source == SourceKind::window ? capture.windowID : 0);
            co_await prepareAutoRun(settings.countdown, settings.key != "None");
            co_await runAutoLoop(settings);
        }
    } catch (const CancellationError&) {
    } catch (const std::exception& failure) {
        if (runID == token)
            error = runFailure = failure.what();
    }
    if (runID == token)
        stop();
}

Task<> SessionStore::refreshRunSource()
{
    const quint32 chosen = capture.windowID;
    co_await capture.refresh(false);
    checkCancellation();
    // The refresh puts another window in the place of one that has closed, and that one would be sent the keys.
    if (capture.source == SourceKind::window && chosen != 0 && std::exchange(capture.windowID, chosen) != chosen)
        throw CaptureError::invalid("Select an available window.");
}

void SessionStore::stop()
{
    // A second stop, or one that comes late, would report on whichever session is selected.
    if (!running)
        return;
    if (actionRecorder && actionRecorder->pendingSaves > 0) {
        actionRecorder->finishRequested = true;
        status = "Saving pending steps…";
        return;
    }
    finalizeActiveOutcome();
    if (const auto recorder = std::exchange(actionRecorder, nullptr))
        recorder->removeMonitors();
    capture.includeOwnPanels = false;
    const std::optional<CaptureSession> session = active() ? std::optional(*active()) : std::nullopt;
    const bool wasAutoRun = running && autoRun;
    const bool wasActionRun = isActionRun();
    if (wasActionRun && session && !session->frames.isEmpty())
        selectRecordedDocument(*session);
    if (running)
        returnFramesToCaptureTarget();
    const bool wasWebsiteRun = websiteActive;
    abandonWebsiteRun();
    const bool failed = runFailure.has_value();
    if (runFailure && session)
        stopReasons.edit().insert(session->id, *runFailure);
    endRun(session ? session->frames.size() : 0);
    // Cut short, the batch leaves addresses behind.
    if (wasWebsiteRun)
        status = websiteRunStatus(CaptureOutcome::cancelled, session ? session->frames.size() : 0);

    if (const auto before = std::exchange(sourceBeforeActionRun, std::nullopt))
        capture.choose(*before);
    if (wasActionRun && session)
        finishActionRun(session->id);
    if (wasAutoRun && session && session->frames.isEmpty()) {
        deleteSession(session->id);
        if (!failed)
            status = "Capture stopped before the first screenshot";
    }
}

void SessionStore::endRun(qsizetype frameCount)
{
    runID = QUuid::createUuid();
    activeSessionID.reset();
    std::exchange(m_task, {}).cancel();
    running = false;
    paused = false;
    stopConfirmation = false;
    sourceRecovery = false;
    autoRun = sleeping = manualPause = restoreFailed = false;
    areaDisplayBounds.reset();
    overlay.hideAll();
    status = runFailure
        ? "Capture stopped · " + *runFailure
        : QString(lostSteps ? "Capture incomplete · %1 screenshots" : "Capture complete · %1 screenshots")
              .arg(frameCount);
    runFailure.reset();
    lostSteps = false;
}

void SessionStore::sharingEnded(bool byThePerson)
{
    if (!running || !autoRun)
        return;
    // Cut short, so not complete.
    error = runFailure = byThePerson
        ? "Screen sharing was stopped from the desktop, so the capture ended. Its screenshots are kept."
        : "The desktop stopped sharing the screen, as its compositor or portal went away, so the capture ended. Its "
          "screenshots are kept.";
    stop();
}

void SessionStore::requestStop()
{
    // Asked again, it would take its own pause for the user's.
    if (!running || stopConfirmation)
        return;
    pausedBeforeConfirmation = paused;
    paused = true;
    stopConfirmation = true;
    // It stays on top in the middle of the display, which is where the question appears.
    overlay.hidePanel();
}

void SessionStore::requestStopFromOverlay()
{
    requestStop();
    dependency<Desktop>().activateApplication();
}

void SessionStore::cancelStop()
{
    // An answer that comes after the run would leave the pause of the question behind.
    if (!running || !stopConfirmation)
        return;
    paused = pausedBeforeConfirmation;
    stopConfirmation = false;
}

void SessionStore::togglePause()
{
    if (!running)
        return;
    if (paused && restoreFailed)
        return restoreStream();
    paused = manualPause = !paused;
}

} // namespace lumagrid
