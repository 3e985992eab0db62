#pragma once

#include <QImage>

namespace lumagrid {

/// What the pages program shows, one pixel per point: red counts the columns, green the rows, and blue is the page.
inline QImage pagePattern(int page, QSize size)
{
    QImage pixels(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(x, y, page);
    }
    return pixels;
}

/// The number of the page that lies in the middle of a screenshot.
inline int pageIn(const QImage& screenshot)
{
    return qBlue(screenshot.pixel(screenshot.rect().center()));
}

} // namespace lumagrid
