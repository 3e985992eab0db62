#pragma once

#include <Contracts/ExporterClient.h>
#include <Contracts/WorkspaceSnapshot.h>
#include <Flow/Task.h>
#include <Pixelkern/PaperoutOptions.h>

namespace lumagrid {

/// Exports several documents, each as a guide of its own.
struct DocumentBatchExportClient {
    /// Writes into the export folder or one that the user chooses, reveals the files and answers the folder; nothing
    /// when the user cancels. `progress` counts the pages written, of all documents together.
    std::function<Task<std::optional<QString>>(WorkspaceSnapshot, QList<QUuid> ids, PaperoutOptions, ExportProgress)>
        exportPDFs;

    /// The files written. What is no document with pages is skipped, and a failure or a cancellation keeps the files
    /// before it.
    static Task<QStringList> write(WorkspaceSnapshot workspace, QList<QUuid> ids, PaperoutOptions options,
                                   QString folder, ExportProgress progress = {});
    /// The documents that a batch of these writes, with pages.
    static QList<CaptureSession> exported(const WorkspaceSnapshot& workspace, const QList<QUuid>& ids);

    static DocumentBatchExportClient liveValue();
    static DocumentBatchExportClient testValue();
};

} // namespace lumagrid
