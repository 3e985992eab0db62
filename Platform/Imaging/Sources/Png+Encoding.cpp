#include "Png.h"

#include "Bitmap.h"
#include "PngFormat.h"

#include <QtEndian>

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <vector>

namespace lumagrid {

namespace {

bool isOpaque(const QImage& pixels)
{
    for (int y = 0; pixels.hasAlphaChannel() && y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        QRgb common = ~0U;
        for (int x = 0, width = pixels.width(); x < width; ++x)
            common &= row[x];
        if (qAlpha(common) != 255)
            return false;
    }
    return true;
}

/// Turns the rows of a bitmap into filtered scan lines, from the top down.
class RowFilter {
public:
    explicit RowFilter(const QImage& pixels)
        : m_pixels(pixels), m_channels(isOpaque(pixels) ? 3 : 4), m_differences(size_t(pixels.width()) * 4)
    {}

    bool hasAlpha() const { return m_channels == 4; }
    size_t lineSize() const { return 1 + size_t(m_pixels.width()) * m_channels; }
    int lineCount() const { return m_pixels.height(); }

    /// Whether the lines fit into the bitmap that they are made of: each line, and the byte past it, ends before the
    /// row after its own, so that every row is still whole when its turn comes.
    bool fitsInPlace() const { return lineSize() < size_t(m_pixels.bytesPerLine()); }
    /// For lines written into the bitmap, which cover the rows above the one being filtered.
    void keepRowAbove() { m_above.resize(m_differences.size()); }

    /// May write one byte past the line.
    void write(int y, uchar* line)
    {
        const size_t size = m_differences.size();
        const uchar* row = m_pixels.constScanLine(y);
        const uchar* above = y == 0 ? nullptr : m_above.empty() ? m_pixels.constScanLine(y - 1) : m_above.data();
        // Every other row of an enlarged screenshot.
        if (above && std::memcmp(row, above, size) == 0) {
            std::memset(line, 0, lineSize());
            line[0] = png::up;
            return;
        }
        uchar type = png::sub;
        if (above && changes(row, above, size) < changes(row + 4, row, size - 4)) {
            type = png::up;
            subtract(m_differences.data(), row, above, size);
        } else {
            std::memcpy(m_differences.data(), row, 4);
            subtract(m_differences.data() + 4, row + 4, row, size - 4);
        }
        // Written in place, the line may cover the row it was made of.
        if (!m_above.empty())
            std::memcpy(m_above.data(), row, size);
        line[0] = type;
        pack(reinterpret_cast<const QRgb*>(m_differences.data()), size / 4, line + 1, m_channels);
    }

private:
    static unsigned changes(const uchar* first, const uchar* second, size_t size)
    {
        const auto* a = reinterpret_cast<const QRgb*>(first);
        const auto* b = reinterpret_cast<const QRgb*>(second);
        unsigned count = 0;
        for (size_t index = 0; index < size / 4; ++index)
            count += a[index] != b[index];
        return count;
    }

    static void subtract(uchar* __restrict result, const uchar* row, const uchar* prediction, size_t size)
    {
        for (size_t index = 0; index < size; ++index)
            result[index] = uchar(row[index] - prediction[index]);
    }

    static void pack(const QRgb* __restrict pixels, size_t count, uchar* __restrict bytes, size_t channels)
    {
        for (size_t index = 0; index < count; ++index, bytes += channels) {
            const quint32 rgba = qToBigEndian(pixels[index] << 8 | pixels[index] >> 24);
            std::memcpy(bytes, &rgba, 4);
        }
    }

    const QImage& m_pixels;
    size_t m_channels;
    std::vector<uchar> m_differences;
    std::vector<uchar> m_above;
};

/// A band of lines at a time, so that they never leave the processor's cache. False when compression fails.
bool compressFast(RowFilter& filter, QByteArray& file)
{
    const int band = int(std::max<size_t>(1, (256 << 10) / filter.lineSize()));
    std::vector<uchar> lines(size_t(band) * filter.lineSize() + 1);
    std::vector<uchar> scratch(ISAL_DEF_LVL1_DEFAULT);
    std::vector<uchar> output(256 << 10);
    const auto stream = std::make_unique<isal_zstream>();
    isal_deflate_init(stream.get());
    stream->level = 1;
    stream->level_buf = scratch.data();
    stream->level_buf_size = quint32(scratch.size());
    stream->gzip_flag = IGZIP_ZLIB;

    for (int top = 0; top < filter.lineCount(); top += band) {
        const int count = std::min(band, filter.lineCount() - top);
        for (int index = 0; index < count; ++index)
            filter.write(top + index, &lines[size_t(index) * filter.lineSize()]);
        stream->next_in = lines.data();
        stream->avail_in = quint32(size_t(count) * filter.lineSize());
        stream->end_of_stream = top + count == filter.lineCount();
        do {
            stream->next_out = output.data();
            stream->avail_out = quint32(output.size());
            if (isal_deflate(stream.get()) != COMP_OK)
                return false;
            file.append(QByteArrayView(output.data(), stream->next_out));
        } while (stream->end_of_stream ? stream->internal_state.state != ZSTATE_END : stream->avail_in > 0);
    }
    return true;
}

/// The whole picture at once, as libdeflate has no streams: into the bitmap itself when nothing else sees it.
bool compressCompact(RowFilter& filter, QImage& bitmap, QByteArray& file)
{
    const size_t size = size_t(filter.lineCount()) * filter.lineSize();
    std::unique_ptr<uchar[]> copy;
    uchar* lines = nullptr;
    if (bitmap.isDetached() && filter.fitsInPlace()) {
        filter.keepRowAbove();
        lines = bitmap.bits();
    } else {
        copy = std::make_unique_for_overwrite<uchar[]>(size + 1);
        lines = copy.get();
    }
    for (int y = 0; y < filter.lineCount(); ++y)
        filter.write(y, &lines[size_t(y) * filter.lineSize()]);

    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(3), libdeflate_free_compressor);
    if (!compressor)
        return false;
    const qsizetype start = file.size();
    // Only the pages written of the room that the worst case needs are ever taken.
    file.resize(start + qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size)));
    const size_t written =
        libdeflate_zlib_compress(compressor.get(), lines, size, file.data() + start, size_t(file.size() - start));
    file.resize(start + qsizetype(written));
    return written > 0;
}

QByteArray bigEndian(quint32 number)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(number, bytes.data());
    return bytes;
}

/// Where the chunk begins, for `endChunk` once its data follows.
qsizetype beginChunk(QByteArray& file, const char* type)
{
    const qsizetype start = file.size();
    file += bigEndian(0);
    file += type;
    return start;
}

void endChunk(QByteArray& file, qsizetype start)
{
    const size_t checked = size_t(file.size() - start) - 4;
    qToBigEndian(quint32(checked - 4), file.data() + start);
    file += bigEndian(libdeflate_crc32(0, file.constData() + start + 4, checked));
}

void appendChunk(QByteArray& file, const char* type, const QByteArray& data)
{
    const qsizetype start = beginChunk(file, type);
    file += data;
    endChunk(file, start);
}

} // namespace

QByteArray encodePNG(QImage pixels, PngEffort effort)
{
    QImage bitmap = plainBitmap(std::move(pixels));
    if (bitmap.isNull())
        return {};
    RowFilter filter(bitmap);

    const char form[] = {8, char(filter.hasAlpha() ? png::rgba : png::rgb), 0, 0, 0};
    QByteArray file = png::signature.toByteArray();
    appendChunk(file, "IHDR",
                bigEndian(quint32(bitmap.width())) + bigEndian(quint32(bitmap.height())) + QByteArray(form, 5));
    // Compressed straight into the file, or a photograph, which compresses little, would be held twice.
    const qsizetype data = beginChunk(file, "IDAT");
    if (!(effort == PngEffort::fast ? compressFast(filter, file) : compressCompact(filter, bitmap, file)))
        return {};
    endChunk(file, data);
    appendChunk(file, "IEND", {});
    return file;
}

} // namespace lumagrid
