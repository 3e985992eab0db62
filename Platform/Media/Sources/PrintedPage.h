#pragma once

#include <QImage>

namespace lumagrid {

/// A screenshot as text recognition reads it best: grey, its letters of a set size, dark on white whatever their
/// colour and ground were. Pass the screenshot's only copy, which goes early.
QImage printedPage(QImage screenshot);

/// The most pixels that `printedPage` makes of a screenshot of `size`.
qint64 printedPixelsAtMost(QSize size);

} // namespace lumagrid
