/*
 * Records a click run by keeping a screenshot that is renewed between clicks. A click takes its
 * step from that cached image, while the shortcut and `captureNow` wait for a fresh one. Both
 * kinds are built by `step` and pass through `saveInTurn`, which saves them in the order they were
 * taken. Once `finishRequested` is set, the save that brings `pendingSaves` to zero stops the
 * store.
 */
#include "ClicktrailRecorder.h"

#include "SessionStore.h"

#include <Flow/Clock.h>
#include <Lensbase/AccessibilityElementName.h>

namespace lumagrid {

using Target = ClicktrailSettings::Target;

static constexpr double cacheInterval = 0.18;

Task<> ClicktrailRecorder::record()
{
    // Outside the loop's `try`, so a first failure ends the recording instead of asking for
    // recovery. It also comes before the monitors, so that the first click finds an image.
    co_await refreshCache();
    installMonitors();
    m_store.status = "Recording clicks · switch to your target app";
    while (true) {
        co_await sleepFor(cacheInterval);
        try {
            if (!isHeld())
                co_await refreshCache();
        } catch (const std::exception&) {
            // A cancelled screenshot may land here too, and must end the loop rather than be
            // reported as a lost source.
            checkCancellation();
            m_store.enterSourceRecovery(SessionStore::sourceUnavailable);
        }
    }
}

bool ClicktrailRecorder::isHeld() const
{
    return m_store.paused || m_store.sourceRecovery;
}

bool ClicktrailRecorder::takesSteps() const
{
    return m_store.running && !isHeld() && !finishRequested;
}

Task<CaptureEngine::Shot> ClicktrailRecorder::screenshot(QPointF at)
{
    // This target takes the whole display, as the window is known only at the click. `step` cuts
    // it out.
    if (m_settings.target == Target::activeWindow)
        co_return co_await m_store.capture.screenshotDisplay(at);
    const Image image = co_await m_store.capture.screenshot();
    co_return Shot{image, m_store.capture.captureBounds};
}

Task<> ClicktrailRecorder::refreshCache()
{
    // Assigned once the screenshot is complete, so a failed refresh keeps the previous image.
    m_cached = co_await screenshot(dependency<Desktop>().pointerPosition());
    checkCancellation();
}

void ClicktrailRecorder::installMonitors()
{
    Desktop& desktop = dependency<Desktop>();
    const ClicktrailShortcut shortcut = m_settings.shortcut;
    m_clickMonitor = desktop.watchClicks([this](QPointF at, quint64 modifiers) { click(at, modifiers); });
    m_hotKey = GlobalHotKey::create(shortcut.keyCode, shortcut.modifiers, [this] { captureNow(); });
    if (m_hotKey)
        return;
    // Reached when the hot key could not be created. The same shortcut is then picked out of the
    // watched keys.
    m_keyMonitor = desktop.watchKeys([this, shortcut](KeyStroke stroke) {
        if (shortcut.matches(stroke.code, stroke.modifiers))
            captureNow();
    });
}

void ClicktrailRecorder::removeMonitors()
{
    m_clickMonitor.reset();
    m_keyMonitor.reset();
    m_hotKey.reset();
}

void ClicktrailRecorder::click(QPointF at, quint64 modifiers)
{
    if (!takesSteps())
        return;
    const double now = dependency<Clock>().now();
    // Each click is measured from the one before it, even if that was itself a repeat, so a rapid
    // burst gives one step at most. The initial minus infinity keeps the first click from counting
    // as a repeat.
    const bool isRepeat = now - std::exchange(m_lastClick, now) <= ClicktrailSettings::duplicateClickInterval;
    if (isRepeat || !m_settings.acceptsClick(modifiers))
        return;
    // The step copies what it needs from the cache now, before the slower search for the element's
    // name, during which the cache may be renewed.
    if (const auto taken = step(m_cached, at, true))
        m_tasks.startNow(saveInTurn(named(*taken), false));
}

void ClicktrailRecorder::captureNow()
{
    if (takesSteps())
        m_tasks.startNow(saveInTurn(manualStep(dependency<Desktop>().pointerPosition()), true));
}

std::optional<ClicktrailRecorder::Step> ClicktrailRecorder::step(const Shot& from, QPointF at, bool requireInside) const
{
    const QString application = dependency<Desktop>().activeWindow().value_or(DesktopWindow()).application;
    if (m_settings.target != Target::activeWindow) {
        // A step taken by hand skips this test and is kept even when the pointer is elsewhere.
        if (requireInside && !m_settings.acceptsClick(at, from.bounds))
            return std::nullopt;
        return Step{from.image, from.bounds, application, at};
    }

    if (!holds(from.bounds, at))
        return std::nullopt;
    const QString prefix = QString(ClicktrailSettings::activeWindowSource) + " · ";
    if (const auto window = CaptureEngine::windowFrame(at)) {
        // Cuts off what lies beyond the display: a window from 1800 to 2200 on a display 1920 wide
        // gives a region 120 wide.
        const QRectF region = window->frame & from.bounds;
        if (const auto image = CaptureEngine::crop(from.image, from.bounds, region))
            return Step{*image, region, prefix + window->owner, at};
    }
    // Without a usable window the step shows the whole display, rather than being lost.
    return Step{from.image, from.bounds, prefix + application, at};
}

Task<std::optional<ClicktrailRecorder::Step>> ClicktrailRecorder::named(Step step)
{
    if (m_settings.parseClickedElements)
        step.elementName = co_await AccessibilityElementName::name(step.point);
    co_return step;
}

Task<std::optional<ClicktrailRecorder::Step>> ClicktrailRecorder::manualStep(QPointF at)
{
    co_return step(co_await screenshot(at), at, false);
}

Task<> ClicktrailRecorder::saveInTurn(Task<std::optional<Step>> preparation, bool manual)
{
    ++pendingSaves;
    const Promise<> saved;
    // The place in the queue is taken before the first wait. A later step whose preparation ends
    // sooner therefore still waits for this one.
    const auto previous = std::exchange(m_lastSave, saved);
    std::optional<Step> step;
    try {
        step = co_await preparation;
    } catch (const std::exception& failure) {
        // The step stays empty and is skipped below, but its turn still ends, as the next step
        // waits for it.
        m_store.error = failure.what();
    }
    if (previous)
        co_await previous->wait();
    if (step)
        co_await save(*step, manual);
    saved.resolve();
    // Last of all, as it may be the end of the recorder.
    if (--pendingSaves == 0 && finishRequested)
        m_store.stop();
}

Task<> ClicktrailRecorder::save(Step step, bool manual)
{
    QList<Mark> marks;
    if (holds(step.region, step.point)) {
        // The click is given relative to the region, with the pixels per point: an image 2400 wide
        // of a region 1200 wide gives 2. A point outside the region gets no marker.
        if (const auto mark = m_settings.clickMark(step.point - step.region.topLeft(), step.region.size(),
                                                   step.image.width() / step.region.width(), manual))
            marks.append(*mark);
    }
    try {
        co_await m_store.append(step.image, m_settings.title(step.elementName), step.source, marks);
        // A status that asks the user for something stays.
        if (!m_store.sourceRecovery)
            m_store.status = QString("%1 steps captured").arg(m_store.active() ? m_store.active()->frames.size() : 0);
    } catch (const std::exception& failure) {
        m_store.error = failure.what();
        m_store.lostSteps = true;
    }
}

} // namespace lumagrid
