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

    struct Result {
        /// The control there and its ancestors.
        QList<Control> controls;
        /// Where the control lies in the screen's pixels, when it is an item of a menu in a popup; else empty.
        QRect item;
    };

    /// Blocks, but not for long.
    Result run(int limit) const;
};

} // namespace lumagrid
