#pragma once

#include <QRectF>

// Between the server's pixels and Qt's points. Qt leaves each screen's corner where it is and scales from there, so
// every conversion goes by the screen concerned. Main thread only.
namespace lumagrid::x11 {

double scaleAt(QPointF point);
QPointF toPoints(QPoint pixel);
QRectF toPoints(const QRect& pixels);
QPoint toPixels(QPointF point);
QRect toPixels(const QRectF& points);

} // namespace lumagrid::x11
