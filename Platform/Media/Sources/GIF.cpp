/*
 * Builds the parts of a GIF as separate byte arrays that can be joined in a row. Giflib writes the
 * header and each frame's control extension into memory, while the image descriptor, palette and
 * LZW data are written by hand. A frame is first reduced to at most 256 colours, then its indices
 * are compressed and cut into blocks. Giflib's failures and unusable sizes become exceptions.
 */
#include "GIF.h"

#include "IndexedImage.h"
#include "Owned.h"

#include <Storage/Error.h>

#include <algorithm>
#include <gif_lib.h>
#include <vector>

namespace lumagrid::gif {

namespace {

void require(bool success)
{
    if (!success)
        throw Error("GIF encoding failed.");
}

void requireFits(QSize size)
{
    // GIF stores each side in 16 bits. Refusing empty sizes also guarantees the first pixel that
    // compression starts from.
    require(!size.isEmpty() && size.width() <= 0xffff && size.height() <= 0xffff);
}

void close(GifFileType* file)
{
    EGifCloseFile(file, nullptr);
}

/// The bytes that `put` makes giflib write.
QByteArray piece(const std::function<void(GifFileType*)>& put)
{
    const auto collect = [](GifFileType* file, const GifByteType* bytes, int count) {
        static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), count);
        return count;
    };
    QByteArray bytes;
    Owned<GifFileType, close> file(EGifOpen(&bytes, collect, nullptr));
    if (!file)
        throw Error("Cannot create GIF.");
    put(file.get());
    // Closing makes giflib write the trailer, so the file must be closed before that byte is cut
    // off.
    file.reset();
    bytes.chop(trailer.size());
    return bytes;
}

/// The image's indices in GIF's variant of LZW, the very codes that giflib writes: its crowded table of them took a
/// fifth of an animation's time, and a frame now takes a sixth less.
QByteArray compressed(const QImage& indexed)
{
    constexpr unsigned clear = 256, end = 257, first = 258, most = 4095;
    constexpr unsigned slotBits = 14, empty = ~0u;
    // The table gains at most 3837 codes between restarts, under a quarter of its 16,384 slots, so
    // probing always reaches an empty one.
    std::vector<quint32> keys(1 << slotBits);
    std::vector<quint16> codes(1 << slotBits);
    unsigned next = first, width = 9;

    QByteArray bytes;
    quint64 bits = 0;
    unsigned count = 0;
    const auto put = [&](unsigned code) {
        bits |= quint64(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8)
            bytes += char(bits & 0xff);
        // The width grows after the code is written, because a decoder's table runs one entry
        // behind. With next at 512 this code still takes nine bits and the following ones take
        // ten.
        if (next >= 1u << width && width < 12)
            ++width;
    };
    const auto restart = [&] {
        std::ranges::fill(keys, empty);
        next = first;
        width = 9;
    };

    restart();
    put(clear);
    unsigned current = indexed.constScanLine(0)[0];
    bool started = false;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        // The very first pixel is already in `current`, so only the first row starts at 1.
        // Sequences run on across row ends.
        for (int x = started ? 0 : 1; x < indexed.width(); ++x) {
            // A key is the code of the sequence so far and the next pixel, 20 bits at most, so it
            // cannot equal the empty mark. Three pixels of index 7 give the codes 256, 7, 258,
            // 257: the pair becomes 258 and is used at once.
            const quint32 key = current << 8 | row[x];
            quint32 slot = key * 2654435761u >> (32 - slotBits);
            while (keys[slot] != empty && keys[slot] != key)
                slot = (slot + 1) & ((1 << slotBits) - 1);
            if (keys[slot] == key) {
                current = codes[slot];
                continue;
            }
            put(current);
            if (next >= most) {
                // The clear code must go out at the old width, so the restart, which returns to
                // nine bits, comes after it.
                put(clear);
                restart();
            } else {
                keys[slot] = key;
                codes[slot] = quint16(next++);
            }
            current = row[x];
        }
        started = true;
    }
    put(current);
    put(end);
    // The last bits are padded with zeros to a whole byte.
    if (count > 0)
        bytes += char(bits & 0xff);
    return bytes;
}

/// Data in blocks of at most 255 bytes, each after its length, and an empty one at the end.
void appendBlocks(QByteArray& bytes, const QByteArray& data)
{
    for (qsizetype start = 0; start < data.size(); start += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - start);
        bytes += char(length);
        bytes += QByteArrayView(data).sliced(start, length);
    }
    // For 600 bytes the blocks hold 255, 255 and 90, and this zero length ends them.
    bytes += char(0);
}

} // namespace

QByteArray header(QSize screen)
{
    requireFits(screen);
    return piece([&](GifFileType* file) {
        static constexpr GifByteType loopForEver[]{1, 0, 0};
        // The version must be set first, because giflib writes it along with the screen
        // descriptor.
        EGifSetGifVersion(file, true);
        require(EGifPutScreenDesc(file, screen.width(), screen.height(), 8, 0, nullptr)
                && EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE)
                && EGifPutExtensionBlock(file, 11, "NETSCAPE2.0") && EGifPutExtensionBlock(file, 3, loopForEver)
                && EGifPutExtensionTrailer(file));
    });
}

QByteArray frame(const QImage& image, double seconds)
{
    requireFits(image.size());
    QImage indexed = indexedImage(image);
    require(!indexed.isNull());

    // Cleared afterwards, or it would show around a smaller frame that follows.
    const GraphicsControlBlock control{DISPOSE_BACKGROUND, false, qRound(seconds * 100), NO_TRANSPARENT_COLOR};
    GifByteType packed[4];
    EGifGCBToExtension(&control, packed);
    QByteArray bytes = piece(
        [&](GifFileType* file) { require(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, sizeof packed, packed)); });

    // The descriptor of an image at the top left with a table of 256 colours of its own.
    bytes += char(0x2c);
    // Numbers go low byte first: 300 is written as 0x2c, 0x01.
    for (const int number : {0, 0, indexed.width(), indexed.height()})
        bytes.append(char(number & 0xff)).append(char(number >> 8));
    bytes += char(0x87);
    QList<QRgb> colors = indexed.colorTable();
    // A reader expects the full 768 bytes of colours, so a shorter palette is padded.
    colors.resize(256);
    for (const QRgb color : std::as_const(colors))
        bytes.append(char(qRed(color))).append(char(qGreen(color))).append(char(qBlue(color)));
    // The LZW data starts from eight-bit indices, which is why its clear code is 256 and its first
    // codes take nine bits.
    bytes += char(8);
    appendBlocks(bytes, compressed(indexed));
    return bytes;
}

} // namespace lumagrid::gif
