#pragma once

#include "DesktopTypes.h"

#include <QMargins>

namespace lumagrid {

/// A point in a window of another program, in the screen's own pixels.
struct ControlSearch {
    qint64 processID = 0;
    /// The window under the point, with its shadow.
    QRect window;
    /// The part of `window` that its program draws as shadow, where it says so.
    QMargins shadow;
    /// Whether the window is a menu or the like.
    bool inPopup = false;
    QPoint point;
    /// Ours, as the likeliest guess at the other program's.
    double scale = 1;
    /// Of `window`, which names no control in it.
    QString title;
    /// How long the other program may take to answer all, in milliseconds: no longer than a click may wait for its
    /// name, unless nothing waits.
    int patience = 240;
    /// Where the last press landed, in the screen's pixels: on what may have opened the popup under the point.
    std::optional<QPoint> opener;

    struct Result {
        /// The control there and its ancestors.
        QList<Control> controls;
        /// Where the control lies in the screen's pixels, when one was found.
        QRect item;
        /// Whether the program answered everything in time.
        bool isComplete = false;
    };

    /// Blocks, but not for long.
    Result run(int limit) const;
};

} // namespace lumagrid
