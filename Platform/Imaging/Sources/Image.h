#pragma once

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace lumagrid {

/// A cheap immutable handle on a picture: its size, and its pixels or the way to get them. Safe on any thread.
class Image {
public:
    /// No file that declares more pixels is ever decoded.
    static constexpr qint64 pixelLimit = 64'000'000;

    Image() = default;
    explicit Image(QImage pixels);
    /// A picture that `render` makes anew each time it is needed, on whichever thread needs it. Making it takes
    /// `workingBytes` of memory at most, its own pixels included; by default those alone.
    Image(QSize size, std::function<QImage()> render, qint64 workingBytes = 0);
    /// Like the one above, for a picture that can be made smaller for less: `render(reduction)` makes it whole, or
    /// for a `reduction` that `reductionTo` chose, that many times smaller in each side.
    static Image reducible(QSize size, std::function<QImage(int reduction)> render, qint64 workingBytes = 0);
    /// Reads only the header; nothing when the file is missing or no image. The picture is upright whatever its EXIF
    /// orientation. That it is cut short or over the limit shows when its pixels are asked for.
    static std::optional<Image> fromFile(const QString& path);
    /// Like `fromFile`, for the contents of a file.
    static std::optional<Image> fromBytes(const QByteArray& bytes);

    bool isNull() const { return !m_render; }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    qint64 pixelCount() const { return qint64(width()) * height(); }
    /// What getting the pixels holds at most at once, so that work on many pictures can be bounded by it.
    qint64 workingBytes() const { return m_workingBytes ? m_workingBytes : pixelCount() * 4; }
    bool isReducible() const { return m_isReducible; }
    /// What getting `pixels(reduction)` holds at most.
    qint64 workingBytes(int reduction) const { return workingBytes() / (m_isReducible ? reduction * reduction : 1); }
    /// The file that holds exactly this picture; empty when there is none.
    const QString& path() const { return m_path; }

    /// May decode or render, so belongs on a worker. Throws `Error` when that fails. What is decoded comes as
    /// `Format_RGB32` or `Format_ARGB32`.
    QImage pixels() const { return pixels(1); }
    /// `pixels()`, or that many times smaller in each side where the picture can be made so for less, as a PNG file
    /// of ours can. A thumbnail or a video frame needs no more.
    QImage pixels(int reduction) const;
    /// The largest reduction of 2, 4 or 8 that divides both sides of `size` and leaves them no shorter than `least`.
    static int reductionTo(QSize size, QSize least);

    /// Whether both are the same handle.
    bool operator==(const Image& other) const { return m_render == other.m_render; }

private:
    QSize m_size{0, 0};
    qint64 m_workingBytes = 0;
    bool m_isReducible = false;
    QString m_path;
    std::shared_ptr<const std::function<QImage(int reduction)>> m_render;
};

} // namespace lumagrid
