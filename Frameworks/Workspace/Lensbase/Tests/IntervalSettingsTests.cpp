/*
 * Checks the rules and wording of timed capture: which settings are refused, which unit a length
 * is shown in and how progress reads. Inputs are compared with exact results, and the current time
 * is passed in, so nothing depends on a real clock.
 */
#include <Lensbase/CaptureTimeUnit.h>
#include <Lensbase/TickshutterConfiguration.h>
#include <Lensbase/TickshutterProgress.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(TickshutterConfiguration, AnswersTheFirstProblemOfItsOwnMode)
{
    const Date now{100};
    const char* badCount = "Screenshot count must be between 1 and 10,000.";
    const char* badInterval = "Interval must be zero or greater.";
    // The first row breaks two rules and gets the count's message. NaN needs its own care, since
    // it is not less than zero either. An unknown mode is checked by count, an infinite duration
    // is refused, and the last row passes with a count and duration of -1 because its mode ignores
    // them.
    const std::pair<TickshutterConfiguration, QString> cases[] = {
        {{"Screenshots", 0, 0, now, -1}, badCount},
        {{"Screenshots", 1, 0, now, -1}, badInterval},
        {{"Screenshots", 1, 0, now, qQNaN()}, badInterval},
        {{"Screenshots", 10'000, 0, now, 0}, ""},
        {{"Anything", 10'001, 0, now, 0}, badCount},
        {{"Duration", 0, qInf(), now, 1}, "Duration must be greater than zero."},
        {{"Duration", 0, 60, now, 0}, "For time-based sessions, the interval must be greater than zero."},
        {{"Duration", 0, 60, now, 86'400}, ""},
        {{"Duration", 0, 60, now, 86'400.5}, "Interval must be 24 hours or less."},
        {{"End time", 1, 1, now, 1}, "Choose an end time in the future."},
        {{"End time", -1, -1, now + 1, 1}, ""},
    };
    for (const auto& [configuration, message] : cases)
        EXPECT_EQ(configuration.validationMessage(now).value_or(""), message);
}

TEST(CaptureTimeUnit, ConvertsAndPicksTheUnitToShow)
{
    using enum CaptureTimeUnit;
    // Values are rounded to three decimals: 100 / 3600 = 0.0277… gives 0.028.
    EXPECT_EQ(value(seconds, 1.0005), 1.001);
    EXPECT_EQ(value(hours, 100), 0.028);
    // Qualified because `using enum` makes plain `seconds` the enumerator here.
    EXPECT_EQ(lumagrid::seconds(minutes, 1.5), 90);

    // The largest unit that gives a whole number wins: 120 is 2 minutes, but 90 would be 1.5, so
    // it stays in seconds.
    for (auto [length, unit] : {std::pair{120.0, minutes}, {90, seconds}, {1.5, milliseconds}, {7200, hours}})
        EXPECT_EQ(resolve({}, length, intervalUnits), unit) << length;
    EXPECT_EQ(resolve({}, 0, durationUnits), seconds);
    EXPECT_EQ(resolve("hours", 90, intervalUnits), hours);
    // A stored unit counts only if it is among those offered; milliseconds are not offered for
    // durations, so the length decides.
    EXPECT_EQ(resolve("milliseconds", 5, durationUnits), seconds);
}

TEST(TickshutterProgress, WritesTheStatusLineAndItsClock)
{
    EXPECT_EQ(TickshutterProgress::text(3, "Screenshots", 10, 5, false), "Capturing · 3 of 10 screenshots");
    // The noun follows the total, not the number taken: "0 of 1 screenshot".
    EXPECT_EQ(TickshutterProgress::text(0, "Screenshots", 1, {}, false), "Capturing · 0 of 1 screenshot");
    EXPECT_EQ(TickshutterProgress::text(1, "Duration", 0, 245, true), "Paused · 1 screenshot · 4:05 left");
    EXPECT_EQ(TickshutterProgress::text(12, "End time", 0, {}, false), "Capturing · 12 screenshots");
    // Part seconds round up, so 3599.5 becomes 3600 and gains an hour field; negative time shows
    // as zero.
    for (auto [time, text] : {std::pair{0.2, "0:01"}, {3599.5, "1:00:00"}, {3725, "1:02:05"}, {-4, "0:00"}})
        EXPECT_EQ(TickshutterProgress::clock(time), text);
}
