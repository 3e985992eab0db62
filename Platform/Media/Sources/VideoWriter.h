#pragma once

#include <Storage/Files.h>

#include <QImage>

#include <memory>

namespace lumagrid {

/// A picture in the encoder's colours. Making one is pixel work, for any thread.
class VideoFrame {
public:
    /// From an opaque image of the video's size.
    explicit VideoFrame(const QImage& image);

private:
    friend class VideoWriter;
    struct Planes;
    std::shared_ptr<Planes> m_planes;
};

/// Writes H.264 in an MP4 file that can play while it downloads, for one thread at a time. Failures throw `Error`.
class VideoWriter {
public:
    struct Format {
        /// Even both ways.
        QSize size;
        int framesPerSecond;
        qint64 bitsPerSecond;
        qint64 frameCount;
        /// What the encoder may hold: the more, the more frames it encodes at once.
        qint64 memory = 0;
    };

    VideoWriter(ReplacementFile& file, const Format& format);
    ~VideoWriter();

    /// What the encoder holds at most: no more than the format's `memory`, unless even one frame at a time needs more.
    static qint64 encoderBytes(const Format& format);

    void add(const VideoFrame& frame);
    /// Encodes the frames still held back and completes the file.
    void finish();

private:
    struct Movie;
    std::unique_ptr<Movie> m_movie;
};

} // namespace lumagrid
