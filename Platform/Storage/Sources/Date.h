#pragma once

#include <QDateTime>

#include <compare>

namespace lumagrid {

/// A moment, as seconds since the start of 2001 in UTC.
struct Date {
    double seconds = 0;

    static Date now();
    static Date from(const QDateTime& time);
    /// In the local time zone, to the millisecond.
    QDateTime toDateTime() const;

    Date operator+(double interval) const { return {seconds + interval}; }
    double operator-(Date earlier) const { return seconds - earlier.seconds; }
    auto operator<=>(const Date&) const = default;
};

} // namespace lumagrid
