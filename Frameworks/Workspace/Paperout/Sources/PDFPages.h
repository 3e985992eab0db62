#pragma once

#include <Contracts/ExportWriting.h>

/// What the guide and the searchable PDF both need.
namespace lumagrid::PDFPages {

/// A4 or Letter in points, turned as the options say.
QSizeF standardSize(const PaperoutOptions& options);

/// The JPEG file that a page embeds.
QByteArray jpeg(const QImage& pixels, PaperoutOptions::ImageQuality quality);

/// An output for `PDFWriter`.
std::function<void(QByteArrayView)> outputTo(ExportFile file);

} // namespace lumagrid::PDFPages
