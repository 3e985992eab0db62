#include "IndexedImage.h"

#include "OpenMP.h"
#include "Owned.h"

#include <libimagequant.h>

namespace lumagrid {

QImage indexedImage(const QImage& image)
{
    stayOnThisThread();
    // libimagequant treats the channels by their place, so it needs them in its own order.
    const auto readRow = [](liq_color* target, int y, int width, void* source) {
        const auto* row = reinterpret_cast<const QRgb*>(static_cast<const QImage*>(source)->constScanLine(y));
        std::transform(row, row + width, target, [](QRgb pixel) {
            return liq_color{uchar(qRed(pixel)), uchar(qGreen(pixel)), uchar(qBlue(pixel)), 255};
        });
    };
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const Owned<liq_attr, liq_attr_destroy> settings(liq_attr_create());
    liq_set_speed(settings.get(), 7);
    const Owned<liq_image, liq_image_destroy> source(
        liq_image_create_custom(settings.get(), readRow, &pixels, pixels.width(), pixels.height(), 0));
    liq_result* found = nullptr;
    if (!source || liq_image_quantize(source.get(), settings.get(), &found) != LIQ_OK)
        return {};
    const Owned<liq_result, liq_result_destroy> result(found);
    liq_set_dithering_level(found, 0);
    QImage indexed(pixels.size(), QImage::Format_Indexed8);
    std::vector<uchar*> rows;
    for (int y = 0; y < indexed.height(); ++y)
        rows.push_back(indexed.scanLine(y));
    liq_write_remapped_image_rows(found, source.get(), rows.data());
    const liq_palette* palette = liq_get_palette(found);
    QList<QRgb> table;
    for (unsigned i = 0; i < palette->count; ++i)
        table.append(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    indexed.setColorTable(table);
    return indexed;
}

} // namespace lumagrid
