/*
 * Picks the frames to export and turns them into images whose pixels are read late. Sizes and
 * missing files are dealt with up front, on a background worker, whereas decoding waits until a
 * pixel is asked for.
 */
#include "FrameRendering.h"

#include <Flow/Background.h>
#include <Pixelkern/CaptureError.h>
#include <Statehold/Exporter.h>

namespace lumagrid {

namespace {

// A file that cannot be opened throws here; one that fails while being read throws the same
// message later, from inside the image.
Image sourceImage(const CaptureFrame& frame, const QString& root)
{
    const QString missing = "A source image is missing: " + frame.filename;
    const auto file = Image::fromFile(frame.pathIn(root));
    if (!file)
        throw CaptureError::invalid(missing);
    // That a file is damaged, or gone by then, shows only when its turn comes.
    const auto read = [file, missing](int reduction) {
        try {
            return file->pixels(reduction);
        } catch (const Error&) {
            throw CaptureError::invalid(missing);
        }
    };
    // Only a reducible file can be asked for a smaller version; any other is read with a reduction
    // of 1.
    return file->isReducible() ? Image::reducible(file->size(), read) : Image(file->size(), [read] { return read(1); });
}

} // namespace

Task<QList<Image>> FrameRendering::images(QList<CaptureFrame> frames) const
{
    // Takes copies of this object and the frames, so the work does not depend on the caller
    // keeping them.
    return background([*this, frames = std::move(frames)](const std::stop_token& stop) {
        QList<Image> images;
        for (const CaptureFrame& frame : frames) {
            if (stop.stop_requested())
                throw CancellationError();
            const Image source = sourceImage(frame, root);
            images.append(pdfOptions ? Exporter::pdfRendered(source, frame, captions, *pdfOptions)
                                     : Exporter::rendered(source, frame, captions));
        }
        return images;
    });
}

QList<CaptureFrame> selectedFrames(const CaptureSession& session, const QSet<QUuid>& selection)
{
    QList<CaptureFrame> frames;
    for (const CaptureFrame& frame : session.frames)
        if (selection.contains(frame.id))
            frames.append(frame);
    return frames;
}

// The session is tested first, so that a missing or empty one asks for a capture and not for a
// selection.
QList<CaptureFrame> framesToExport(const CaptureSession* session, const QSet<QUuid>& selection)
{
    if (!session || session->frames.isEmpty())
        throw CaptureError::invalid("Capture at least one image before exporting.");
    const QList<CaptureFrame> frames = selectedFrames(*session, selection);
    if (frames.isEmpty())
        throw CaptureError::invalid("Select at least one frame to export.");
    return frames;
}

} // namespace lumagrid
