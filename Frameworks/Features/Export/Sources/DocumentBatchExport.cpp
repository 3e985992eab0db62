/*
 * Writes a batch of documents as one PDF each, one after the other, and reveals the results. The
 * live client settles the folder first, then hands over to write, which filters the requested
 * documents, renders the pages of each and passes them to the PDF writer. Disk work on the folder
 * and the names runs in the background.
 */
#include "DocumentBatchExport.h"

#include "DocumentRendering.h"
#include "ExportDestination.h"

#include <Desktop/Desktop.h>
#include <Flow/Background.h>
#include <Paperout/DocumentPDFWriter.h>
#include <Pixelkern/CaptureError.h>
#include <Storage/Files.h>
#include <Stylekit/Localization.h>

namespace lumagrid {

namespace {

Task<std::optional<QString>> exportAndReveal(WorkspaceSnapshot workspace, QList<QUuid> ids, PaperoutOptions options,
                                             ExportProgress progress)
{
    std::optional<QString> folder = workspace.preferences.exportPath;
    // An empty export path means that the user is asked. After a cancel the optional holds
    // nothing, so nothing is written or revealed.
    if (folder->isEmpty())
        folder = co_await dependency<Desktop>().chooseFolder({.prompt = tr("Export PDFs")});
    if (folder) {
        const QStringList files = co_await DocumentBatchExportClient::write(workspace, ids, options, *folder, progress);
        dependency<Desktop>().reveal(files);
    }
    co_return folder;
}

} // namespace

// Follows the order of the ids and skips unknown ones. An id given twice yields its document
// twice.
QList<CaptureSession> DocumentBatchExportClient::exported(const WorkspaceSnapshot& workspace, const QList<QUuid>& ids)
{
    QList<CaptureSession> documents;
    for (const QUuid& id : ids)
        if (const CaptureSession* document = findById(workspace.sessions, id);
            document && document->isDocument == true && !document->frames.isEmpty())
            documents.append(*document);
    return documents;
}

Task<QStringList> DocumentBatchExportClient::write(WorkspaceSnapshot workspace, QList<QUuid> ids,
                                                   PaperoutOptions options, QString folder, ExportProgress progress)
{
    co_await background([folder] { createFolder(folder); });
    QStringList files;
    qint64 pagesBefore = 0;
    for (const CaptureSession& document : exported(workspace, ids)) {
        checkCancellation();
        const QList<Image> images = co_await DocumentRendering::pages(document, workspace);
        // Chosen only after the file before it was written, so two documents named "Guide" become
        // "Guide.pdf" and "Guide 2.pdf".
        const QString file = co_await background(
            [folder, name = document.name] { return ExportDestination::unique(folder, name, "pdf"); });
        // The writer counts from the start of each document. After one of 3 pages, a count of 2 is
        // passed on as 5; pagesBefore therefore grows only once a document is complete.
        const ExportProgress pages = progress ? [&](qint64 count) { progress(pagesBefore + count); } : ExportProgress();
        co_await DocumentPDFWriter::write(documentPages(images, document.frames), file, options, document.name, pages);
        files.append(file);
        pagesBefore += document.frames.size();
    }
    // A failed write throws, so an empty list means that no id named a document with pages.
    if (files.isEmpty())
        throw CaptureError::invalid("Empty Documents cannot be exported.");
    co_return files;
}

DocumentBatchExportClient DocumentBatchExportClient::liveValue()
{
    return {exportAndReveal};
}

DocumentBatchExportClient DocumentBatchExportClient::testValue()
{
    return {[](auto...) { return ready(std::optional<QString>()); }};
}

} // namespace lumagrid
