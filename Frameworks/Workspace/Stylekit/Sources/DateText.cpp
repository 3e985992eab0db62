/*
 * Turns moments into text by adapting the formats of the user's locale, and into rough distances
 * by picking the largest unit that fits.
 */
#include "DateText.h"

#include "Localization.h"

#include <QRegularExpression>

namespace lumagrid {

static QString dayFormat()
{
    // Takes out the weekday with the commas and spaces next to it, at either end: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy".
    static const QRegularExpression weekday("^dddd[, ]*|[, ]*dddd");
    return QLocale().dateFormat(QLocale::LongFormat).remove(weekday);
}

QString timeText(Date moment)
{
    return QLocale().toString(moment.toDateTime().time(), QLocale().timeFormat(QLocale::ShortFormat).remove(":ss"));
}

QString dayText(QDate day)
{
    return QLocale().toString(day, dayFormat());
}

QString dateTimeText(Date moment)
{
    return QLocale().toString(moment.toDateTime().date(), dayFormat().replace("MMMM", "MMM")) + ", " + timeText(moment);
}

QString relativeText(Date moment, Date now)
{
    const double seconds = std::abs(now - moment);
    // Counts changes of date, not spans of 24 hours. From 23:00 to 9:00 the next day is 1 day
    // here, but `hoursAway` sets it to 0 and the text is "10 hours ago".
    const qint64 days = std::abs(moment.toDateTime().daysTo(now.toDateTime()));
    const bool hoursAway = seconds < 24 * 3600;
    const struct {
        qint64 count;
        const char *past, *future, *several;
    } units[] = {{days / 365, "last year", "next year", "%1 years"},
                 {days / 30, "last month", "next month", "%1 months"},
                 {days / 7, "last week", "next week", "%1 weeks"},
                 {hoursAway ? 0 : days, "yesterday", "tomorrow", "%1 days"},
                 {qint64(std::min(seconds, 1e9) / 3600), "1 hour ago", "in 1 hour", "%1 hours"},
                 {qint64(std::min(seconds, 1e9) / 60), "1 minute ago", "in 1 minute", "%1 minutes"}};
    // The units run from large to small and the first that isn't 0 wins: 13 days give 13 / 7 = 1,
    // so "last week", and 45 days give "last month". Under a minute all are 0.
    for (const auto& [count, past, future, several] : units) {
        if (count == 1)
            return tr(moment < now ? past : future);
        if (count > 1)
            return tr(moment < now ? "%1 ago" : "in %1").arg(tr(several).arg(count));
    }
    return tr("now");
}

} // namespace lumagrid
