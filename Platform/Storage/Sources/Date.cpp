#include "Date.h"

#include <chrono>

namespace lumagrid {

static constexpr double unixTimeOf2001 = 978'307'200;

Date Date::now()
{
    const std::chrono::duration<double> unixTime = std::chrono::system_clock::now().time_since_epoch();
    return {unixTime.count() - unixTimeOf2001};
}

Date Date::from(const QDateTime& time)
{
    return {double(time.toMSecsSinceEpoch()) / 1000 - unixTimeOf2001};
}

QDateTime Date::toDateTime() const
{
    // A stored date may be any number; the calendar is good for the years 1 to 9999.
    const double unixTime = qBound(-62'135'500'000.0, seconds + unixTimeOf2001, 253'402'200'000.0);
    return QDateTime::fromMSecsSinceEpoch(qRound64(unixTime * 1000));
}

} // namespace lumagrid
