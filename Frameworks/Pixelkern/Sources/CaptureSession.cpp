#include "CaptureSession.h"

#include <Storage/Files.h>

namespace lumagrid {

std::optional<FramePoint> CaptureFrame::focusPoint() const
{
    if (actionPoint)
        return actionPoint;
    for (const Mark& mark : marks)
        if (mark.kind == Mark::Kind::clickMarker)
            return FramePoint{mark.x + mark.width / 2, mark.y + mark.height / 2};
    return std::nullopt;
}

QString CaptureFrame::pathIn(const QString& root) const
{
    return isPlainFileName(filename) ? root + '/' + filename : QString();
}

QSet<QUuid> CaptureSession::frameIDs() const
{
    QSet<QUuid> ids;
    ids.reserve(frames.size());
    for (const CaptureFrame& frame : frames)
        ids.insert(frame.id);
    return ids;
}

bool CaptureSession::isClicktrailWork() const
{
    return isDocument == true && (origin ? *origin == clicktrailOrigin : name.startsWith(clicktrail));
}

QString CaptureSession::clicktrailName(Date at)
{
    return "Action Capture " + at.toDateTime().toString("yyyy-MM-dd HH.mm.ss");
}

} // namespace lumagrid
