/*
 * Writes images as an animated GIF: a header for the common screen, one encoded frame for each
 * image and a trailer. `write` checks its input and finds the screen size, then leaves the run to
 * `runFileWriter`, which works through the methods of `AnimationWriter`.
 */
#include "Loopouter.h"

#include <Contracts/ExportWriting.h>
#include <Imaging/Bitmap.h>
#include <Media/GIF.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid::Loopouter {

namespace {

class AnimationWriter {
public:
    AnimationWriter(ExportFile file, QSize screen, double frameDelay)
        : m_file(std::move(file)), m_frameDelay(frameDelay)
    {
        m_file->write(gif::header(screen));
    }

    QByteArray prepare(const Image& image, const std::stop_token&) const
    {
        const QImage pixels = flattened(image.pixels());
        if (pixels.isNull())
            throw CaptureError::invalid("Cannot render GIF frame.");
        return gif::frame(pixels, m_frameDelay);
    }
    void add(qsizetype, const QByteArray& frame) { m_file->write(frame); }
    void finish() { m_file->write(gif::trailer); }

private:
    ExportFile m_file;
    double m_frameDelay;
};

} // namespace

Task<> write(QList<Image> images, QString destination, double frameDelay, ExportProgress progress)
{
    // The range is tested in the positive and then negated, so that a NaN delay is refused too.
    if (images.isEmpty() || !(frameDelay >= 0.02 && frameDelay <= 60))
        throw CaptureError::invalid("GIF requires images and a frame delay between 0.02 and 60 seconds.");
    // The widest and the highest image may be different ones: 31 x 20, 60 x 10 and 11 x 40 need a
    // screen of 60 x 40.
    QSize screen(1, 1);
    for (const Image& image : std::as_const(images))
        screen = screen.expandedTo(image.size());
    co_await runFileWriter<AnimationWriter>(destination, images, progress, screen, frameDelay);
}

} // namespace lumagrid::Loopouter
