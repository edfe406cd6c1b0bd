/*
 * Pins the conversions between day numbers and civil dates with tables of known values, then
 * sweeps the range from 0100-01-01 to 9999-12-31 against std::chrono and against the tantzen
 * functions. The sweeps convert in both directions and also pass days that a month lacks, so
 * clamping is compared too. Weekdays, leap years, month grids and packed dates are checked
 * alongside.
 */
#include "engine/calendar.h"
#include "engine/tantzen.h"
#include "tests/engine/civil_day.h"

#include <chrono>
#include <initializer_list>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// Subtracting this from a day number gives the count that sys_days holds: 2451545 - 2440588 =
// 10957, which is 2000-01-01.
constexpr int32_t UnixEpochDay = 2440588;  // 1970-01-01

TEST(Civil, KnownDays) {
    static const struct {
        DayNumber day;
        CivilDate date;
    } cases[] = {
        {1757585, {100, 1, 1}},   {5373484, {9999, 12, 31}}, {2415019, {1899, 12, 30}},   {2299161, {1582, 10, 15}},
        {2451545, {2000, 1, 1}},  {1757584, {99, 12, 31}},   {5373485, {10000, 1, 1}},    {2451604, {2000, 2, 29}},
        {2415079, {1900, 2, 28}}, {1721120, {0, 3, 1}},      {13689325, {32767, 12, 31}},
    };
    // The table reaches past both ends of the valid range on purpose: CivilFromDay must still
    // convert 1757584, 5373485 and even year 32767.
    for (const auto& c : cases) {
        EXPECT_EQ(CivilFromDay(c.day), c.date) << c.day;
    }
    // Both limits are inclusive, so each is tested with its neighbour just outside.
    EXPECT_FALSE(IsValidDay(1757584));
    EXPECT_TRUE(IsValidDay(1757585));
    EXPECT_TRUE(IsValidDay(5373484));
    EXPECT_FALSE(IsValidDay(5373485));
}

TEST(Civil, DayFromCivilClampsPastTheMonthEnd) {
    static const struct {
        CivilDate date;
        DayNumber day;
    } cases[] = {
        {{1900, 2, 29}, 2415079},
        {{2000, 2, 30}, 2451604},
        {{2000, 2, 31}, 2451604},
        {{2004, 2, 29}, 2453065},
        {{2003, 2, 30}, 2452699},
        {{2003, 4, 31}, 2452760},
        {{2003, 4, 32767}, 2452760},
        // A day below 1 is not adjusted: it counts back from the month's start.
        {{2003, 3, 0}, 2452699},
        {{2003, 3, -1}, 2452698},
    };
    // A day past the month's end yields the last day, so 1900-02-29 gives the number of
    // 1900-02-28. Day 0 of March 2003 is the day before 1 March, 2452699, the same number that
    // 2003-02-30 is clamped to.
    for (const auto& c : cases) {
        EXPECT_EQ(DayFromCivil(c.date), c.day) << c.date;
    }
}

TEST(Civil, LeapYearsAndMonthLengths) {
    static const struct {
        int16_t year;
        bool leap;
    } years[] = {{2000, true}, {2004, true}, {1900, false}, {2100, false}, {2003, false},
                 {400, true},  {100, false}, {0, true},     {-4, true},    {-100, false}};
    for (const auto& y : years) {
        EXPECT_EQ(IsLeapYear(y.year), y.leap) << y.year;
        // February alone depends on the year; March and the out-of-range month 13 must give the
        // same answer in leap and common years.
        EXPECT_EQ(DaysInMonthOfYear(y.year, 2), y.leap ? 29 : 28) << y.year;
        EXPECT_EQ(DaysInMonthOfYear(y.year, 3), 31) << y.year;
        EXPECT_EQ(DaysInMonthOfYear(y.year, 13), OtherMonthLength) << y.year;
    }
    static const int16_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int16_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(DaysInMonth(m), lengths[m - 1]) << m;
    }
    // The extreme values would read far outside a table of twelve lengths if the month were used
    // as an index unchecked.
    for (const int16_t m : std::initializer_list<int16_t>{0, 13, -1, INT16_MIN, INT16_MAX}) {
        EXPECT_EQ(DaysInMonth(m), OtherMonthLength) << m;
    }
    EXPECT_TRUE(IsLeapYearOfDay(2451604));  // 2000-02-29
    // The last day of a leap year must still count as that year, not the next.
    EXPECT_TRUE(IsLeapYearOfDay(DayFromCivil({2004, 12, 31})));
    EXPECT_FALSE(IsLeapYearOfDay(DayFromCivil({2100, 6, 1})));
}

TEST(Civil, WeekdaysGridsAndPacking) {
    EXPECT_EQ(WeekdayOfDay(2451545), 7);  // 2000-01-01, Saturday
    EXPECT_EQ(WeekdayOfDay(2415019), 7);  // 1899-12-30
    EXPECT_EQ(WeekdayOfDay(2452884), 2);  // 2003-09-01, Monday
    EXPECT_EQ(WeekdayOfDay(2452883), 1);
    // Every day of September 2003 shares its grid.
    for (DayNumber day = 2452884; day < 2452884 + 30; ++day) {
        // The grid starts on the last day of the requested weekday on or before the 1st. 1
        // September 2003 is a Monday (2), so a start on Tuesday (3) goes back (2 - 3 + 7) % 7 = 6
        // days, and a start on Monday goes back none.
        EXPECT_EQ(MonthGridStart(day, 1), 2452883) << day;
        EXPECT_EQ(MonthGridStart(day, 2), 2452884) << day;
        EXPECT_EQ(MonthGridStart(day, 3), 2452878) << day;  // 2003-08-26
        EXPECT_EQ(MonthGridStart(day, 7), 2452882) << day;
    }
    EXPECT_EQ(PackedFromCivil({1989, 1, 8}), 19890108);
    EXPECT_EQ(PackedFromCivil({100, 1, 1}), 1000101);
    // The parts are added with their signs: -1 * 10000 + 1 * 100 + 1 = -9899.
    EXPECT_EQ(PackedFromCivil({-1, 1, 1}), -9899);
}

// The whole valid range, against the standard library's proleptic Gregorian calendar.
TEST(Civil, EveryValidDayRoundTripsAndAgreesWithChrono) {
    using namespace std::chrono;
    int mismatches = 0;
    // Taken from chrono once and then stepped by one per day, so the weekday must also advance
    // without a break over the whole range. The engine counts Sunday as 1, hence the + 1 in the
    // comparison.
    unsigned expectedWeekday = weekday{sys_days{days{FirstValidDay - UnixEpochDay}}}.c_encoding();  // 0 Sunday
    for (DayNumber j = FirstValidDay; j <= LastValidDay; ++j) {
        const CivilDate c = CivilFromDay(j);
        const year_month_day ymd{sys_days{days{j - UnixEpochDay}}};
        const bool same =
            c.year == static_cast<int>(ymd.year()) && c.month == static_cast<int>(static_cast<unsigned>(ymd.month())) &&
            c.day == static_cast<int>(static_cast<unsigned>(ymd.day())) && DayFromCivil(c) == j &&
            WeekdayOfDay(j) == static_cast<int32_t>(expectedWeekday) + 1 && IsLeapYearOfDay(j) == ymd.year().is_leap();
        // The counter rises only on a mismatch, because && stops early. A broken conversion could
        // fail on millions of days, so five are printed and the final check reports the total.
        if (!same && ++mismatches <= 5) {
            ADD_FAILURE() << "day " << j << ": " << c;
        }
        expectedWeekday = (expectedWeekday + 1) % 7;
    }
    EXPECT_EQ(mismatches, 0);
}

// The fast conversions used inside the valid range give exactly the prescribed arithmetic's results.
TEST(Civil, FastPathIsBitIdenticalToTantzen) {
    int mismatches = 0;
    for (DayNumber j = FirstValidDay; j <= LastValidDay; ++j) {
        const CivilDate fast = CivilFromDay(j);
        const CivilDate plain = tantzen::CivilFromDay(j);
        if (fast != plain && ++mismatches <= 5) {
            ADD_FAILURE() << "day " << j << ": " << fast << " against " << plain;
        }
    }
    // Days beyond any month's length, up to the largest the type holds, must clamp alike in both
    // versions.
    static const int16_t extraDays[] = {32, 100, INT16_MAX};
    for (int16_t y = 100; y <= 9999; ++y) {
        for (int16_t m = 1; m <= 12; ++m) {
            // Running to 31 in every month includes dates such as 30 February, so the clamped
            // results are compared as well.
            for (int16_t d = 1; d <= 31; ++d) {
                if (DayFromCivil({y, m, d}) != tantzen::DayFromCivil({y, m, d}) && ++mismatches <= 5) {
                    ADD_FAILURE() << y << '-' << m << '-' << d;
                }
            }
            for (const int16_t d : extraDays) {
                if (DayFromCivil({y, m, d}) != tantzen::DayFromCivil({y, m, d}) && ++mismatches <= 5) {
                    ADD_FAILURE() << y << '-' << m << '-' << d;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Clamping agrees with the standard library's last day of the month for every month of the range.
TEST(Civil, MonthEndsAgreeWithChrono) {
    using namespace std::chrono;
    for (int16_t y = 100; y <= 9999; ++y) {
        for (int16_t m = 1; m <= 12; ++m) {
            const year_month_day_last last{year{y}, month_day_last{month{static_cast<unsigned>(m)}}};
            // For February 2000 chrono counts 11016 days, and 11016 + 2440588 = 2451604. Passing
            // day 31 to DayFromCivil must reach the same day through clamping.
            const auto expected = static_cast<DayNumber>(sys_days{last}.time_since_epoch().count() + UnixEpochDay);
            ASSERT_EQ(DayFromCivil({y, m, 31}), expected) << y << '-' << m;
        }
    }
}

}  // namespace
}  // namespace kalvor
