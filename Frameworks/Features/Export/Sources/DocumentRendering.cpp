/*
 * Renders the frames of a session to images and, for the guide, lays these out as a PDF in memory.
 */
#include "DocumentRendering.h"

#include "FrameRendering.h"

#include <Paperout/DocumentPDFWriter.h>

namespace lumagrid::DocumentRendering {

Task<QList<Image>> pages(const CaptureSession& session, const WorkspaceSnapshot& workspace)
{
    return FrameRendering{workspace.root}.images(session.frames);
}

// Arguments come by value so that they outlive both awaits.
Task<QByteArray> pdf(CaptureSession session, WorkspaceSnapshot workspace, PaperoutOptions options)
{
    const QList<Image> images = co_await pages(session, workspace);
    co_return co_await DocumentPDFWriter::render(documentPages(images, session.frames), options, session.name);
}

} // namespace lumagrid::DocumentRendering
