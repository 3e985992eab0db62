#pragma once

#include <Imaging/Image.h>
#include <Pixelkern/SourceKind.h>

#include <QList>
#include <QRectF>

namespace lumagrid {

/// A display or window on offer.
struct CaptureSourceItem {
    quint32 id = 0;
    QString title;
    /// Null when there is none.
    Image thumbnail;

    bool operator==(const CaptureSourceItem&) const = default;
};

/// The source of the next run, and what there is to choose from.
struct CaptureSourceState {
    QString source = SourceKind::screen;
    /// 0 when none is chosen, as for `windowID`.
    quint32 displayID = 0;
    quint32 windowID = 0;
    bool autofocus = true;
    /// In points from the top left of the display `areaDisplayID`.
    QRectF area{0, 0, 800, 600};
    bool areaSaved = false;
    quint32 areaDisplayID = 0;
    QList<CaptureSourceItem> windows;
    QList<CaptureSourceItem> displays;

    bool operator==(const CaptureSourceState&) const = default;
};

/// A run in brief.
struct RecordingState {
    QString status;
    bool paused = false;
    bool actionRun = false;
    bool website = false;

    bool operator==(const RecordingState&) const = default;
};

} // namespace lumagrid
