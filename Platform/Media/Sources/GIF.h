#pragma once

#include <QImage>

/// The pieces of an endlessly looping GIF. They are independent, so that frames can be encoded side by side; the file
/// is the header, the frames and the trailer in a row. Failures throw `Error`.
namespace lumagrid::gif {

/// `screen` must cover the largest frame.
QByteArray header(QSize screen);
/// An opaque image in a palette of its own, shown at the screen's top left for `seconds`.
QByteArray frame(const QImage& image, double seconds);
inline constexpr QByteArrayView trailer = ";";

} // namespace lumagrid::gif
