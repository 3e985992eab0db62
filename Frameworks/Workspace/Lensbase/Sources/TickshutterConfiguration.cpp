/*
 * Checks the settings of an interval run against the moment it would start and reports the first
 * one that rules it out, as a setting and a message.
 */
#include "TickshutterConfiguration.h"

#include <cmath>

namespace lumagrid {

auto TickshutterConfiguration::problem(Date now) const -> std::optional<Problem>
{
    if (stopMode == StopMode::duration && !(std::isfinite(duration) && duration > 0))
        return Problem{Setting::duration, "Duration must be greater than zero."};
    if (stopMode == StopMode::endTime && !(endTime > now))
        return Problem{Setting::endTime, "Choose an end time in the future."};
    if (!isTimeBased() && (count < 1 || count > maximumCount))
        return Problem{Setting::count, "Screenshot count must be between 1 and 10,000."};
    // Runs before the comparisons below, where NaN would pass: NaN == 0 and NaN > 86,400 are both
    // false. Zero is let through here, since only time-based runs refuse it.
    if (!std::isfinite(interval) || interval < 0)
        return Problem{Setting::interval, "Interval must be zero or greater."};
    if (isTimeBased() && interval == 0)
        return Problem{Setting::interval, "For time-based sessions, the interval must be greater than zero."};
    if (interval > maximumInterval)
        return Problem{Setting::interval, "Interval must be 24 hours or less."};
    return std::nullopt;
}

std::optional<QString> TickshutterConfiguration::validationMessage(Date now) const
{
    const auto found = problem(now);
    return found ? std::optional(found->message) : std::nullopt;
}

} // namespace lumagrid
