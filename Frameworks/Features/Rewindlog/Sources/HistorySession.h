#pragma once

#include <Contracts/WorkspaceSnapshot.h>

namespace lumagrid {

/// The rules by which the capture history reads a session.
namespace HistorySession {

enum class Status { active, completed, partial, cancelled, failed };

/// The session being recorded.
std::optional<QUuid> activeSessionID(const WorkspaceSnapshot& workspace);
bool canChangeDocument(const QUuid& session, const WorkspaceSnapshot& workspace);
/// The session itself if it is a document, else the one made from it while that exists.
std::optional<QUuid> primaryDocument(const CaptureSession& session, const QList<CaptureSession>& sessions);
/// Whether the history lists it.
bool isCapture(const CaptureSession& session);
QString captureType(const CaptureSession& session);
QString sourceLabel(const CaptureSession& session);
Status status(const CaptureSession& session, const WorkspaceSnapshot& workspace);
/// The captures that match `query`, newest first.
QList<CaptureSession> sessions(const WorkspaceSnapshot& workspace, const QString& query);
/// Asks the file system about every frame, so belongs on a worker.
qint64 totalBytes(const CaptureSession& session, const QString& root);

} // namespace HistorySession

template <>
inline constexpr auto rawValues<HistorySession::Status> =
    std::array{"Active", "Completed", "Partial", "Cancelled", "Failed"};

} // namespace lumagrid
