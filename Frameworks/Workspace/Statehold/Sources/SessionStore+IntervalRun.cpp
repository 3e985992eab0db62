#include "SessionStore.h"

#include "KeyRecipient.h"

#include <Flow/Clock.h>
#include <Lensbase/TickshutterProgress.h>

#include <QGuiApplication>

namespace lumagrid {

namespace {

constexpr double longestPoll = 0.05;
constexpr double focusSettleTime = 0.3;
constexpr double focusPoll = 0.2;
constexpr double focusMessageTime = 3;
constexpr auto waitingForKeyboard = "Click the target window to continue";
/// Sums of many short waits fall short of their mark by about this much.
constexpr double rounding = 1e-6;

/// How far an interval run has come. Its times are active seconds, which leave the pauses out.
struct IntervalProgress {
    TickshutterSettings configuration;
    CaptureClock clock;
    double lastTick = dependency<Clock>().now();
    double nextDue = 0;
    qint64 taken = 0;

    void tick(bool paused)
    {
        const double now = dependency<Clock>().now();
        clock.advance(now - std::exchange(lastTick, now), paused);
    }

    /// The interval counts from now, so that the target has all of it to show the next page.
    void scheduleNext()
    {
        nextDue = clock.activeSeconds + dependency<Clock>().now() - lastTick + configuration.interval;
    }
    double untilDue() const { return nextDue - clock.activeSeconds; }

    std::optional<double> remaining(Date now) const
    {
        if (configuration.stopMode == StopMode::duration)
            return configuration.duration - clock.activeSeconds - rounding;
        if (configuration.stopMode == StopMode::endTime)
            return configuration.endTime - now - rounding;
        return std::nullopt;
    }

    bool isOver(Date now) const { return remaining(now) ? *remaining(now) <= 0 : hasAllScreenshots(); }
    bool hasAllScreenshots() const { return !configuration.isTimeBased() && taken >= configuration.count; }

    QString text(Date now, bool paused) const
    {
        return TickshutterProgress::text(taken, configuration.stopMode, configuration.count, remaining(now), paused);
    }
};

} // namespace

void SessionStore::outlineArea()
{
    areaDisplayBounds = capture.selectedDisplay().value_or(Display()).bounds;
    overlay.showOutline(capture.area, capture.displayID);
}

Task<> SessionStore::prepareAutoRun(qint64 seconds, bool waitForFocus)
{
    const quint32 displayID = capture.targetDisplayID();
    if (capture.source == SourceKind::area) {
        persistCaptureArea();
        outlineArea();
    }
    capture.focusTarget();
    // Where the desktop lets a program bring another's window forward, the countdown asks nothing of the person.
    const QString advice = waitForFocus ? dependency<Desktop>().keyboardAdvice(true).value_or("") : QString();
    for (qint64 remaining = seconds; remaining > 0; remaining -= paused ? 0 : 1) {
        status = QString("Starting in %1…").arg(remaining);
        if (!stopConfirmation)
            overlay.showCountdown(remaining, displayID, [this] { requestStopFromOverlay(); }, advice);
        co_await sleepFor(1);
    }
    overlay.hidePanel();
    // Where the person chooses the window in the desktop's dialog, its stream shows it whatever covers it, and only
    // keys need it in front, which the person brings about.
    if (capture.source == SourceKind::window && (waitForFocus || !dependency<Desktop>().choosesWindows()))
        co_await bringTargetForward(displayID, waitForFocus);
}

Task<> SessionStore::bringTargetForward(quint32 displayID, bool waitForFocus)
{
    capture.focusTarget();
    co_await sleepFor(focusSettleTime);
    if (capture.targetIsFrontmost())
        co_return;
    status = "Lumagrid couldn't focus the selected window. Click the target window to continue.";
    const auto showMessage = [&, message = *status] {
        if (!stopConfirmation)
            overlay.showMessage(message, displayID, [this] { requestStopFromOverlay(); });
    };
    showMessage();
    if (waitForFocus) {
        while (!capture.targetIsFrontmost() || paused) {
            const bool wasHidden = stopConfirmation;
            co_await sleepFor(focusPoll);
            if (wasHidden)
                showMessage();
        }
        overlay.hidePanel();
    } else {
        m_tasks.start([this, token = runID]() -> Task<> {
            co_await sleepFor(focusMessageTime);
            if (runID == token)
                overlay.hidePanel();
        });
    }
}

Task<std::optional<Image>> SessionStore::takeScreenshot()
{
    std::optional<Image> image;
    try {
        image = co_await capture.screenshot();
    } catch (const NoPicture&) {
        // The source is there and sends nothing: choosing another display or window would not be what happened.
        throw;
    } catch (const std::exception&) {
    }
    checkCancellation();
    if (!image)
        enterSourceRecovery(sourceUnavailable);
    co_return image;
}

Task<> SessionStore::runAutoLoop(TickshutterSettings settings)
{
    const auto isHeld = [this] { return paused || sourceRecovery; };
    IntervalProgress progress{settings};
    KeyRecipient recipient(capture);
    const bool pressesKey = settings.pressesKey();
    bool wasInterrupted = false;
    // A key waits while the run is held or the keyboard is elsewhere, and the next screenshot with it: pressed now, it
    // would reach the lock screen or our own window, and the same page would be captured again.
    bool owesKey = false;
    const auto pressKeyOrOweIt = [&] {
        owesKey = isHeld() || (pressesKey && !recipient.hasKeyboard());
        if (owesKey)
            return;
        if (settings.keyCode)
            capture.sendRecordedKey(*settings.keyCode, settings.keyModifiers);
        else
            capture.sendKey(settings.key);
        progress.scheduleNext();
    };

    while (true) {
        progress.tick(std::exchange(skipNextClockTick, false) || isHeld() || owesKey);
        if (progress.isOver(now()))
            co_return;
        // Resuming, or answering a question of ours, leaves the keyboard with us. At any other time the user has moved
        // it on purpose, and it is not taken from them.
        const bool interrupted = isHeld() || QGuiApplication::modalWindow();
        if (std::exchange(wasInterrupted, interrupted) && !interrupted && pressesKey && recipient.handBackKeyboard()) {
            co_await sleepFor(focusSettleTime);
            continue;
        }
        if (owesKey)
            pressKeyOrOweIt();
        if (owesKey && !isHeld()) {
            if (*status != waitingForKeyboard)
                status = waitingForKeyboard;
            co_await sleepFor(focusPoll);
            // A window that has closed never gets the keyboard again.
            if (capture.source == SourceKind::window && !isHeld() && co_await rereadSources()
                && !capture.selectedWindow())
                enterSourceRecovery(sourceUnavailable);
            continue;
        }

        const bool statusIsTaken = sourceRecovery || restoreFailed || sleeping || status->startsWith("Display changed");
        if (const QString line = progress.text(now(), paused); !statusIsTaken && line != *status)
            status = line;
        if (isHeld() || progress.untilDue() > rounding) {
            co_await sleepFor(isHeld() ? longestPoll : std::min(longestPoll, progress.untilDue()));
            continue;
        }

        const std::optional<Image> image = co_await takeScreenshot();
        if (isHeld())
            continue;
        co_await append(*image, QString("Screenshot %1").arg(++progress.taken), capture.sourceLabel());
        checkCancellation();
        if (!isHeld())
            status = progress.text(now(), paused);
        if (progress.hasAllScreenshots())
            co_return;
        pressKeyOrOweIt();
    }
}

} // namespace lumagrid
