/*
 * Prepares exports of the current session and renders the preview of its guide. Preparing checks
 * that there are frames, settles the destination and only then renders, so a cancelled panel costs
 * no rendering. Documents export all their frames, other sessions the selected ones. The preview
 * keeps page images between calls, in an object shared by the copies of the client.
 */
#include "ExportClient.h"

#include "DocumentRendering.h"
#include "ExportDestination.h"
#include "FrameRendering.h"

#include <Desktop/Desktop.h>
#include <Paperout/DocumentPDFPreview.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid {

namespace {

// Throws for a missing session as well as for an empty one, so a caller may use the session once
// this has returned.
QList<CaptureFrame> allFrames(const CaptureSession* session)
{
    if (!session || session->frames.isEmpty())
        throw CaptureError::invalid(DocumentRendering::emptyMessage);
    return session->frames;
}

Task<std::optional<PreparedExport>> prepareExport(QUuid id, ExportFormat format, WorkspaceSnapshot workspace,
                                                  ExportSettings settings, std::optional<QString> destination)
{
    const CaptureSession* session = workspace.current();
    const bool isDocument = session && session->isDocument == true;
    // Runs before the panel so that an export with nothing in it fails first. The session is
    // dereferenced below, so framesToExport must not return for a null one.
    const auto frames = isDocument ? allFrames(session) : framesToExport(session, workspace.exportSelection);
    if (!destination)
        destination = co_await ExportDestination::choose(format, session->name, workspace.preferences.exportPath);
    if (!destination)
        co_return std::nullopt;

    FrameRendering rendering{workspace.root};
    if (!isDocument) {
        // Only sessions that are no documents get here: their PDF options replace those of the
        // settings, and the captions are drawn into the images. A document keeps the options it
        // was given.
        settings.pdfOptions = PaperoutOptions::capture();
        rendering.captions = settings.captions;
        if (info(format).rendering == ExportRendering::guidePages)
            rendering.pdfOptions = settings.pdfOptions;
    }
    QList<Image> images;
    // Formats that take the original files leave the list of images empty; the frames and the root
    // go along in the result.
    if (!takesOriginals(format, *session))
        images = co_await rendering.images(frames);
    co_return PreparedExport{id, format, images, *session, frames, workspace.root, *destination, settings};
}

Task<std::optional<QString>> chooseDestination(ExportFormat format, WorkspaceSnapshot workspace)
{
    const CaptureSession* session = workspace.current();
    // Called only for the exception; the frames themselves are dropped.
    if (session && session->isDocument == true)
        allFrames(session);
    else
        framesToExport(session, workspace.exportSelection);
    co_return co_await ExportDestination::choose(format, session->name, workspace.preferences.exportPath);
}

/// Keeps the handle of each page for as long as it looks the same, so that a changed option renders no page again.
class GuidePreview {
public:
    Task<QByteArray> render(WorkspaceSnapshot workspace, ExportSettings settings, qint64 shownPage)
    {
        const QList<CaptureFrame> frames = allFrames(workspace.current());
        QList<Image> images = co_await DocumentRendering::pages(*workspace.current(), workspace);
        // Emptying the store of pages here drops those that have left the document. No await
        // stands between this and the last insert, so another call cannot find it half filled.
        const QHash<QUuid, Page> earlier = std::exchange(m_pages, {});
        for (qsizetype index = 0; const CaptureFrame& frame : frames) {
            // Relies on one image per frame, in the same order.
            Image& image = images[index++];
            // An equal frame gets its earlier handle back, while an edited one keeps the new
            // image. Of three pages with one edited, two handles are reused.
            if (const auto known = earlier.find(frame.id); known != earlier.end() && known->frame == frame)
                image = known->image;
            m_pages.insert(frame.id, {frame, image});
        }
        co_return co_await m_preview.render(documentPages(images, frames), settings.pdfOptions,
                                            workspace.current()->name, shownPage);
    }

private:
    struct Page {
        CaptureFrame frame;
        Image image;
    };

    QHash<QUuid, Page> m_pages;
    DocumentPDFPreview m_preview;
};

} // namespace

ExportClient ExportClient::liveValue()
{
    // The bound pointer keeps the preview and its pages alive for as long as a copy of this
    // function exists.
    return {.destination = chooseDestination,
            .prepare = prepareExport,
            .previewPDF = std::bind_front(&GuidePreview::render, std::make_shared<GuidePreview>()),
            .reveal = [](const QString& path) { dependency<Desktop>().reveal({path}); }};
}

ExportClient ExportClient::testValue()
{
    return {.destination = [](auto...) { return ready(std::optional<QString>("Export")); },
            .prepare = [](auto...) { return ready(std::optional<PreparedExport>()); },
            .previewPDF = [](auto...) { return ready(QByteArray()); },
            .reveal = [](const QString&) {}};
}

} // namespace lumagrid
