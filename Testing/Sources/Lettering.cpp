/*
 * Keeps a painter open on the image from construction until `finished`, which ends it before
 * handing out the picture.
 */
#include "Lettering.h"

namespace lumagrid {

Lettering::Lettering(QSize size, int pixelSize, const QColor& ground)
    : pixels(size, QImage::Format_RGB32), font("Inter")
{
    pixels.fill(ground);
    painter.begin(&pixels);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
}

QImage Lettering::finished()
{
    painter.end();
    return pixels;
}

} // namespace lumagrid
