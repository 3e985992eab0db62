/*
 * Holds the paper sizes, the JPEG encoding and the file output that the PDF writers share.
 */
#include "PDFPages.h"

#include <Imaging/Jpeg.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid::PDFPages {

QSizeF standardSize(const PaperoutOptions& options)
{
    const QSizeF upright = options.paper == PaperoutOptions::Paper::letter ? QSizeF(612, 792) : QSizeF(595, 842);
    return options.landscape ? upright.transposed() : upright;
}

QByteArray jpeg(const QImage& pixels, PaperoutOptions::ImageQuality quality)
{
    QByteArray bytes = encodeJPEG(pixels, jpegQuality(quality));
    // A null image, for one, ends up here, and the export fails instead of embedding nothing.
    if (bytes.isEmpty())
        throw CaptureError::invalid("Cannot encode PDF image.");
    return bytes;
}

std::function<void(QByteArrayView)> outputTo(ExportFile file)
{
    // The closure shares ownership of the file.
    return [file = std::move(file)](QByteArrayView bytes) { file->write(bytes); };
}

} // namespace lumagrid::PDFPages
