#include "GIF.h"

#include "IndexedImage.h"
#include "Owned.h"

#include <Storage/Error.h>

#include <array>
#include <gif_lib.h>

namespace lumagrid::gif {

namespace {

void require(bool success)
{
    if (!success)
        throw Error("GIF encoding failed.");
}

void requireFits(QSize size)
{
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
    file.reset();
    bytes.chop(trailer.size());
    return bytes;
}

} // namespace

QByteArray header(QSize screen)
{
    requireFits(screen);
    return piece([&](GifFileType* file) {
        static constexpr GifByteType loopForEver[]{1, 0, 0};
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
    std::array<GifColorType, 256> colors{};
    std::ranges::transform(indexed.colorTable(), colors.begin(), [](QRgb color) {
        return GifColorType{GifByteType(qRed(color)), GifByteType(qGreen(color)), GifByteType(qBlue(color))};
    });
    const ColorMapObject palette{int(colors.size()), 8, false, colors.data()};

    // Cleared afterwards, or it would show around a smaller frame that follows.
    const GraphicsControlBlock control{DISPOSE_BACKGROUND, false, qRound(seconds * 100), NO_TRANSPARENT_COLOR};
    GifByteType packed[4];
    EGifGCBToExtension(&control, packed);

    return piece([&](GifFileType* file) {
        require(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, sizeof packed, packed)
                && EGifPutImageDesc(file, 0, 0, indexed.width(), indexed.height(), false, &palette));
        for (int y = 0; y < indexed.height(); ++y)
            require(EGifPutLine(file, indexed.scanLine(y), indexed.width()));
    });
}

} // namespace lumagrid::gif
