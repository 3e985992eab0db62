/*
 * Converts between seconds and display units through one table of unit lengths, which also decides
 * the unit that fits a length.
 */
#include "CaptureTimeUnit.h"

#include <algorithm>
#include <cmath>

namespace lumagrid {

double seconds(CaptureTimeUnit unit, double value)
{
    // The table's order must match the enumerators.
    return value * std::array{0.001, 1.0, 60.0, 3600.0}[size_t(unit)];
}

double value(CaptureTimeUnit unit, double fromSeconds)
{
    return std::round(fromSeconds / seconds(unit) * 1000) / 1000;
}

CaptureTimeUnit resolve(const std::optional<QString>& stored, double length, std::span<const CaptureTimeUnit> allowed)
{
    const auto isAllowed = [&](CaptureTimeUnit unit) { return std::ranges::find(allowed, unit) != allowed.end(); };
    if (const auto unit = fromRawValue<CaptureTimeUnit>(stored.value_or(QString())); unit && isAllowed(*unit))
        return *unit;
    // Searching backwards finds the largest only while `allowed` ascends: 5400 gives minutes, 7200
    // hours.
    const auto fitting = std::find_if(allowed.rbegin(), allowed.rend(), [&](CaptureTimeUnit unit) {
        const double count = length / seconds(unit);
        // Without the first test, zero would count as whole in every unit.
        return length >= seconds(unit) && std::abs(count - std::round(count)) < 0.0001;
    });
    if (fitting != allowed.rend())
        return *fitting;
    // With `durationUnits`, 0 and 1.5 end here.
    return allowed.empty() || isAllowed(CaptureTimeUnit::seconds) ? CaptureTimeUnit::seconds : allowed.front();
}

} // namespace lumagrid
