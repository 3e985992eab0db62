#include "Movieminter.h"

#include <Contracts/ExportWriting.h>
#include <Imaging/Scaling.h>
#include <Media/VideoWriter.h>
#include <Pixelkern/CaptureError.h>

#include <QPainter>

namespace lumagrid::Movieminter {

namespace {

QSize videoSize(QSize first)
{
    const QSize size = fittedSize(first, {1920, 1080});
    return QSize(size.width() & ~1, size.height() & ~1).expandedTo({2, 2});
}

qint64 bitsPerSecond(const QString& quality)
{
    if (quality == "Low")
        return 1'000'000;
    return quality == "Medium" ? 4'000'000 : 8'000'000;
}

/// The size of a picture as large as fits in a frame.
QSize fitted(QSize picture, QSize frame)
{
    return QSizeF(picture).scaled(frame, Qt::KeepAspectRatio).toSize().expandedTo({1, 1});
}

/// The picture as large as fits, centred on black.
QImage letterboxed(const QImage& pixels, QSize size)
{
    const QSize fitted = Movieminter::fitted(pixels.size(), size);
    QImage picture = scaled(pixels, fitted);
    if (fitted == size && !picture.hasAlphaChannel())
        return picture;
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter(&frame).drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, picture);
    return frame;
}

class MovieWriter {
public:
    MovieWriter(ExportFile file, const VideoWriter::Format& format)
        : m_file(std::move(file)), m_format(format), m_video(*m_file, format)
    {}

    VideoFrame prepare(const Image& image, const std::stop_token&) const
    {
        const QImage pixels = image.pixels();
        if (pixels.isNull())
            throw CaptureError::invalid("Could not render video frame.");
        return VideoFrame(letterboxed(pixels, m_format.size));
    }
    qint64 ownBytes() const { return VideoWriter::encoderBytes(m_format); }
    void add(qsizetype, const VideoFrame& frame) { m_video.add(frame); }
    void finish() { m_video.finish(); }

private:
    ExportFile m_file;
    VideoWriter::Format m_format;
    VideoWriter m_video;
};

} // namespace

Task<> video(QList<Image> images, QString destination, qint64 fps, QString quality, ExportProgress progress)
{
    if (images.isEmpty() || fps < 1 || fps > 60)
        throw CaptureError::invalid("Video needs at least one image and a frame rate from 1 to 60.");
    VideoWriter::Format format{videoSize(images.constFirst().size()), int(fps), bitsPerSecond(quality), images.size()};
    // Scaled ahead, a frame may be read smaller, and weighs what it holds.
    qint64 heaviest = 0;
    for (Image& image : images) {
        image = scaled(image, fitted(image.size(), format.size));
        heaviest = std::max(heaviest, weightInFlight(image));
    }
    // The frames have room for eight of the heaviest, so that x264 seldom waits for one, but for two where eight would
    // take more than two fifths of the budget; the encoder takes the rest. In a fresh program, screenshots of 3840 x
    // 2160 read at 1920 x 1080 are made eight at a time beside seven encoding threads; frames that are drawn on weigh
    // more and leave the encoder fewer.
    const qint64 room = exportRoom();
    const qint64 frames = std::max(std::min(8 * heaviest, room * 2 / 5), 2 * heaviest);
    format.memory = room - frames;
    co_await runFileWriter<MovieWriter>(destination, images, progress, format);
}

} // namespace lumagrid::Movieminter
