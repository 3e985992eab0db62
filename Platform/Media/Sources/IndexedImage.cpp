#include "IndexedImage.h"

#include "OpenMP.h"
#include "Owned.h"

#include <libimagequant.h>
#include <span>

namespace lumagrid {

namespace {

/// The distinct colours of an image. A screenshot has few, in long runs, so that choosing a palette for them and
/// finding each one's place in it is far less work than doing so for every pixel.
class ColorCensus {
public:
    struct Entry {
        QRgb color = 0;
        unsigned count = 0;
        uchar paletteIndex = 0;
    };

    explicit ColorCensus(const QImage& image) : m_image(image)
    {
        if (count())
            return;
        // A photograph: six bits to a channel always fit, and are finer than any palette.
        m_mask = 0xfcfcfc;
        m_fill = 0xff020202;
        count();
    }

    std::vector<Entry>& entries() { return m_entries; }

    /// Calls `visit(x, length, entry)` for each run of one colour in a row.
    void forEachRun(int y, const auto& visit)
    {
        const auto* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        const int width = m_image.width();
        for (int x = 0, end = 0; x < width; x = end) {
            while (end < width && row[end] == row[x])
                ++end;
            visit(x, end - x, entryOf((row[x] & m_mask) | m_fill));
        }
    }

private:
    static constexpr int slotBits = 19;
    static constexpr size_t mostColors = 1 << 18;

    bool count()
    {
        m_entries.clear();
        m_slots.assign(1 << slotBits, -1);
        for (int y = 0; y < m_image.height() && m_entries.size() <= mostColors; ++y)
            forEachRun(y, [](int, int length, Entry& entry) { entry.count += unsigned(length); });
        return m_entries.size() <= mostColors;
    }

    Entry& entryOf(QRgb color)
    {
        size_t slot = color * 2654435761u >> (32 - slotBits);
        for (; m_slots[slot] >= 0; slot = (slot + 1) % (1 << slotBits))
            if (Entry& entry = m_entries[size_t(m_slots[slot])]; entry.color == color)
                return entry;
        m_slots[slot] = int(m_entries.size());
        return m_entries.emplace_back(Entry{color});
    }

    const QImage& m_image;
    QRgb m_mask = 0xffffff;
    QRgb m_fill = 0xff000000;
    std::vector<Entry> m_entries;
    /// A hash table of positions in `m_entries`.
    std::vector<int> m_slots;
};

/// Empty when that fails.
QList<QRgb> choosePalette(const std::vector<ColorCensus::Entry>& entries)
{
    QList<QRgb> colors;
    if (entries.size() <= 256) {
        std::ranges::transform(entries, std::back_inserter(colors), &ColorCensus::Entry::color);
        return colors;
    }
    std::vector<liq_histogram_entry> counts;
    counts.reserve(entries.size());
    for (const auto& [color, count, index] : entries)
        counts.push_back({{uchar(qRed(color)), uchar(qGreen(color)), uchar(qBlue(color)), 255}, count});

    stayOnThisThread();
    const Owned<liq_attr, liq_attr_destroy> settings(liq_attr_create());
    liq_set_speed(settings.get(), 7);
    const Owned<liq_histogram, liq_histogram_destroy> histogram(liq_histogram_create(settings.get()));
    liq_result* chosen = nullptr;
    if (liq_histogram_add_colors(histogram.get(), settings.get(), counts.data(), int(counts.size()), 0) != LIQ_OK
        || liq_histogram_quantize(histogram.get(), settings.get(), &chosen) != LIQ_OK)
        return {};
    const Owned<liq_result, liq_result_destroy> result(chosen);
    const liq_palette* palette = liq_get_palette(chosen);
    for (const liq_color& color : std::span(palette->entries, palette->count))
        colors.append(qRgb(color.r, color.g, color.b));
    return colors;
}

uchar nearest(const QList<QRgb>& palette, QRgb color)
{
    // The distance above the index, so that the least is found without a branch.
    int best = std::numeric_limits<int>::max();
    for (int index = 0; const QRgb other : palette) {
        const int red = qRed(color) - qRed(other), green = qGreen(color) - qGreen(other),
                  blue = qBlue(color) - qBlue(other);
        best = std::min(best, (red * red + green * green + blue * blue) << 8 | index++);
    }
    return uchar(best);
}

} // namespace

QImage indexedImage(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    ColorCensus census(pixels);
    const QList<QRgb> palette = choosePalette(census.entries());
    QImage indexed(pixels.size(), QImage::Format_Indexed8);
    if (palette.isEmpty() || indexed.isNull())
        return {};

    indexed.setColorTable(palette);
    for (ColorCensus::Entry& entry : census.entries())
        entry.paletteIndex = nearest(palette, entry.color);
    for (int y = 0; y < indexed.height(); ++y)
        census.forEachRun(y, [row = indexed.scanLine(y)](int x, int length, const ColorCensus::Entry& entry) {
            std::fill_n(row + x, length, entry.paletteIndex);
        });
    return indexed;
}

} // namespace lumagrid
