/*
 * Turns the pages of a guide into a PDF, in memory or as a file, by handing their images to
 * `runWriter` with a GuideWriter. Both ways refuse an empty guide first and differ in where the
 * bytes go and in who may choose the encoder. The functions at the end hold the geometry that
 * GuideWriter draws by.
 */
#include "DocumentPDFWriter.h"

#include "GuideWriter.h"
#include "PDFPages.h"

#include <Imaging/Scaling.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid::DocumentPDFWriter {

namespace {

// GuideWriter takes the cover's size from the first page, so it must not be built without one.
void requirePages(const Guide& guide)
{
    if (guide.pages.isEmpty())
        throw CaptureError::invalid("An empty Document cannot be exported.");
}

QList<Image> imagesOf(const Guide& guide)
{
    QList<Image> images;
    for (const DocumentPDFPage& page : guide.pages)
        images.append(page.image);
    return images;
}

} // namespace

QByteArray encoded(const Image& image, PaperoutOptions::ImageQuality quality)
{
    QImage pixels = image.pixels();
    const qint64 limit = quality == PaperoutOptions::ImageQuality::balanced ? 2400 : 1600;
    const qint64 longerSide = std::max(pixels.width(), pixels.height());
    if (quality != PaperoutOptions::ImageQuality::high && longerSide > limit) {
        // At balanced quality 3000 by 1000 becomes 2400 by 800. A strip of 5000 by 1 would round
        // down to a height of 0, hence the least size of 1 by 1.
        const QSize size(int(pixels.width() * limit / longerSide), int(pixels.height() * limit / longerSide));
        pixels = scaled(pixels, size.expandedTo({1, 1}));
    }
    return PDFPages::jpeg(pixels, quality);
}

Task<QByteArray> render(QList<DocumentPDFPage> pages, PaperoutOptions options, QString title, ExportProgress progress,
                        ImageEncoder encoder)
{
    const Guide guide{pages, options, title};
    requirePages(guide);
    const auto bytes = std::make_shared<QByteArray>();
    const PDFWriter::Output output = [bytes](QByteArrayView more) { bytes->append(more); };
    co_await runWriter<GuideWriter>(imagesOf(guide), progress, output, guide, encoder);
    co_return std::move(*bytes);
}

Task<> write(QList<DocumentPDFPage> pages, QString destination, PaperoutOptions options, QString title,
             ExportProgress progress)
{
    const Guide guide{pages, options, title};
    requirePages(guide);
    // The lambda's references stay valid because this coroutine keeps its locals and parameters
    // until the wait is over.
    co_await replaceDestination(destination, [&](const ExportFile& file) {
        return runWriter<GuideWriter>(imagesOf(guide), progress, PDFPages::outputTo(file), guide,
                                      ImageEncoder(encoded));
    });
}

QSizeF paperSize(const PaperoutOptions& options, std::optional<QSizeF> image)
{
    constexpr double roomForText = 140;
    if (options.paper != PaperoutOptions::Paper::image)
        return PDFPages::standardSize(options);
    // An image of 320 by 500 gets a page of 392 by 712; `landscape` plays no part here.
    return image.value_or(QSizeF(595, 842)) + QSizeF(2 * margin, 2 * margin + roomForText);
}

qint64 pageCount(qint64 pages, const PaperoutOptions& options)
{
    return pages + (options.cover ? 1 : 0);
}

QRectF imageRect(QSizeF imageSize, const QRectF& area, bool enlarge)
{
    if (imageSize.isEmpty())
        return {};
    const double fit = std::min(area.width() / imageSize.width(), area.height() / imageSize.height());
    const QSizeF size = imageSize * (enlarge ? fit : std::min(fit, 1.0));
    // With y growing upwards, the upper edge is `y + height`. An image of 100 by 50, not enlarged,
    // in an area of 770 by 497 at (36, 62) lands at (371, 509).
    return {QPointF(area.center().x() - size.width() / 2, area.y() + area.height() - size.height()), size};
}

} // namespace lumagrid::DocumentPDFWriter
