#pragma once

#include <Flow/Task.h>
#include <Imaging/Image.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/PaperoutOptions.h>

/// Turns a frame into the picture that leaves the program. What is wrong with a size or a crop is thrown at once; the
/// pixels are made when the handle is asked for them, on any thread.
namespace lumagrid::Exporter {

/// The screenshot on white, annotated and cropped; with `captions`, above a band with the frame's title and note.
Image rendered(const Image& image, const CaptureFrame& frame, bool captions);
/// The same with the title on top, and the note where the options place it.
Image pdfRendered(const Image& image, const CaptureFrame& frame, bool captions, const PaperoutOptions& options);

void writeImages(const QList<Image>& images, const QString& folder, bool jpeg);
Task<> video(QList<Image> images, QString destination, qint64 fps, QString quality);
QRectF pdfImageBounds(QSizeF imageSize, QSizeF paperSize, const PaperoutOptions& options);
void searchablePDF(const QList<Image>& images, const QString& destination, const PaperoutOptions& options,
                   const QString& title, bool searchable);

} // namespace lumagrid::Exporter
