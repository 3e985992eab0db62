#include "Png.h"

#include "Bitmap.h"
#include "Image.h"
#include "PngFormat.h"

#include <QtEndian>

#include <isa-l/igzip_lib.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace lumagrid {

namespace {

constexpr qsizetype headerEnd = 33;
/// The four bytes of a pixel, which add up without carrying into each other.
using Pixel = uchar __attribute__((vector_size(4)));

/// The compressed lines, if the file holds one chunk of them and nothing else.
std::optional<QByteArrayView> soleData(QByteArrayView bytes)
{
    constexpr qsizetype framing = headerEnd + 12 + 12;
    if (bytes.size() < framing || !bytes.sliced(headerEnd + 4).startsWith("IDAT")
        || qFromBigEndian<quint32>(bytes.data() + headerEnd) != bytes.size() - framing)
        return std::nullopt;
    return bytes.sliced(headerEnd + 8, bytes.size() - framing);
}

/// May read one byte past the line.
void unpack(const uchar* __restrict bytes, size_t channels, QRgb* __restrict pixels, size_t count)
{
    const QRgb mask = channels == 4 ? ~0U : RGB_MASK;
    for (size_t index = 0; index < count; ++index, bytes += channels) {
        quint32 rgba = 0;
        std::memcpy(&rgba, bytes, 4);
        rgba = qFromBigEndian(rgba);
        pixels[index] = (rgba >> 8 | rgba << 24) & mask;
    }
}

void addAbove(uchar* __restrict row, const uchar* __restrict above, size_t size)
{
    for (size_t index = 0; index < size; ++index)
        row[index] += above[index];
}

void addLeft(QRgb* row, size_t count, QRgb start)
{
    auto sum = std::bit_cast<Pixel>(start);
    for (size_t index = 0; index < count; ++index) {
        sum += std::bit_cast<Pixel>(row[index]);
        row[index] = std::bit_cast<QRgb>(sum);
    }
}

/// False for a filter that our encoder does not use.
bool restoreRow(const uchar* line, size_t size, QRgb* row, const QRgb* above, size_t width, bool opaque)
{
    const bool isUp = line[0] == png::up && above;
    if (isUp && line[1] == 0 && std::memcmp(line + 1, line + 2, size - 2) == 0) {
        std::memcpy(row, above, width * 4);
        return true;
    }
    unpack(line + 1, opaque ? 3 : 4, row, width);
    if (isUp)
        addAbove(reinterpret_cast<uchar*>(row), reinterpret_cast<const uchar*>(above), width * 4);
    else
        addLeft(row, width, opaque ? qRgb(0, 0, 0) : 0);
    return isUp || line[0] == png::sub;
}

/// Where the rows go as they are restored: into the picture, or added up into a picture `reduction` times smaller,
/// whose every pixel is the mean of the square of pixels it stands for.
class RowSink {
public:
    RowSink(QImage& pixels, int reduction) : m_pixels(pixels), m_reduction(reduction)
    {
        if (reduction > 1)
            m_rows.resize(2 * size_t(pixels.width()) * size_t(reduction));
        // Halving needs no sums: it goes from two rows straight to one.
        if (reduction > 2)
            m_sums.resize(4 * size_t(pixels.width()) * size_t(reduction));
    }

    QRgb* row(int y) { return m_reduction > 1 ? &m_rows[size_t(y % 2) * m_rows.size() / 2] : line(y); }
    const QRgb* above(int y) { return y == 0 ? nullptr : row(y - 1); }

    void restored(int y)
    {
        if (m_reduction == 1)
            return;
        if (m_reduction == 2) {
            if (y % 2 == 1)
                halve(reinterpret_cast<const uchar*>(row(y - 1)), reinterpret_cast<const uchar*>(row(y)),
                      reinterpret_cast<uchar*>(line(y / 2)), size_t(m_pixels.width()));
            return;
        }
        // The rows are added up channel by channel, which vectorises; then the pixels of each row, once a square
        // of rows is in.
        const auto* channels = reinterpret_cast<const uchar*>(row(y));
        quint16* __restrict sums = m_sums.data();
        for (size_t index = 0; index < m_sums.size(); ++index)
            sums[index] += channels[index];
        if ((y + 1) % m_reduction != 0)
            return;
        if (m_reduction == 4)
            addAcross<4>(line(y / 4));
        else
            addAcross<8>(line(y / 8));
        std::ranges::fill(m_sums, 0);
    }

private:
    using Sum = quint16 __attribute__((vector_size(8)));

    QRgb* line(int y) { return reinterpret_cast<QRgb*>(m_pixels.scanLine(y)); }

    /// The usual reduction, from two rows straight to one.
    static void halve(const uchar* __restrict first, const uchar* __restrict second, uchar* __restrict out,
                      size_t width)
    {
        for (size_t x = 0; x < width; ++x)
            for (size_t channel = 0; channel < 4; ++channel) {
                const size_t left = 8 * x + channel, right = left + 4;
                out[4 * x + channel] = uchar((first[left] + first[right] + second[left] + second[right] + 2) >> 2);
            }
    }

    template <int reduction> void addAcross(QRgb* out) const
    {
        // Powers of two: the shift rounds to the nearest.
        constexpr int shift = 2 * std::countr_zero(unsigned(reduction));
        const quint16* sums = m_sums.data();
        for (int x = 0; x < m_pixels.width(); ++x) {
            Sum total = Sum{} + quint16(1 << (shift - 1));
            for (int next = 0; next < reduction; ++next, sums += 4) {
                Sum pixel;
                std::memcpy(&pixel, sums, sizeof pixel);
                total += pixel;
            }
            out[x] = std::bit_cast<QRgb>(__builtin_convertvector(total >> shift, Pixel));
        }
    }

    QImage& m_pixels;
    int m_reduction;
    std::vector<QRgb> m_rows;
    std::vector<quint16> m_sums;
};

} // namespace

std::optional<QSize> pngSize(QByteArrayView bytes)
{
    if (bytes.size() < 24 || !bytes.startsWith(png::signature) || !bytes.sliced(12).startsWith("IHDR"))
        return std::nullopt;
    return QSize(qFromBigEndian<qint32>(bytes.data() + 16), qFromBigEndian<qint32>(bytes.data() + 20));
}

std::optional<QImage> decodePlainPNG(QByteArrayView bytes, int reduction)
{
    const auto size = pngSize(bytes);
    const auto data = soleData(bytes);
    if (!size || !data)
        return std::nullopt;
    const char depth = bytes[24], colorType = bytes[25], interlacing = bytes[28];
    if (depth != 8 || (colorType != png::rgb && colorType != png::rgba) || interlacing != 0)
        return std::nullopt;
    if (qint64(size->width()) * size->height() > Image::pixelLimit)
        return QImage();
    const bool opaque = colorType == png::rgb;
    if (!opaque || !std::has_single_bit(unsigned(reduction)) || reduction > 8 || size->width() % reduction != 0
        || size->height() % reduction != 0)
        reduction = 1;
    QImage pixels = allocateBitmap(*size / reduction, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (pixels.isNull())
        return pixels;
    RowSink rows(pixels, reduction);

    const auto stream = std::make_unique<inflate_state>();
    isal_inflate_init(stream.get());
    stream->crc_flag = ISAL_ZLIB;
    stream->next_in = reinterpret_cast<uchar*>(const_cast<char*>(data->data()));
    stream->avail_in = quint32(data->size());

    const size_t lineSize = 1 + size_t(size->width()) * (colorType == png::rgba ? 4 : 3);
    const int band = int(std::max<size_t>(1, (512 << 10) / lineSize));
    std::vector<uchar> lines(size_t(band) * lineSize + 1);
    for (int top = 0; top < size->height(); top += band) {
        const int count = std::min(band, size->height() - top);
        // A spare byte at the end lets the stream reach its checksum.
        const quint32 spare = top + count == size->height();
        stream->next_out = lines.data();
        stream->avail_out = quint32(size_t(count) * lineSize) + spare;
        if (isal_inflate(stream.get()) != ISAL_DECOMP_OK || stream->avail_out > spare)
            return QImage();
        for (int y = top; y < top + count; ++y) {
            if (!restoreRow(&lines[size_t(y - top) * lineSize], lineSize, rows.row(y), rows.above(y),
                            size_t(size->width()), opaque))
                return std::nullopt;
            rows.restored(y);
        }
    }
    return stream->block_state == ISAL_BLOCK_FINISH ? std::optional(std::move(pixels)) : std::nullopt;
}

} // namespace lumagrid
