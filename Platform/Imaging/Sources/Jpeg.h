#pragma once

#include <QImage>

namespace lumagrid {

/// A JPEG file of a quality from 1 to 100, transparent parts white. Empty when the picture is null or too long for
/// the format.
QByteArray encodeJPEG(const QImage& pixels, int quality);

/// The pixels as they are stored, whatever the EXIF orientation. Null when the file is damaged or cut short.
QImage decodeJPEG(QByteArrayView bytes);

} // namespace lumagrid
