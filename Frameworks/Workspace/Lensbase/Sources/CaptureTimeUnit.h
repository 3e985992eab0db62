#pragma once

#include <Storage/RawValues.h>

#include <span>

namespace lumagrid {

/// A unit in which an interval or a duration is shown and entered.
enum class CaptureTimeUnit { milliseconds, seconds, minutes, hours };

template <>
inline constexpr auto rawValues<CaptureTimeUnit> = std::array{"milliseconds", "seconds", "minutes", "hours"};

inline constexpr std::array intervalUnits{CaptureTimeUnit::milliseconds, CaptureTimeUnit::seconds,
                                          CaptureTimeUnit::minutes, CaptureTimeUnit::hours};
inline constexpr std::array durationUnits{CaptureTimeUnit::seconds, CaptureTimeUnit::minutes, CaptureTimeUnit::hours};

/// The length of `value` units.
double seconds(CaptureTimeUnit unit, double value = 1);
/// A length in the unit, to three decimals.
double value(CaptureTimeUnit unit, double fromSeconds);

/// The unit to show: the stored one if it is allowed, else the largest that fits the length a whole number of times.
CaptureTimeUnit resolve(const std::optional<QString>& stored, double length, std::span<const CaptureTimeUnit> allowed);

} // namespace lumagrid
