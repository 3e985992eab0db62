#pragma once

#include <Imaging/Image.h>
#include <Pixelkern/CaptureSession.h>

namespace lumagrid {

/// One step of a guide.
struct DocumentPDFPage {
    Image image;
    QString title;
    QString description;
};

/// Each image with the title and note of its frame, as far as both lists go.
QList<DocumentPDFPage> documentPages(const QList<Image>& images, const QList<CaptureFrame>& frames);

} // namespace lumagrid
