#pragma once

#include <Flow/Task.h>
#include <Imaging/Image.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/PaperoutOptions.h>

namespace lumagrid {

/// How the frames of the data folder `root` become the images of an export.
struct FrameRendering {
    QString root;
    bool captions = false;
    /// When set, the captions are placed as on a PDF page.
    std::optional<PaperoutOptions> pdfOptions;

    /// One handle for each frame, which renders when the writer reaches it. A source that is missing or too large, or
    /// a crop that is unusable, is refused here.
    Task<QList<Image>> images(QList<CaptureFrame> frames) const;
};

/// The session's frames that are in `selection`, in its order.
QList<CaptureFrame> selectedFrames(const CaptureSession& session, const QSet<QUuid>& selection);
/// The same for an export, which needs a session and at least one of them.
QList<CaptureFrame> framesToExport(const CaptureSession* session, const QSet<QUuid>& selection);

} // namespace lumagrid
