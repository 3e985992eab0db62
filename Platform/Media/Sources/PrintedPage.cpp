#include "PrintedPage.h"

#include <array>
#include <cmath>
#include <numeric>
#include <span>

namespace lumagrid {

namespace {

const QRgb* rowOf(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

/// The usual length of the greys' short upright edges, which is near the height of their small letters; 0 without any.
int stemHeight(const QImage& grey)
{
    constexpr int shortest = 5, longest = 48, contrast = 48;
    std::array<qint64, longest + 1> pixelsByLength{};
    std::vector<int> lengths(size_t(grey.width()));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 2; x < grey.width(); x += 2) {
            int& length = lengths[size_t(x)];
            if (std::abs(row[x] - row[x - 2]) > contrast)
                ++length;
            else if (const int ended = std::exchange(length, 0); ended >= shortest && ended <= longest)
                pixelsByLength[size_t(ended)] += ended;
        }
    }
    std::partial_sum(pixelsByLength.begin(), pixelsByLength.end(), pixelsByLength.begin());
    return int(std::ranges::lower_bound(pixelsByLength, pixelsByLength.back() / 2) - pixelsByLength.begin());
}

/// The most that a screenshot of `size` may be enlarged: twice, and to no more pixels than a 4K screen has unless it
/// has more itself, which keeps what reading it holds in step with its own size.
double largestScale(QSizeF size)
{
    constexpr double longestSide = 32000, mostPixels = 3840 * 2160;
    return std::min({2.0, longestSide / std::max(size.width(), size.height()),
                     std::max(std::sqrt(mostPixels / (size.width() * size.height())), 1.0)});
}

/// An image does not say how many of its pixels make a point, so its own letters decide. Small letters are enlarged
/// to 12 pixels, which undoes the blur of their few pixels; large ones stay sharp when shrunk, and read as well at 10.
/// Without letters to go by, three quarters keeps any small ones readable.
QSize readingSize(const QImage& grey)
{
    constexpr double enlargedStem = 12, shrunkStem = 10, leastScale = 0.5, unknownScale = 0.75;
    const QSizeF size = grey.size();
    const int stem = stemHeight(grey);
    double wanted = unknownScale;
    if (stem >= shrunkStem)
        wanted = std::max(shrunkStem / stem, leastScale);
    else if (stem > 0)
        wanted = enlargedStem / stem;
    return (size * std::min(wanted, largestScale(size))).toSize().expandedTo({1, 1});
}

QImage greys(QImage image)
{
    // Both have the same pixels, and the alpha of a screenshot is no part of what it shows.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    QImage grey(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        std::transform(rowOf(image, y), rowOf(image, y) + image.width(), grey.scanLine(y),
                       [](QRgb pixel) { return uchar(qGray(pixel)); });
    return grey;
}

/// Where a pixel of a resampled line takes its grey from: the pixels of the original line from `first` on, each with
/// its share.
struct Taps {
    int first;
    std::vector<float> shares;
};

/// A tent as wide as a pixel of the longer line, so that shrinking averages what it drops and enlarging blends the
/// two nearest pixels.
std::vector<Taps> tapsAlong(int from, int to)
{
    const double step = double(from) / to, reach = std::max(step, 1.0);
    std::vector<Taps> taps(static_cast<size_t>(to));
    for (int index = 0; index < to; ++index) {
        const double centre = (index + 0.5) * step - 0.5;
        Taps& tap = taps[size_t(index)];
        tap.first = std::max(int(std::ceil(centre - reach)), 0);
        float total = 0;
        for (int source = tap.first; source <= std::min(int(std::floor(centre + reach)), from - 1); ++source)
            total += tap.shares.emplace_back(float(1 - std::abs(source - centre) / reach));
        for (float& share : tap.shares)
            share /= total;
    }
    return taps;
}

/// The greys at `size`, without the steps of repeated or dropped pixels. Qt would make a copy in colour.
QImage resampled(const QImage& grey, QSize size)
{
    if (size == grey.size())
        return grey;
    const std::vector<Taps> across = tapsAlong(grey.width(), size.width());
    const std::vector<Taps> down = tapsAlong(grey.height(), size.height());
    QImage result(size, QImage::Format_Grayscale8);
    std::vector<float> row(size_t(grey.width()));
    for (int y = 0; y < size.height(); ++y) {
        const Taps& rows = down[size_t(y)];
        std::ranges::fill(row, 0.0f);
        for (size_t k = 0; k < rows.shares.size(); ++k) {
            const uchar* source = grey.constScanLine(rows.first + int(k));
            for (size_t x = 0; x < row.size(); ++x)
                row[x] += rows.shares[k] * source[x];
        }
        uchar* target = result.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const Taps& columns = across[size_t(x)];
            float sum = 0.5f;
            for (size_t k = 0; k < columns.shares.size(); ++k)
                sum += columns.shares[k] * row[size_t(columns.first) + k];
            target[x] = uchar(std::min(sum, 255.0f));
        }
    }
    return result;
}

/// The median of a set of greys that changes a little at a time.
class SlidingMedian {
public:
    SlidingMedian(uchar grey, int count) : m_half(count / 2), m_median(grey) { m_counts[grey] = count; }

    void exchange(uchar leaving, uchar entering)
    {
        if (leaving == entering)
            return;
        --m_counts[leaving];
        ++m_counts[entering];
        m_below += int(entering < m_median) - int(leaving < m_median);
    }

    int value()
    {
        while (m_below > m_half)
            m_below -= m_counts[--m_median];
        while (m_below + m_counts[m_median] <= m_half)
            m_below += m_counts[m_median++];
        return m_median;
    }

private:
    std::array<int, 256> m_counts{};
    int m_half;
    int m_below = 0;
    uchar m_median;
};

/// For each column, the median of the rows' greys within `radius` columns of it.
std::vector<uchar> mediansAlong(std::span<const uchar* const> rows, int width, int radius)
{
    const int last = width - 1;
    SlidingMedian window(0, int(rows.size()) * (2 * radius + 1));
    for (const uchar* row : rows)
        for (int x = -radius; x <= radius; ++x)
            window.exchange(0, row[std::clamp(x, 0, last)]);
    std::vector<uchar> medians(size_t(width), 0);
    for (int x = 0; x <= last; ++x) {
        medians[size_t(x)] = uchar(window.value());
        const int leaving = std::max(x - radius, 0), entering = std::min(x + radius + 1, last);
        for (const uchar* row : rows)
            window.exchange(row[leaving], row[entering]);
    }
    return medians;
}

/// Ink is whatever differs from the median grey around it.
QImage inkOnWhite(const QImage& grey)
{
    // Every fourth row of the neighbourhood tells its median well enough.
    constexpr int radius = 16, rowStep = 4, rowCount = 2 * radius / rowStep + 1, narrowestGround = 20;
    QImage page(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        std::array<const uchar*, rowCount> rows;
        for (int rowY = y - radius; const uchar*& row : rows) {
            row = grey.constScanLine(std::clamp(rowY, 0, grey.height() - 1));
            rowY += rowStep;
        }
        const std::vector<uchar> near = mediansAlong(rows, grey.width(), radius);
        const std::vector<uchar> evened = mediansAlong(std::array{near.data()}, grey.width(), narrowestGround);
        const std::vector<uchar> outer = mediansAlong(std::array{rows.front(), rows.back()}, grey.width(), radius);
        const uchar* source = grey.constScanLine(y);
        uchar* target = page.scanLine(y);
        for (size_t x = 0; x < near.size(); ++x) {
            // In a bold heading the ink outweighs the ground here and there, over less than any button's width.
            const bool isPatch = std::abs(evened[x] - outer[x]) < std::abs(near[x] - outer[x]);
            target[x] = uchar(std::max(255 - std::abs(source[x] - (isPatch ? evened : near)[x]) * 13 / 10, 0));
        }
    }
    return page;
}

} // namespace

QImage printedPage(QImage screenshot)
{
    // The screenshot goes as soon as its greys are made, and they once they are at the reading size.
    QImage grey = greys(std::exchange(screenshot, {}));
    grey = resampled(grey, readingSize(grey));
    return inkOnWhite(grey);
}

qint64 printedPixelsAtMost(QSize size)
{
    const QSize largest = (QSizeF(size) * largestScale(size)).toSize();
    return std::max(qint64(largest.width()) * largest.height(), qint64(size.width()) * size.height());
}

} // namespace lumagrid
