/*
 * Derives what the history shows of a session from the workspace: its kind, source, status, size
 * and place in the list. The functions keep no state and build on each other; the search in
 * sessions(), for one, matches against the same labels and types that the others return. Where a
 * session lacks a recorded value, they fall back on its name or its frames.
 */
#include "HistorySession.h"

#include <QFileInfo>

namespace lumagrid::HistorySession {

// The snapshot can still name an active session after its run, so the id counts just while the run
// goes on.
std::optional<QUuid> activeSessionID(const WorkspaceSnapshot& workspace)
{
    return workspace.run.running ? workspace.activeSession : std::nullopt;
}

bool canChangeDocument(const QUuid& session, const WorkspaceSnapshot& workspace)
{
    // Without a run the left side is empty and differs from any id, so every session can be
    // changed.
    return activeSessionID(workspace) != session;
}

std::optional<QUuid> primaryDocument(const CaptureSession& session, const QList<CaptureSession>& sessions)
{
    if (session.isDocument == true)
        return session.id;
    // The link counts only while the session it names exists and is a document.
    const CaptureSession* document = findById(sessions, session.documentID);
    return document && document->isDocument == true ? session.documentID : std::nullopt;
}

bool isCapture(const CaptureSession& session)
{
    // A clicktrail session is a capture even if it is a document as well.
    return session.isDocument != true || session.captureType == CaptureSession::clicktrail;
}

QString captureType(const CaptureSession& session)
{
    if (session.captureType)
        return *session.captureType;
    // Sessions without a recorded type are told by how their name begins; any other name means
    // tickshutter.
    for (const char* type : {CaptureSession::netgrab, CaptureSession::clicktrail})
        if (session.name.startsWith(type))
            return type;
    return CaptureSession::tickshutter;
}

QString sourceLabel(const CaptureSession& session)
{
    if (session.sourceLabel && !session.sourceLabel->isEmpty())
        return *session.sourceLabel;
    const QString type = captureType(session);
    if (type == CaptureSession::netgrab) {
        // Takes the first frame whose source has a host and passes over those without one.
        for (const CaptureFrame& frame : session.frames)
            if (const QString host = QUrl(frame.source).host(); !host.isEmpty())
                return host;
        return "Website";
    }
    return session.frames.isEmpty() || session.frames.first().source.isEmpty() ? type : session.frames.first().source;
}

Status status(const CaptureSession& session, const WorkspaceSnapshot& workspace)
{
    // Comes first, so that a running session shows as active whatever else is recorded of it.
    if (activeSessionID(workspace) == session.id)
        return Status::active;
    // Each outcome's raw value has to exist in Status too, because value() throws on an empty
    // optional.
    if (session.outcome)
        return fromRawValue<Status>(rawValue(*session.outcome)).value();
    if (session.frames.isEmpty())
        return Status::failed;
    // A run writes its outcome as it ends, so the session of one that has none was cut short, as by a killed program.
    return session.failedURLCount > 0 || session.captureType ? Status::partial : Status::completed;
}

QList<CaptureSession> sessions(const WorkspaceSnapshot& workspace, const QString& query)
{
    const QString wanted = query.trimmed();
    const auto matches = [&](const QString& text) { return text.contains(wanted, Qt::CaseInsensitive); };
    QList<CaptureSession> found;
    for (const CaptureSession& session : workspace.sessions)
        if (isCapture(session)
            && (wanted.isEmpty() || matches(session.name) || matches(sourceLabel(session))
                || matches(captureType(session))))
            found.insert(std::ranges::upper_bound(found, session.createdAt, std::greater(), &CaptureSession::createdAt),
                         session);
    return found;
}

qint64 totalBytes(const CaptureSession& session, const QString& root)
{
    qint64 total = 0;
    for (const CaptureFrame& frame : session.frames)
        total += QFileInfo(frame.pathIn(root)).size();
    return total;
}

} // namespace lumagrid::HistorySession
