/*
 * Blurs a region of a picture with three box averages in a row, which come close to a Gaussian. It
 * cuts out the region with enough margin for all three boxes, blurs down the columns, turns the
 * result by 90 degrees to blur the other direction with the same code, and turns it back. Null
 * images pass through as null.
 */
#include "Blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lumagrid {

namespace {

using Reaches = std::array<int, 3>;

/// How far each of three boxes reaches to either side, so that together they have the deviation `radius`.
Reaches boxReaches(double radius)
{
    // The variance of a box of 2 * reach + 1 equal weights; variances add up over successive
    // boxes.
    const auto variance = [](int reach) { return reach * (reach + 1) / 3.0; };
    const double wanted = radius * radius;
    // The largest reach whose three boxes stay within the wanted variance; some are then widened
    // by one. For radius 3 the wanted variance is 9 and lower is 2; (9 - 6) / 2 = 1.5 rounds to 2,
    // giving reaches 3, 3, 2 and a variance of 4 + 4 + 2 = 10.
    const int lower = int((std::sqrt(4 * wanted + 1) - 1) / 2);
    const double wider = std::round((wanted - 3 * variance(lower)) / (variance(lower + 1) - variance(lower)));
    return {lower + (wider > 0), lower + (wider > 1), lower + (wider > 2)};
}

/// Averages each row with its neighbours. A whole row at a time, which vectorises.
void blurColumns(const QImage& source, QImage& result, int reach)
{
    const size_t size = size_t(source.width()) * 4;
    // Rows beyond the edge repeat the edge row, so each window has the same number of rows.
    const auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, source.height() - 1)); };
    std::vector<int> window(size);
    int* __restrict sums = window.data();
    for (int y = -reach; y <= reach; ++y) {
        const uchar* __restrict entering = row(y);
        for (size_t index = 0; index < size; ++index)
            sums[index] += entering[index];
    }

    const float share = 1.0F / float(2 * reach + 1);
    for (int y = 0; y < source.height(); ++y) {
        uchar* __restrict output = result.scanLine(y);
        const uchar* entering = row(y + reach + 1);
        const uchar* leaving = row(y - reach);
        for (size_t index = 0; index < size; ++index) {
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and this form vectorises.
            output[index] = uchar(int(float(sums[index]) * share + 0.5F));
            // Slides the window down a row. With reach 1, row 0 averages rows -1 to 1; then row 2
            // enters and row -1 leaves.
            sums[index] += entering[index] - leaving[index];
        }
    }
}

QImage blurredColumns(QImage pixels, const Reaches& reaches)
{
    QImage spare(pixels.size(), pixels.format());
    if (spare.isNull())
        return {};
    for (const int reach : reaches) {
        blurColumns(pixels, spare, reach);
        pixels.swap(spare);
    }
    return pixels;
}

} // namespace

QImage blurred(const QImage& pixels, const QRect& region, double radius)
{
    const QRect wanted = region & pixels.rect();
    if (wanted.isEmpty())
        return {};
    // The cap limits a window to 2001 rows, whose sums of at most 510,255 a float holds exactly.
    // Zero, negative and NaN radii give reaches of 0, which change nothing.
    const Reaches reaches = boxReaches(radius > 0 ? std::min(radius, 1000.0) : 0);
    const int margin = reaches[0] + reaches[1] + reaches[2];
    const QRect needed = wanted.adjusted(-margin, -margin, margin, margin) & pixels.rect();

    QImage part = pixels.copy(needed);
    // Premultiplied, so that the colour of transparent pixels does not bleed into their
    // neighbours.
    part.convertTo(part.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Drops the spare rows but keeps the full width, as the second pass still needs the side
    // margins.
    part = blurredColumns(std::move(part), reaches).copy(0, wanted.y() - needed.y(), needed.width(), wanted.height());
    part = blurredColumns(part.transformed(QTransform().rotate(90)), reaches);
    return part.copy(0, wanted.x() - needed.x(), wanted.height(), wanted.width()).transformed(QTransform().rotate(-90));
}

} // namespace lumagrid
