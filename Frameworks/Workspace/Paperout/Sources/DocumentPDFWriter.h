#pragma once

#include "DocumentPDFPage.h"

#include <Contracts/ExporterClient.h>

/// Turns a document into a printable guide: an optional cover, then one page for each step. Rectangles are in points
/// from the bottom left.
namespace lumagrid::DocumentPDFWriter {

inline constexpr double margin = 36;
inline constexpr QColor accent(176, 77, 56);

/// Makes the JPEG file that stands for an image, on any thread.
using ImageEncoder = std::function<QByteArray(const Image&, PaperoutOptions::ImageQuality)>;

/// The image as the guide embeds it: no larger than its quality allows.
QByteArray encoded(const Image& image, PaperoutOptions::ImageQuality quality);

/// The whole guide in memory. `progress` counts the steps.
Task<QByteArray> render(QList<DocumentPDFPage> pages, PaperoutOptions options, QString title,
                        ExportProgress progress = {}, ImageEncoder encoder = encoded);
/// The same guide as a file, of which only a few pages are ever in memory.
Task<> write(QList<DocumentPDFPage> pages, QString destination, PaperoutOptions options, QString title,
             ExportProgress progress = {});

QSizeF paperSize(const PaperoutOptions& options, std::optional<QSizeF> image);
qint64 pageCount(qint64 pages, const PaperoutOptions& options);
/// The image fitted into `area`, centred and touching its upper edge.
QRectF imageRect(QSizeF imageSize, const QRectF& area, bool enlarge);

} // namespace lumagrid::DocumentPDFWriter
