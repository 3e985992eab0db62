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

/// The usual length of the image's short upright edges, which is near the height of its small letters; 0 without any.
int stemHeight(const QImage& image)
{
    constexpr int shortest = 5, longest = 48, contrast = 48;
    std::array<qint64, longest + 1> pixelsByLength{};
    std::vector<int> lengths(size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = rowOf(image, y);
        for (int x = 2; x < image.width(); x += 2) {
            int& length = lengths[size_t(x)];
            if (std::abs(qGreen(row[x]) - qGreen(row[x - 2])) > contrast)
                ++length;
            else if (const int ended = std::exchange(length, 0); ended >= shortest && ended <= longest)
                pixelsByLength[size_t(ended)] += ended;
        }
    }
    std::partial_sum(pixelsByLength.begin(), pixelsByLength.end(), pixelsByLength.begin());
    return int(std::ranges::lower_bound(pixelsByLength, pixelsByLength.back() / 2) - pixelsByLength.begin());
}

/// An image does not say how many of its pixels make a point, so its own letters decide.
QSize readingSize(const QImage& image)
{
    constexpr double bestStemHeight = 12, longestSide = 32000, mostPixels = 24e6;
    const QSizeF size = image.size();
    const int stem = stemHeight(image);
    const double scale = std::min({stem > 0 ? std::clamp(bestStemHeight / stem, 0.75, 2.0) : 0.75,
                                   longestSide / std::max(size.width(), size.height()),
                                   std::max(std::sqrt(mostPixels / (size.width() * size.height())), 1.0)});
    return (size * scale).toSize().expandedTo({1, 1});
}

QImage greys(const QImage& image)
{
    QImage grey(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        std::transform(rowOf(image, y), rowOf(image, y) + image.width(), grey.scanLine(y),
                       [](QRgb pixel) { return uchar(qGray(pixel)); });
    return grey;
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

QImage printedPage(const QImage& screenshot)
{
    const QImage image = screenshot.convertToFormat(QImage::Format_RGB32);
    return inkOnWhite(greys(image.scaled(readingSize(image), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace lumagrid
