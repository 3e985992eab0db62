#pragma once

#include <Contracts/WorkspaceSnapshot.h>
#include <Flow/Task.h>
#include <Pixelkern/PaperoutOptions.h>

/// The pages of a document, and its guide.
namespace lumagrid::DocumentRendering {

inline constexpr const char* emptyMessage = "An empty Document cannot be exported.";

/// Without captions: the guide and the names of the page files carry the titles.
Task<QList<Image>> pages(const CaptureSession& session, const WorkspaceSnapshot& workspace);
Task<QByteArray> pdf(CaptureSession session, WorkspaceSnapshot workspace, PaperoutOptions options);

} // namespace lumagrid::DocumentRendering
