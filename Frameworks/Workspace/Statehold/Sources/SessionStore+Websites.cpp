/*
 * Captures a batch of web addresses into one session. `captureWebsites` checks the input, makes
 * the session and starts a scheduler, which calls back to capture a page, to report a change of
 * state and to finish the batch. A batch ends through `finishWebsiteRun` or `abandonWebsiteRun`;
 * whichever clears `websiteActive` first decides the outcome, and the other then does nothing. The
 * scheduler outlives the run, so that a retry can reopen the same batch.
 */
#include "SessionStore.h"

#include <Flow/Clock.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid {

static QString titleOf(const QUrl& url)
{
    return WebCapture::hostName(url, "Website");
}

// Counts whatever is not complete, be it failed, cancelled or still in progress: 5 addresses with
// 3 complete give 2.
static qint64 unfinishedCount(const WebsiteBatchScheduler& scheduler)
{
    const auto& states = scheduler.states();
    return states.size() - std::ranges::count(states, WebsiteURLState::complete, &WebsiteURLState::kind);
}

/// How a batch that left addresses behind ended: "Capture incomplete · 2 screenshots, 1 URL failed".
static QString unfinishedStatus(CaptureOutcome outcome, qsizetype frameCount, const WebsiteBatchScheduler& scheduler)
{
    const auto counted = [](qint64 count, const char* noun) {
        return QString(count == 1 ? "%1 %2" : "%1 %2s").arg(count).arg(noun);
    };
    QStringList parts{counted(frameCount, "screenshot")};
    const qint64 failed = std::ranges::count(scheduler.states(), WebsiteURLState::failed, &WebsiteURLState::kind);
    // What a stop leaves in progress ends cancelled.
    const qint64 cancelled = std::ranges::count_if(scheduler.states(), [](const WebsiteURLState& state) {
        return state.kind == WebsiteURLState::cancelled || state.isActive();
    });
    if (failed)
        parts << counted(failed, "URL") + " failed";
    if (cancelled)
        parts << counted(cancelled, "URL") + " cancelled";
    const char* title = outcome == CaptureOutcome::failed ? "Capture failed · "
        : outcome == CaptureOutcome::cancelled            ? "Capture cancelled · "
                                                          : "Capture incomplete · ";
    return title + parts.join(", ");
}

void SessionStore::captureWebsites(const QStringList& lines, const QHash<QString, Netprefs>& options,
                                   qint64 concurrency)
{
    QStringList addresses;
    // Besides checking, this fills `addresses`, so it has to run before they are used. A throw
    // ends up in `error` before the last batch's session, states or scheduler have been touched.
    const auto validate = [&] {
        for (const QUrl& url : WebsiteBatch::parse(lines.join('\n')))
            addresses.append(absoluteText(url));
        if (addresses.isEmpty())
            throw CaptureError::invalid("Add at least one website URL.");
        for (const Netprefs& one : options)
            one.validate();
    };
    if (running || !attempt(validate))
        return;

    newSession(CaptureSession::netgrab, false);
    // Kept apart from the selection, so that pages still go to this session when the user selects
    // another one during the run.
    websiteSessionID = *selectedSession;
    netprefs = options;
    websiteStates.edit().clear();
    websiteRun.edit().failures.clear();
    persistWebsiteRun();
    m_websiteScheduler.emplace(concurrency, std::bind_front(&SessionStore::captureWebsite, this),
                               std::bind_front(&SessionStore::websiteStateChanged, this),
                               std::bind_front(&SessionStore::finishWebsiteRun, this));
    // Has to come before the next two calls: the metadata goes to the active session, and
    // `finishWebsiteRun` ignores a batch while `websiteActive` is false.
    beginWebsiteRun();
    recordCaptureMetadata(CaptureSession::netgrab, titleOf(addresses.first()));
    m_websiteScheduler->start(addresses);
}

void SessionStore::retryWebsites(const QStringList& addresses, const QHash<QString, Netprefs>& options,
                                 qint64 concurrency)
{
    // New options replace those of the same address; other addresses keep theirs.
    netprefs.insert(options);
    const bool inLastBatch = m_websiteScheduler && std::ranges::any_of(addresses, [this](const QString& address) {
                                 return m_websiteScheduler->states().value(address).canRetry();
                             });
    // One retryable address is enough to reopen the last batch, provided that its session still
    // exists.
    if (!running) {
        if (!inLastBatch || !findById(*sessions, websiteSessionID))
            return startRetryRun(addresses, options, concurrency);
        selectSession(websiteSessionID);
        beginWebsiteRun();
    }
    // During a run of another kind this is false, and nothing is retried.
    if (websiteActive)
        for (const QString& address : addresses)
            m_websiteScheduler->retry(address);
}

void SessionStore::startRetryRun(QStringList addresses, const QHash<QString, Netprefs>& options, qint64 concurrency)
{
    // Keeps addresses with a recorded failure or a state that allows a retry. If none is left, no
    // session is made.
    addresses.removeIf([this](const QString& address) {
        return !websiteRun->failures.contains(address) && !websiteStates->value(address).canRetry();
    });
    if (!addresses.isEmpty())
        captureWebsites(addresses, options, concurrency);
}

void SessionStore::cancelWebsite(const QString& address)
{
    if (websiteActive)
        m_websiteScheduler->cancel(address);
}

void SessionStore::stopWebsites()
{
    // `websiteActive` stays true here, so that `finishWebsiteRun` can still record the batch as
    // cancelled.
    if (websiteActive)
        m_websiteScheduler->stop();
}

void SessionStore::beginWebsiteRun()
{
    running = true;
    paused = false;
    actionRun = false;
    websiteActive = true;
    activeSessionID = websiteSessionID;
    updateWebsiteStatus();
}

Task<> SessionStore::captureWebsite(QString address)
{
    // The user's pause holds back the next page; a locked screen does not, as no page needs it.
    while (manualPause || stopConfirmation)
        co_await sleepFor(0.1);

    const QUrl url(address);
    const Netprefs options = netprefs.value(address, websiteRun->options(address));
    const WebCapture::Page page = co_await websiteBrowser(url, options);
    const Image& image = page.image;
    // A page that arrives after its cancellation is not stored.
    checkCancellation();

    // `append` takes JPEG quality as a fraction and WebP quality as a whole number: 80 becomes 0.8
    // for JPEG and stays 80 for WebP. With neither set, the image is stored as PNG.
    std::optional<double> jpegQuality;
    std::optional<qint64> webPQuality;
    if (options.format == Netprefs::Format::jpeg)
        jpegQuality = double(options.quality) / 100;
    else if (options.format == Netprefs::Format::webp)
        webPQuality = options.quality;
    co_await append(image, titleOf(url), address, {}, jpegQuality, webPQuality, websiteSessionID);
    // Comes after `append`, so a page whose frame could not be stored leaves no note.
    if (!page.note.isEmpty())
        m_websiteNotes.insert(address, page.note);
}

void SessionStore::sortByAddress(QList<CaptureFrame>& frames) const
{
    // Frames of unknown source get the position after the last address. The multimap keeps equal
    // positions in their old order: for addresses a, b, the frames x, b, a become a, b, x.
    QHash<QString, qsizetype> positions;
    for (const QString& address : m_websiteScheduler->order())
        positions.insert(address, positions.size());
    std::multimap<qsizetype, CaptureFrame> sorted;
    for (const CaptureFrame& frame : std::exchange(frames, {}))
        sorted.emplace(positions.value(frame.source, positions.size()), frame);
    for (const auto& [position, frame] : sorted)
        frames.append(frame);
}

void SessionStore::websiteStateChanged(const QString& address, WebsiteURLState state)
{
    // What a page said of itself goes with its news of success, and is not kept for a later try.
    const QString note = m_websiteNotes.take(address);
    if (state.kind == WebsiteURLState::complete)
        state.message = note;
    websiteStates.edit().insert(address, state);
    // A cancelled address keeps its recorded failure. The run is written out only when the
    // failures change, not at each piece of news.
    const bool forgetsFailure = state.kind == WebsiteURLState::retryPending || state.kind == WebsiteURLState::complete;
    if (state.kind == WebsiteURLState::failed) {
        websiteRun.edit().failures.insert(address, state.message);
        persistWebsiteRun();
    } else if (forgetsFailure && websiteRun.edit().failures.remove(address)) {
        persistWebsiteRun();
    }
    if (websiteActive)
        updateWebsiteStatus();
}

void SessionStore::updateWebsiteStatus()
{
    // Failed and cancelled addresses count as done too: 5 addresses with 2 active read "3 of 5".
    const qsizetype done = websiteStates->size() - std::ranges::count_if(*websiteStates, &WebsiteURLState::isActive);
    status = QString("Capturing website %1 of %2").arg(done).arg(websiteStates->size());
}

void SessionStore::finishWebsiteRun()
{
    if (!websiteActive)
        return;
    websiteActive = false;
    using enum CaptureOutcome;
    // Of 4 addresses, 0 unfinished is complete, 1 to 3 is partial and 4 is failed; a stop by the
    // user comes before all of these.
    const qint64 unfinished = unfinishedCount(*m_websiteScheduler);
    const CaptureOutcome outcome = m_websiteScheduler->stoppedByUser() ? cancelled
        : unfinished == 0                                              ? complete
        : unfinished < m_websiteScheduler->states().size()             ? partial
                                                                       : failed;
    setWebsiteOutcome(outcome);

    // Read before `endRun`, which clears `activeSessionID`; after that, `active()` would be the
    // selected session.
    const qsizetype frameCount = active() ? active()->frames.size() : 0;
    returnFramesToCaptureTarget();
    endRun(frameCount);
    // Like its session's outcome, the status of a batch says what it left behind.
    if (outcome != complete)
        status = websiteRunStatus(outcome, frameCount);
}

void SessionStore::abandonWebsiteRun()
{
    if (!websiteActive)
        return;
    // First, so that the batch settles without effect.
    websiteActive = false;
    m_websiteScheduler->stop();
    setWebsiteOutcome(CaptureOutcome::cancelled);
}

QString SessionStore::websiteRunStatus(CaptureOutcome outcome, qsizetype frameCount) const
{
    return unfinishedStatus(outcome, frameCount, *m_websiteScheduler);
}

void SessionStore::setWebsiteOutcome(CaptureOutcome outcome)
{
    // The session may have been deleted. In `stop` this follows `finalizeActiveOutcome` and
    // replaces its outcome and its count, which covers only failures, with one that includes
    // cancelled addresses.
    if (CaptureSession* session = editById(sessions.edit(), websiteSessionID)) {
        session->outcome = outcome;
        session->failedURLCount = unfinishedCount(*m_websiteScheduler);
        persist();
    }
}

} // namespace lumagrid
