/*
 * Labels the active session with what it captures and settles how its run ended. The label goes in
 * when a run starts; the outcome has to be worked out while `running` is still true, because both
 * outcome methods do nothing outside a run. Changes are saved at once, except for the cancelled
 * mark, which stays in memory until a later save.
 */
#include "SessionStore.h"

namespace lumagrid {

void SessionStore::recordCaptureMetadata(const QString& type, const std::optional<QString>& source)
{
    CaptureSession* session = editById(sessions.edit(), activeID());
    if (!session)
        return;
    session->captureType = type;
    session->sourceLabel = source.value_or(currentSourceLabel());
    persist();
}

QString SessionStore::currentSourceLabel() const
{
    if (capture.source == SourceKind::window)
        return capture.sourceLabel();
    if (capture.source == SourceKind::area)
        return "Custom Area";
    const auto display = capture.selectedDisplay();
    if (!display)
        return "Screen";
    const QSize size = display->bounds.size().toSize();
    return QString("Display %1 · %2 × %3").arg(display->id).arg(size.width()).arg(size.height());
}

void SessionStore::markActiveRunCancelled()
{
    if (running && active() && active()->captureType == CaptureSession::netgrab)
        editById(sessions.edit(), activeID())->outcome = CaptureOutcome::cancelled;
}

void SessionStore::finalizeActiveOutcome()
{
    if (!running || !active())
        return;
    CaptureSession& session = *editById(sessions.edit(), activeID());
    bool clean = !runFailure && !lostSteps;
    if (session.captureType == CaptureSession::netgrab) {
        session.failedURLCount = websiteRun->failures.size();
        clean = clean && websiteRun->failures.isEmpty();
    }
    using enum CaptureOutcome;
    // An outcome set earlier, such as cancelled, wins. Otherwise a session without frames is
    // failed even when nothing went wrong, and one with 3 frames and a lost step is partial.
    session.outcome = session.outcome.value_or(session.frames.isEmpty() ? failed : clean ? complete : partial);
    if (runFailure)
        session.stopReason = runFailure;
    persist();
}

} // namespace lumagrid
