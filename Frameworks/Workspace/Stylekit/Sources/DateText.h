#pragma once

#include <Storage/Date.h>

namespace lumagrid {

// Dates as the user's locale writes them.

/// "9:41 AM"
QString timeText(Date moment);
/// "December 26, 2026"
QString dayText(QDate day);
/// "Dec 26, 2026, 9:41 AM"
QString dateTimeText(Date moment);
/// "5 minutes ago", "yesterday", "last month"
QString relativeText(Date moment, Date now = Date::now());

} // namespace lumagrid
