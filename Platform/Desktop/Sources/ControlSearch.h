#pragma once

#include "DesktopTypes.h"

namespace lumagrid {

/// A point in a window of another program, in the screen's own pixels.
struct ControlSearch {
    qint64 processID = 0;
    QRect window;
    /// Whether the window is a menu or the like.
    bool inPopup = false;
    QPoint point;
    /// Ours, as the likeliest guess at the other program's.
    double scale = 1;

    /// The control there and its ancestors. Blocks, but not for long.
    QList<Control> run(int limit) const;
};

} // namespace lumagrid
