#pragma once

#include <QImage>

#include <optional>

namespace lumagrid {

/// `fast` keeps up with a capture run; `compact` takes three times as long, for files that leave the program.
enum class PngEffort { fast, compact };

/// A PNG file, with an alpha channel only if some pixel needs it. Empty for a null image. A `compact` file is made in
/// the memory of pixels handed over that nothing else shares, rather than in a copy of nearly their size.
QByteArray encodePNG(QImage pixels, PngEffort effort = PngEffort::compact);

/// The size that the start of a PNG file declares.
std::optional<QSize> pngSize(QByteArrayView bytes);

/// Decodes the kind of file that `encodePNG` writes, several times faster than Qt: nothing for any other kind, and a
/// null image for a damaged one. An opaque picture whose sides a `reduction` of 2, 4 or 8 divides comes that many
/// times smaller, each pixel the mean of those it stands for, without the whole picture ever being held.
std::optional<QImage> decodePlainPNG(QByteArrayView bytes, int reduction = 1);

} // namespace lumagrid
