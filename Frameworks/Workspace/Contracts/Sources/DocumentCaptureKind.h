#pragma once

#include <Pixelkern/CaptureSession.h>

namespace lumagrid {

/// The kind of capture that fills a document.
enum class DocumentCaptureKind { auto_, website, action };

template <>
inline constexpr auto rawValues<DocumentCaptureKind> =
    std::array{CaptureSession::tickshutter, CaptureSession::netgrab, CaptureSession::clicktrail};

inline QString icon(DocumentCaptureKind kind)
{
    return std::array{"camera", "globe", "cursorarrow.click.2"}[size_t(kind)];
}

} // namespace lumagrid
