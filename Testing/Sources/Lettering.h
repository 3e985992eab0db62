#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

namespace lumagrid {

/// A screen to read the text of: a picture of `size` on `ground`, on which `painter` draws in the program's own
/// typeface, `pixelSize` high.
struct Lettering {
    Lettering(QSize size, int pixelSize, const QColor& ground = Qt::white);

    /// Ends the drawing.
    QImage finished();

    QImage pixels;
    QFont font;
    QPainter painter;
};

} // namespace lumagrid
