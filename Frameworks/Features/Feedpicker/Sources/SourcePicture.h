#pragma once

#include <Imaging/Image.h>

class QPainter;

namespace lumagrid {

/// Paints a display's or window's thumbnail on a quiet ground, or `symbol` when there is none.
void paintSourcePicture(QPainter& painter, const QRect& rect, const Image& thumbnail, const QString& symbol);

} // namespace lumagrid
