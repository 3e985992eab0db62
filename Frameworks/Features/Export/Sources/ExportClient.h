#pragma once

#include <Contracts/PreparedExport.h>
#include <Contracts/WorkspaceSnapshot.h>
#include <Flow/Task.h>

namespace lumagrid {

/// What the export feature needs of files and of the desktop. Each operation is about the snapshot's current session.
struct ExportClient {
    /// Where an export of the current session goes: a new name in the export folder, or what the user chooses in a
    /// panel; nothing when they cancel it. Fails before any panel when there is nothing to export.
    std::function<Task<std::optional<QString>>(ExportFormat format, WorkspaceSnapshot)> destination;
    /// Chooses the frames and, unless one is given, the destination; nothing when the user cancels the panel.
    std::function<Task<std::optional<PreparedExport>>(QUuid id, ExportFormat format, WorkspaceSnapshot, ExportSettings,
                                                      std::optional<QString> destination)>
        prepare;
    /// The guide of all frames for the screen: its images are small, and only the pages near `shownPage` have theirs.
    std::function<Task<QByteArray>(WorkspaceSnapshot, ExportSettings, qint64 shownPage)> previewPDF;
    std::function<void(const QString& path)> reveal;

    static ExportClient liveValue();
    static ExportClient testValue();
};

} // namespace lumagrid
