#pragma once

#include <Pixelkern/CaptureSession.h>

namespace lumagrid {

/// What the question before deleting the sessions `deleted` says of their screenshots: how many go with them, and how
/// many stay because other sessions use them too. English, to be localized; empty when they have none.
QString deletionNote(const QList<CaptureSession>& sessions, const QList<QUuid>& deleted);
/// The same for deleting one page, wherever it is.
QString pageDeletionNote(QList<CaptureSession> sessions, const QUuid& page);

} // namespace lumagrid
