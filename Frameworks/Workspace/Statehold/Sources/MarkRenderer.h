#pragma once

#include <Pixelkern/Mark.h>

#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;

/// Draws annotations in the pixels of their image, so a scaled painter draws them at any size. Any thread.
namespace lumagrid::MarkRenderer {

/// The colour that "Red", "Blue", "Green", "Orange", "Purple", "Black" or "White" stands for.
std::optional<QColor> namedColor(const QString& name);

/// What an annotation that names no size of its own is drawn with, in pixels of an image of `imageSize`: they grow
/// with the image, so that a mark looks alike on a small window and on a large screen.
struct Defaults {
    double strokeWidth, fontSize, blurStrength;
};
Defaults defaults(QSize imageSize);

/// The mark's bounds in pixels, with a positive size and within a painter's reach.
QRectF box(const Mark& mark, QSize imageSize);

/// One mark of any kind but a blur, which needs the picture.
void draw(QPainter& painter, const Mark& mark, QSize imageSize);

/// All marks of an opaque screenshot, the redactions last. No blur carries anything into `shown` from outside it or
/// from under a redaction. The painter may draw on the screenshot itself. The screenshot may be a reduced copy of an
/// image of `imageSize`; the marks shrink with it.
void drawAll(QPainter& painter, const QList<Mark>& marks, const QImage& screenshot, const QRect& shown,
             QSize imageSize);

/// The memory that `drawAll` takes beside the screenshot, for its blurred patches.
qint64 workingBytes(const QList<Mark>& marks, QSize screenshotSize, const QRect& shown, QSize imageSize);

/// The font of annotations and captions, which wraps alike at every scale.
QFont font(double size, QFont::Weight weight);

} // namespace lumagrid::MarkRenderer
