#pragma once

#include <QRectF>

namespace lumagrid {

/// A chosen area, in points from the top left of its display.
struct CustomAreaSelection {
    quint32 displayID = 0;
    QRectF rect;

    bool operator==(const CustomAreaSelection&) const = default;
};

} // namespace lumagrid
