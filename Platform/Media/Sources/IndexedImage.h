#pragma once

#include <QImage>

namespace lumagrid {

/// An opaque image, at most 65535 pixels wide, in the 256 colours that suit it best, without dithering; null when that
/// fails.
QImage indexedImage(const QImage& image);

} // namespace lumagrid
