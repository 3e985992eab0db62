/*
 * Checks the options of a web page capture and converts its delay between stored seconds and the
 * displayed unit.
 */
#include "Netprefs.h"

#include "CaptureError.h"

#include <cmath>

namespace lumagrid {

static constexpr double maximumDelay = 60;

static double unitsPerSecond(Netprefs::DelayUnit unit)
{
    return unit == Netprefs::DelayUnit::milliseconds ? 1000 : 1;
}

void Netprefs::validate() const
{
    // Negating the range refuses NaN as well, since both comparisons are false for it.
    if (!(delay >= 0 && delay <= maximumDelay))
        throw CaptureError::invalid("Delay must be between 0 and 60 seconds.");
    if (quality < 1 || quality > 100)
        throw CaptureError::invalid("Quality must be between 1 and 100.");
}

double Netprefs::displayedDelay() const
{
    return delay * unitsPerSecond(delayUnit);
}

void Netprefs::setDisplayedDelay(double value)
{
    // 90000 typed as milliseconds is cut to 60 seconds, while infinity and NaN become 0 instead of
    // reaching the clamp.
    delay = std::isfinite(value) ? std::clamp(value / unitsPerSecond(delayUnit), 0.0, maximumDelay) : 0;
}

QSize viewport(Netprefs::Device device)
{
    return std::array{QSize(1920, 1080), QSize(768, 1024), QSize(390, 844)}[size_t(device)];
}

QString fileExtension(Netprefs::Format format)
{
    return std::array{"jpg", "png", "webp"}[size_t(format)];
}

} // namespace lumagrid
