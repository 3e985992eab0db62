/*
 * Resizes pictures either at once, as a QImage, or lazily, as an Image whose closure calls the
 * first form when pixels are asked for. Whole-number enlargements copy each pixel into a square,
 * and other changes of size go through Qt's smooth scaling. The lazy form has the source read
 * itself smaller first where it can.
 */
#include "Scaling.h"

#include "Bitmap.h"

#include <cstring>

namespace lumagrid {

namespace {

[[gnu::always_inline]] inline void repeatEach(const QRgb* __restrict from, int count, QRgb* __restrict to, int factor)
{
    for (qsizetype x = 0; x < count; ++x)
        for (int copy = 0; copy < factor; ++copy)
            to[x * factor + copy] = from[x];
}

QImage repeated(const QImage& pixels, int factor)
{
    QImage result = allocateBitmap(pixels.size() * factor, pixels.format());
    for (int y = 0; !result.isNull() && y < pixels.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y * factor));
        // Spelt out, the usual factor gets a vectorised loop.
        if (factor == 2)
            repeatEach(from, pixels.width(), to, 2);
        else
            repeatEach(from, pixels.width(), to, factor);
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(result.scanLine(y * factor + copy), to, size_t(result.width()) * 4);
    }
    return result;
}

} // namespace

QImage scaled(const QImage& pixels, QSize size)
{
    if (pixels.isNull() || pixels.size() == size)
        return pixels;
    const int factor = size.width() / pixels.width();
    // The width alone gives the factor, rounded down, so the product is checked too: 5 x 3 to 10 x
    // 7 gives 2, but 10 x 6 is not the size asked for.
    if (factor > 1 && pixels.size() * factor == size)
        return repeated(plainBitmap(pixels), factor);
    return pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Image scaled(const Image& image, QSize size)
{
    if (image.size() == size)
        return image;
    const int reduction = Image::reductionTo(image.size(), size);
    // When the reduced source already has the target size, no second picture is made and none is
    // counted.
    const qint64 result = image.size() / reduction == size ? 0 : qint64(size.width()) * size.height() * 4;
    return Image(
        size, [image, size, reduction] { return scaled(image.pixels(reduction), size); },
        image.workingBytes(reduction) + result);
}

QSize fittedSize(QSize size, QSize bounds)
{
    return size.scaled(size.boundedTo(bounds), Qt::KeepAspectRatio).expandedTo({1, 1});
}

} // namespace lumagrid
