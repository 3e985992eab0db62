#pragma once

#include <QImage>

namespace lumagrid {

/// The part of the picture inside `region`, as a Gaussian blur of the whole with the deviation `radius` would show it,
/// the picture's edges going on for ever. Null when the region misses the picture.
QImage blurred(const QImage& pixels, const QRect& region, double radius);

} // namespace lumagrid
