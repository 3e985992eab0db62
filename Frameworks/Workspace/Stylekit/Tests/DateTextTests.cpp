/*
 * Checks how dates are written, once as absolute texts in several locales and once relative to
 * another moment. Both tests use one fixed moment, so the results don't depend on the clock.
 */
#include <Stylekit/DateText.h>
#include <Testing/Testing.h>

using namespace lumagrid;

static const Date morning = Date::from(QDateTime({2026, 7, 4}, {9, 41, 7}));

TEST(DateText, FollowsTheLocaleWithoutWeekdayOrSeconds)
{
    // The default locale holds for the whole process, so it is kept here and put back at the end
    // for other tests.
    const QLocale usual;
    for (const auto [locale, day, moment] : {std::tuple{"en_US", "July 4, 2026", "Jul 4, 2026, 9:41 AM"},
                                             {"de_DE", "4. Juli 2026", "4. Juli 2026, 09:41"},
                                             {"C", "4 July 2026", "4 Jul 2026, 09:41"}}) {
        QLocale::setDefault(QLocale(locale));
        EXPECT_EQ(dayText(morning.toDateTime().date()), day);
        // Locale data may put a special narrow space before "AM"; `simplified` turns it into a
        // plain one.
        EXPECT_EQ(dateTimeText(morning).simplified(), moment);
    }
    QLocale::setDefault(usual);
}

TEST(DateText, NamesTheLargestUnitThatHasPassed)
{
    constexpr double hour = 3600, day = 24 * hour;
    // 12 hours earlier is the evening before, but still counts in hours. 25 hours earlier is 8:41
    // on July 3, and 36 hours earlier is 21:41 on July 2, hence 2 days.
    for (const auto [offset, text] : {std::pair{-20.0, "now"},
                                      {-300, "5 minutes ago"},
                                      {-12 * hour, "12 hours ago"},
                                      {-25 * hour, "yesterday"},
                                      {-36 * hour, "2 days ago"},
                                      {-8 * day, "last week"},
                                      {-800 * day, "2 years ago"},
                                      {3 * day, "in 3 days"}})
        EXPECT_EQ(relativeText(morning + offset, morning), text);
}
