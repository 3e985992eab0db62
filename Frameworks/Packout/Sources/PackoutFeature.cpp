/*
 * Packs a session into an archive in one of two ways. A document is first written to a temporary
 * folder, as rendered pages and a JSON description, and that folder is archived; other sessions
 * are archived straight from their frame files. In both cases the archive holds one folder with a
 * fresh unique name.
 */
#include "PackoutFeature.h"

#include "Packouter.h"

#include <Flow/Background.h>
#include <Pixelkern/CaptureError.h>
#include <Stillout/Stillouter.h>
#include <Storage/Files.h>
#include <Storage/Json.h>

#include <QScopeGuard>

namespace lumagrid {

namespace {

/// The document as its archive holds it: the edits are in the pixels by now.
CaptureSession archivedDocument(const PreparedExport& job)
{
    CaptureSession document = job.session;
    document.frames = job.frames;
    // Made from the same titles as the page files in archiveDocument, so that each frame in the
    // JSON names the file that was written for it.
    const QStringList names = Stillouter::pageFilenames(Stillouter::titles(job.frames), "png");
    for (qsizetype index = 0; CaptureFrame& frame : document.frames) {
        frame.filename = names[index++];
        frame.marks.clear();
        frame.crop.reset();
        frame.framing.reset();
        frame.actionPoint.reset();
    }
    return document;
}

Task<> archiveDocument(PreparedExport job, QString folderName, ExportProgress progress)
{
    // Shared, since the background job below holds the folder as well and it must not vanish while
    // the JSON is being written.
    auto temporary = std::make_shared<TemporaryFolder>();
    // Runs on errors too, and leaves the deletion of the files to a worker.
    const auto remove = qScopeGuard([&] { releaseOnWorker(std::move(temporary)); });
    const QString staging = temporary->filePath(folderName);

    co_await Stillouter::write(job.images, staging, Netprefs::Format::png, 85, Stillouter::titles(job.frames), progress);
    co_await background(
        [job, staging, temporary] { writeFile(staging + "/document.json", json::encode(archivedDocument(job))); });
    // Progress was reported for the pages only; this step takes none.
    co_await Packouter::write(staging, job.destination);
}

QList<Packouter::File> frameFiles(const PreparedExport& job)
{
    QList<Packouter::File> files;
    for (const CaptureFrame& frame : job.frames) {
        const QFileInfo source(frame.pathIn(job.root));
        // One missing file stops the export before the archive is begun.
        if (!source.isFile())
            throw CaptureError::invalid("A source image is missing: " + frame.filename);
        // The number of files so far is the index of the next, so the names follow the order of
        // the frames.
        files.append({Stillouter::numberedFilename(files.size(), source.suffix()), source.filePath()});
    }
    return files;
}

} // namespace

PackoutClient PackoutClient::liveValue()
{
    return {{writeArchive}};
}

Task<> PackoutClient::writeArchive(PreparedExport prepared, ExportProgress progress)
{
    const QString folderName = uuidText(QUuid::createUuid());
    // The flag may be unset, which counts as not being a document.
    if (prepared.session.isDocument == true)
        co_return co_await archiveDocument(prepared, folderName, progress);
    // Frame files never change, so they need no copies to be archived from.
    const QList<Packouter::File> files = co_await background([prepared] { return frameFiles(prepared); });
    co_await Packouter::write(folderName, files, prepared.destination, progress);
}

} // namespace lumagrid
