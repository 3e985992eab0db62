#pragma once

#include "WorkspaceSnapshot.h"

namespace lumagrid {

/// A numbered copy of the part of the workspace that runs change.
struct RuntimeUpdate {
    quint64 version;
    QList<CaptureSession> sessions;
    RunState run;
    /// The kind and display that the run goes on with, which a recovery may have put in place of a closed window.
    QString sourceKind;
    quint32 sourceDisplayID;
    std::optional<QString> error;
    std::optional<QString> lastExportURL;
    /// The last command executed.
    quint64 commandSequence;
    std::optional<QUuid> selectedSession;
    std::optional<QUuid> selectedFrame;
    QSet<QUuid> selectedExportIDs;
    /// The session being captured into, its last frame and all its frames; at first those of the selection.
    std::optional<QUuid> activeSession;
    std::optional<QUuid> latestFrame;
    QSet<QUuid> frameIDs;
    QHash<QString, QString> websiteFailures;
    quint64 runtimeExportRevision;

    RuntimeUpdate(quint64 version, const WorkspaceSnapshot& snapshot);

    bool operator==(const RuntimeUpdate&) const = default;
};

} // namespace lumagrid
