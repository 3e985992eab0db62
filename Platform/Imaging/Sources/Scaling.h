#pragma once

#include "Image.h"

namespace lumagrid {

/// The picture at exactly `size`. Enlarging by a whole factor repeats pixels, which loses nothing and compresses well;
/// anything else is smooth.
QImage scaled(const QImage& pixels, QSize size);
/// The same as a handle, which scales only when it is asked for its pixels.
Image scaled(const Image& image, QSize size);

/// The largest size of the same shape that fits `bounds` without growing; at least one pixel each way.
QSize fittedSize(QSize size, QSize bounds);

} // namespace lumagrid
