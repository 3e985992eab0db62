#pragma once

#include <Contracts/ExporterClient.h>

/// Puts each screenshot on a page of its own, over the text recognised in it, so that the PDF can be searched.
namespace lumagrid::Paperouter {

Task<> write(QList<Image> images, QString destination, PaperoutOptions options, QString title,
             ExportProgress progress = {});

/// Like `write`, one page after the other on the calling thread, and with the text only when `searchable`.
void searchablePDF(const QList<Image>& images, const QString& destination, const PaperoutOptions& options,
                   const QString& title, bool searchable, const ExportProgress& progress = {});

/// Where a screenshot lies on its page, in points.
QRectF pdfImageBounds(QSizeF imageSize, QSizeF paperSize, const PaperoutOptions& options);

} // namespace lumagrid::Paperouter
