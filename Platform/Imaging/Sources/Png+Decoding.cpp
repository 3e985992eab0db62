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
bool restoreRow(const uchar* line, size_t size, QImage& pixels, int y)
{
    const size_t width = size_t(pixels.width());
    const bool opaque = !pixels.hasAlphaChannel();
    uchar* row = pixels.scanLine(y);
    const bool isUp = line[0] == png::up && y > 0;
    if (isUp && line[1] == 0 && std::memcmp(line + 1, line + 2, size - 2) == 0) {
        std::memcpy(row, pixels.constScanLine(y - 1), width * 4);
        return true;
    }
    unpack(line + 1, opaque ? 3 : 4, reinterpret_cast<QRgb*>(row), width);
    if (isUp)
        addAbove(row, pixels.constScanLine(y - 1), width * 4);
    else
        addLeft(reinterpret_cast<QRgb*>(row), width, opaque ? qRgb(0, 0, 0) : 0);
    return isUp || line[0] == png::sub;
}

} // namespace

std::optional<QSize> pngSize(QByteArrayView bytes)
{
    if (bytes.size() < 24 || !bytes.startsWith(png::signature) || !bytes.sliced(12).startsWith("IHDR"))
        return std::nullopt;
    return QSize(qFromBigEndian<qint32>(bytes.data() + 16), qFromBigEndian<qint32>(bytes.data() + 20));
}

std::optional<QImage> decodePlainPNG(QByteArrayView bytes)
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
    QImage pixels = allocateBitmap(*size, colorType == png::rgba ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull())
        return pixels;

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
        for (int index = 0; index < count; ++index)
            if (!restoreRow(&lines[size_t(index) * lineSize], lineSize, pixels, top + index))
                return std::nullopt;
    }
    return stream->block_state == ISAL_BLOCK_FINISH ? std::optional(std::move(pixels)) : std::nullopt;
}

} // namespace lumagrid
