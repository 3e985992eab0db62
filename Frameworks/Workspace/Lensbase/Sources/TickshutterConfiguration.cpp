#include "TickshutterConfiguration.h"

#include <cmath>

namespace lumagrid {

std::optional<QString> TickshutterConfiguration::validationMessage(Date now) const
{
    if (stopMode == StopMode::duration && !(std::isfinite(duration) && duration > 0))
        return "Duration must be greater than zero.";
    if (stopMode == StopMode::endTime && !(endTime > now))
        return "Choose an end time in the future.";
    if (!isTimeBased() && (count < 1 || count > maximumCount))
        return "Screenshot count must be between 1 and 10,000.";
    if (!std::isfinite(interval) || interval < 0)
        return "Interval must be zero or greater.";
    if (isTimeBased() && interval == 0)
        return "For time-based sessions, the interval must be greater than zero.";
    if (interval > maximumInterval)
        return "Interval must be 24 hours or less.";
    return std::nullopt;
}

} // namespace lumagrid
