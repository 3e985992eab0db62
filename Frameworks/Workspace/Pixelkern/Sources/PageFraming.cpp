/*
 * Turns a framing level into a label and a square crop that lies within the image.
 */
#include "PageFraming.h"

namespace lumagrid {

bool isValid(FramingLevel level)
{
    return level >= FramingLevel::wide && level <= FramingLevel::tight;
}

QString title(FramingLevel level)
{
    // The levels start at 1, hence the subtraction; a level that isValid refuses would index
    // outside the array.
    return std::array{"Wide", "Relaxed", "Balanced", "Close", "Tight"}[size_t(level) - 1];
}

double extent(FramingLevel level)
{
    return std::array{0.85, 0.7, 0.55, 0.4, 0.28}[size_t(level) - 1];
}

QString PageFraming::summary() const
{
    return mode == Mode::custom ? "Custom" : "Auto · " + title(level);
}

FrameCrop PageFraming::focusCrop(FramePoint around, FramingLevel level)
{
    const double side = extent(level);
    return clamped({around.x - side / 2, around.y - side / 2, side, side}, 0);
}

FrameCrop PageFraming::clamped(FrameCrop crop, double minimum)
{
    const double width = std::max(minimum, std::min(crop.width, 1.0));
    const double height = std::max(minimum, std::min(crop.height, 1.0));
    // The position is limited by the final size: a width of 0.85 allows x up to 0.15.
    return {std::max(0.0, std::min(crop.x, 1 - width)), std::max(0.0, std::min(crop.y, 1 - height)), width, height};
}

} // namespace lumagrid
