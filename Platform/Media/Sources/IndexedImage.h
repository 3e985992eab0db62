#pragma once

#include <QImage>

namespace lumagrid {

/// An opaque image in the 256 colours that suit it best, without dithering; null when that fails.
QImage indexedImage(const QImage& image);

} // namespace lumagrid
