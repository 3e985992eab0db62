/*
 * Runs a whole export as one task: it collects the frames, settles the destination, renders the
 * images if the format needs them, and passes the job to the writer for that format. The store is
 * read at the start and gets the destination back at the end, once writing has succeeded.
 */
#include "ExportCoordinator.h"

#include "ExportDestination.h"
#include "ExportFormat.h"
#include "FrameRendering.h"

#include <Loopout/Loopouter.h>
#include <Moviemint/Movieminter.h>
#include <Packout/PackoutFeature.h>
#include <Paperout/Paperouter.h>
#include <Pixelkern/CaptureError.h>
#include <Statehold/SessionStore.h>
#include <Stillout/Stillouter.h>

namespace lumagrid::ExportCoordinator {

namespace {

// Returns the writer's task without awaiting it, so `job` and `progress` must live until the
// caller has awaited the result.
Task<> write(const PreparedExport& job, const ExportProgress& progress)
{
    const ExportSettings& settings = job.settings;
    if (ExportFormat::isImages(job.format))
        return Stillouter::write(job.images, job.destination, Stillouter::imageFormat(job.format), settings.quality,
                                 std::nullopt, progress);
    if (job.format == ExportFormat::pdf)
        return Paperouter::write(job.images, job.destination, settings.pdfOptions, job.session.name, progress);
    // Must come before the plain ZIP case, which would also match. A session that is no document
    // is packed from its original files, a document from its rendered pages.
    if (ExportFormat::takesOriginals(job.format, job.session))
        return PackoutClient::writeArchive(job, progress);
    if (job.format == ExportFormat::zip)
        return PackoutClient::writePages(job, std::nullopt, progress);
    if (job.format == ExportFormat::mp4)
        return Movieminter::video(job.images, job.destination, settings.fps, settings.videoQuality, progress);
    if (job.format == ExportFormat::gif)
        return Loopouter::write(job.images, job.destination, settings.gifFrameDelay, progress);
    throw CaptureError::invalid(ExportFormat::unsupported);
}

} // namespace

Task<std::optional<QString>> export_(SessionStore* store, QString format, ExportSettings settings,
                                     std::optional<QString> destination, Progress progress)
{
    // Read before the first suspension, so a selection changed while the panel is open does not
    // alter this export. A current session is required, since it is dereferenced.
    const QList<CaptureFrame> frames = framesToExport(store->current(), *store->exportSelection);
    PreparedExport job{.id = QUuid::createUuid(),
                       .format = format,
                       .session = *store->current(),
                       .frames = frames,
                       .root = store->root,
                       .settings = settings};
    if (!destination) {
        destination = co_await ExportDestination::ask(format, job.session.name, store->preferences->exportPath);
        if (!destination)
            co_return std::nullopt;
        // Image formats write several files, so they get a folder named after the job inside the
        // chosen one, such as `Lumagrid-1b9d6bcd`. A destination given by the caller is used as it
        // is.
        if (ExportFormat::isImages(format))
            *destination += "/Lumagrid-" + uuidText(job.id).first(8);
    }
    job.destination = *destination;

    // Originals skip rendering, which leaves `job.images` empty.
    if (!ExportFormat::takesOriginals(format, job.session)) {
        const auto pdfOptions = format == ExportFormat::pdf ? std::optional(settings.pdfOptions) : std::nullopt;
        job.images = co_await FrameRendering{job.root, settings.captions, pdfOptions}.images(frames);
    }
    co_await write(job, [progress, total = frames.size()](qint64 completed) {
        if (progress)
            progress(completed, total);
    });
    // Not reached when rendering or writing throws, so the previous destination then stays.
    store->lastExportURL = destination;
    co_return destination;
}

} // namespace lumagrid::ExportCoordinator
