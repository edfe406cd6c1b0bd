// Results for inputs outside 0100..9999, pinned so that every build is seen to compute the same
// wrapped 32-bit arithmetic and the same truncation of doubles that no integer can hold.
#include "engine/calendar.h"
#include "tests/engine/civil_day.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

TEST(OutOfRange, DayNumbers) {
    static const struct {
        DayNumber day;
        CivilDate civil;
        int32_t weekday;
        DayNumber gridFromSunday, sundayAfter, saturdayBefore;
    } cases[] = {
        {0, {-4712, 0, -1}, 2, 6, 6, NoDay},
        {-1, {-4712, 0, -2}, 1, 6, 6, NoDay},
        {1721119, {0, 3, 1}, 3, 1721117, 1721124, NoDay},  // truncating division: not 0000-02-29
        {INT32_MIN, {-4712, 0, -1}, 0, 6, -2147483647, NoDay},
        {INT32_MAX, {-4712, 0, -2}, -1, 6, -2147483647, NoDay},     // the step after wraps around
        {13689326, {-32768, 1, 1}, 2, -10247210, NoDay, 13689324},  // year 32768 wraps to -32768
        {100000000, {6934, 8, 7}, 4, 4253864, NoDay, 99999996},
        {-100000000, {-16358, -8, -13}, 0, -4253852, -99999999, NoDay},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CivilFromDay(c.day), c.civil) << c.day;
        EXPECT_EQ(WeekdayOfDay(c.day), c.weekday) << c.day;
        EXPECT_EQ(MonthGridStart(c.day, 1), c.gridFromSunday) << c.day;
        EXPECT_EQ(WeekdayAfter(c.day, 1), c.sundayAfter) << c.day;
        EXPECT_EQ(WeekdayBefore(c.day, 7), c.saturdayBefore) << c.day;
    }
    EXPECT_EQ(SerialFromDay(INT32_MIN), 2145068629.0);
    EXPECT_EQ(SerialFromDay(INT32_MAX), 2145068628.0);
}

TEST(OutOfRange, CivilFields) {
    static const struct {
        CivilDate civil;
        DayNumber day;
    } cases[] = {
        {{2000, 0, 1}, 2451514},
        {{2000, 13, 1}, 2451911},
        {{-32768, -32768, 32767}, -11249906},
        {{32767, 32767, -32768}, 14658829},
        {{-32768, 2, 29}, -10247146},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFromCivil(c.civil), c.day) << c.civil;
    }
}

TEST(OutOfRange, Serials) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    static const struct {
        double serial;
        DayNumber day;
        ClockSeconds seconds;
    } cases[] = {
        // Beyond a 64-bit integer the truncation is INT64_MIN, whose low 32 bits are 0.
        {1e300, 2415019, 0},
        {-1e300, 2415019, 0},
        {9.3e18, 2415019, 0},
        {-9.3e18, 2415019, 0},
        {-9223372036854775808.0, 2415019, 0},
        {9223372036854774784.0, 2413995, 0},
        // Inside 64 bits only the low 32 bits count.
        {2147483648.5, -2145068629, 43200},
        {1e15, -1528079957, 0},
        {12884901893.0, 2415024, 0},
        {5e-324, 2415019, 0},
        {-5e-324, 2415019, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFromSerial(c.serial), c.day) << c.serial;
        EXPECT_EQ(SecondsFromSerial(c.serial), c.seconds) << c.serial;
    }
    // No fraction can be taken of these: the 32-bit truncation of NaN is INT32_MIN.
    for (const double x : {nan, -nan, inf, -inf}) {
        EXPECT_EQ(DayFromSerial(x), 2415019) << x;
        EXPECT_EQ(SecondsFromSerial(x), INT32_MIN) << x;
    }
}

// Past 9999 no period begins or ends, the month included; a fiscal year 9999 still has its first day.
TEST(OutOfRange, PeriodsOfYear10000) {
    const DayNumber newYear = LastValidDay + 1;
    EXPECT_EQ(PeriodOfDay(newYear, PeriodKind::Year, 1), 10000);
    for (const int16_t period : {PeriodYear, PeriodMonth}) {
        EXPECT_EQ(PeriodBounds(newYear, period, 1), (DayBounds{NoDay, NoDay})) << period;
    }
    EXPECT_EQ(DayInPeriod(newYear, InfoMonth, 1), -1);
    EXPECT_EQ(WeekInPeriod(newYear, InfoMonth, 1, 1), -1);
    EXPECT_EQ(WeeksInPeriod(newYear, PeriodMonth, 1, 1, false), -1);

    const DayNumber fiscal9999 = Day(10000, 1, 15);
    EXPECT_EQ(PeriodBounds(fiscal9999, PeriodYear, 4), (DayBounds{Day(9999, 4, 1), NoDay}));
    EXPECT_EQ(DayInPeriod(fiscal9999, InfoYear, 4), 290);
}

}  // namespace
}  // namespace kalvor
