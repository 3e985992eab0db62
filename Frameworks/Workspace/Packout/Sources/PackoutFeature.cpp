/*
 * Exports a session as a ZIP archive in one of two ways. A document has its pages rendered as PNG
 * files into a temporary folder, gets a "document.json" beside them, and the folder is then
 * archived whole. Any other session has its frame files archived straight from where they lie,
 * under numbered names. File work runs in the background, and the archive itself is written by
 * `Packouter`.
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
CaptureSession archivedDocument(const PreparedExport& job, const std::optional<QStringList>& titles)
{
    CaptureSession document = job.session;
    document.frames = job.frames;
    // `writePages` gives `Stillouter::write` the same titles and format, so that the names noted
    // here match the files it writes. Both calls have to change together.
    const QStringList names = Stillouter::filenames(job.frames.size(), "png", titles);
    for (qsizetype index = 0; CaptureFrame & frame : document.frames) {
        frame.filename = names[index++];
        frame.marks.clear();
        frame.crop.reset();
    }
    return document;
}

QList<Packouter::File> frameFiles(const PreparedExport& job)
{
    QList<Packouter::File> files;
    for (const CaptureFrame& frame : job.frames) {
        const QFileInfo source(frame.pathIn(job.root));
        // One missing source fails the export before any of the archive is written.
        if (!source.isFile())
            throw CaptureError::invalid("A source image is missing: " + frame.filename);
        // The number comes from the files gathered so far, and the suffix stays that of the
        // source.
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
    if (prepared.session.isDocument == true) {
        // The frames are cleared before their titles are taken, and "document.json" is made from
        // them too, so neither contains these values.
        for (CaptureFrame& frame : prepared.frames) {
            frame.framing.reset();
            frame.actionPoint.reset();
        }
        co_return co_await writePages(prepared, Stillouter::titles(prepared.frames), progress);
    }
    // Frame files never change, so they need no copies to be archived from.
    const QList<Packouter::File> files = co_await background([prepared] { return frameFiles(prepared); });
    co_await Packouter::write(uuidText(QUuid::createUuid()), files, prepared.destination, progress);
}

Task<> PackoutClient::writePages(PreparedExport job, std::optional<QStringList> titles, ExportProgress progress)
{
    auto temporary = co_await background([] { return std::make_shared<TemporaryFolder>(); });
    // Runs on success, failure and cancellation alike, and leaves the deletion of the folder to a
    // worker.
    const auto remove = qScopeGuard([&] { releaseOnWorker(std::move(temporary)); });
    const QString staging = temporary->filePath(uuidText(QUuid::createUuid()));

    co_await Stillouter::write(job.images, staging, Netprefs::Format::png, 85, titles, progress);
    // The work holds its own reference to the folder, which therefore cannot be deleted while the
    // file is being written.
    co_await background([job, titles, staging, temporary] {
        writeFile(staging + "/document.json", json::encode(archivedDocument(job, titles)));
    });
    // This comes last because it archives whatever the folder holds by then. The folder's unique
    // name becomes the top folder of the archive. Progress has already been reported for the
    // pages, so none is passed on here.
    co_await Packouter::write(staging, job.destination);
}

} // namespace lumagrid
