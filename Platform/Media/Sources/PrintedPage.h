#pragma once

#include <QImage>

namespace lumagrid {

/// A screenshot as text recognition reads it best: grey, its letters of a set size, dark on white whatever their
/// colour and ground were.
QImage printedPage(const QImage& screenshot);

} // namespace lumagrid
