/*
 * Writes a list of images as a video with one frame for each. The first image sets the size, and
 * the others are fitted into it on black. The arguments are checked before anything is written;
 * the file writer then drives MovieWriter, which turns images into frames and passes them to the
 * encoder.
 */
#include "Movieminter.h"

#include <Contracts/ExportWriting.h>
#include <Imaging/Scaling.h>
#include <Media/VideoWriter.h>
#include <Pixelkern/CaptureError.h>

#include <QPainter>

namespace lumagrid::Movieminter {

namespace {

// Both sides are rounded down to even numbers, which common video formats need: 1001 by 667
// becomes 1000 by 666. A side of 1 would become 0 and is raised to 2.
QSize videoSize(QSize first)
{
    const QSize size = fittedSize(first, {1920, 1080});
    return QSize(size.width() & ~1, size.height() & ~1).expandedTo({2, 2});
}

qint64 bitsPerSecond(const QString& quality)
{
    if (quality == "Low")
        return 1'000'000;
    // Any quality other than "Low" and "Medium" gets the highest rate.
    return quality == "Medium" ? 4'000'000 : 8'000'000;
}

/// The picture as large as fits, centred on black.
QImage letterboxed(const QImage& pixels, QSize size)
{
    // A square of 1000 in a frame of 1920 by 1080 becomes 1080 by 1080, with 420 black pixels on
    // either side. A very thin picture keeps at least one pixel.
    const QSize fitted = QSizeF(pixels.size()).scaled(size, Qt::KeepAspectRatio).toSize().expandedTo({1, 1});
    QImage picture = scaled(pixels, fitted);
    // A picture with transparency is drawn onto black even if it fits exactly.
    if (fitted == size && !picture.hasAlphaChannel())
        return picture;
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    // The painter is a temporary and so has finished before the frame is returned.
    QPainter(&frame).drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, picture);
    return frame;
}

class MovieWriter {
public:
    MovieWriter(ExportFile file, const VideoWriter::Format& format)
        : m_file(std::move(file)), m_size(format.size), m_video(*m_file, format)
    {}

    VideoFrame prepare(const Image& image, const std::stop_token&) const
    {
        const QImage pixels = image.pixels();
        if (pixels.isNull())
            throw CaptureError::invalid("Could not render video frame.");
        return VideoFrame(letterboxed(pixels, m_size));
    }
    qint64 ownBytes() const { return VideoWriter::encoderBytes(m_size); }
    void add(qsizetype, const VideoFrame& frame) { m_video.add(frame); }
    void finish() { m_video.finish(); }

private:
    // Declared before the video writer, which is built on this file and must be destroyed before
    // it.
    ExportFile m_file;
    QSize m_size;
    VideoWriter m_video;
};

} // namespace

Task<> video(QList<Image> images, QString destination, qint64 fps, QString quality, ExportProgress progress)
{
    if (images.isEmpty() || fps < 1 || fps > 60)
        throw CaptureError::invalid("Video needs at least one image and a frame rate from 1 to 60.");
    // The range check above is what lets the frame rate fit an int.
    const VideoWriter::Format format{videoSize(images.constFirst().size()), int(fps), bitsPerSecond(quality),
                                     images.size()};
    co_await runFileWriter<MovieWriter>(destination, images, progress, format);
}

} // namespace lumagrid::Movieminter
