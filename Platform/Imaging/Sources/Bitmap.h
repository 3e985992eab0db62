#pragma once

#include <QImage>

namespace lumagrid {

/// Uninitialised pixels of a 32-bit format, quicker to fill than a large `QImage`. Null when there is no memory.
QImage allocateBitmap(QSize size, QImage::Format format);

/// The picture as `Format_ARGB32` when it has an alpha channel, else as `Format_RGB32`.
QImage plainBitmap(QImage pixels);

/// The picture on a white ground, as `Format_RGB32`.
QImage flattened(QImage pixels);

} // namespace lumagrid
