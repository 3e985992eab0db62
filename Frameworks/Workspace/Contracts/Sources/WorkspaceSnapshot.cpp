#include "WorkspaceSnapshot.h"

#include "RuntimeUpdate.h"

namespace lumagrid {

QSet<QUuid> framesAmong(const QSet<QUuid>& ids, const QList<CaptureSession>& sessions)
{
    QList<QUuid> found;
    for (const CaptureSession& session : sessions)
        for (const CaptureFrame& frame : session.frames)
            if (ids.contains(frame.id))
                found.append(frame.id);
    return {found.begin(), found.end()};
}

QSet<QUuid> addedFrames(const QList<CaptureSession>& before, const QList<CaptureSession>& after)
{
    // Nearly every frame stands where it stood, which spares hashing the whole history on each shot of a run.
    QHash<QUuid, QList<CaptureFrame>> framesBefore;
    for (const CaptureSession& session : before)
        framesBefore.insert(session.id, session.frames);
    QSet<QUuid> moved;
    for (const CaptureSession& session : after) {
        const QList<CaptureFrame> old = framesBefore.value(session.id);
        if (old.isSharedWith(session.frames))
            continue;
        for (qsizetype index = 0; index < session.frames.size(); ++index)
            if (index >= old.size() || old[index].id != session.frames[index].id)
                moved.insert(session.frames[index].id);
    }
    return moved.isEmpty() ? moved : moved - framesAmong(moved, before);
}

const CaptureFrame* WorkspaceSnapshot::frame() const
{
    const CaptureSession* session = current();
    return session ? findById(session->frames, selectedFrame) : nullptr;
}

void WorkspaceSnapshot::acceptRuntime(const RuntimeUpdate& update)
{
    if (runtimeVersion >= update.version)
        return;
    runtimeVersion = update.version;
    const QSet<QUuid> added = addedFrames(sessions, update.sessions);
    websiteRun.failures = update.websiteFailures;
    sessions = update.sessions;

    // While a command of ours is under way, the update's selection is older than ours.
    if (update.commandSequence >= commandSequence) {
        const bool sameSession = std::exchange(selectedSession, update.selectedSession) == update.selectedSession;
        const CaptureSession* session = current();
        const QList<CaptureFrame> frames = session ? session->frames : QList<CaptureFrame>();
        if (!update.selectedFrame || findById(frames, update.selectedFrame))
            selectedFrame = update.selectedFrame;
        else if (!frame())
            selectedFrame = frames.isEmpty() ? std::nullopt : std::optional(frames.first().id);
        if (!sameSession)
            exportSelection = session ? framesAmong(update.selectedExportIDs, {*session}) : QSet<QUuid>();
    }

    // A run's last frame comes with the news of its end, and would be the only one left out of the export.
    if (run.running && !update.run.running && selectedSession == update.activeSession)
        exportSelection += added & update.selectedExportIDs;

    // A run owns its source, and the next one starts where it went on; the user's choice in a recovery stands until
    // the run takes it. The news of the end says where, as a click run gives the source back.
    if ((update.run.running || run.running) && !update.run.sourceRecovery) {
        source.source = update.sourceKind;
        if (update.sourceDisplayID != 0)
            source.displayID = update.sourceDisplayID;
    }

    run = update.run;
    activeSession = run.running ? update.activeSession : std::nullopt;
    if (update.error)
        error = update.error;
    if (update.runtimeExportRevision > runtimeExportRevision) {
        runtimeExportRevision = update.runtimeExportRevision;
        if (update.lastExportURL)
            lastExportURL = update.lastExportURL;
    }

    if (run.running && selectedSession == update.activeSession && !added.isEmpty()) {
        selectedFrame = update.latestFrame;
        for (const QUuid& id : added)
            if (update.frameIDs.contains(id))
                exportSelection.insert(id);
    }
}

} // namespace lumagrid
