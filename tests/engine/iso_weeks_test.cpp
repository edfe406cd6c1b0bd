#include "engine/iso_weeks.h"

#include "tests/engine/civil_day.h"

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace kalvor {

std::ostream& operator<<(std::ostream& out, const IsoWeekDate& date) {
    return out << date.year << "-W" << date.week << '-' << date.weekday;
}

namespace {

constexpr int32_t UnixEpochDay = 2440588;  // 1970-01-01

std::chrono::sys_days ChronoDay(DayNumber day) { return std::chrono::sys_days{std::chrono::days{day - UnixEpochDay}}; }

std::string TextOf(IsoWeekDate date) {
    char text[IsoWeekDateTextLength];
    return std::string(text, static_cast<size_t>(WriteIsoWeekDateText(date, text)));
}

std::u16string WideTextOf(IsoWeekDate date) {
    char16_t text[IsoWeekDateTextLength];
    return std::u16string(text, static_cast<size_t>(WriteIsoWeekDateText(date, text)));
}

TEST(IsoWeeks, KnownWeekDates) {
    static const struct {
        CivilDate civil;
        IsoWeekDate iso;
        const char* text;
    } cases[] = {
        {{2004, 12, 31}, {2004, 53, 5}, "2004-W53-5"},  // 2004 begins on a Thursday
        {{2005, 1, 1}, {2004, 53, 6}, "2004-W53-6"},
        {{2008, 12, 29}, {2009, 1, 1}, "2009-W01-1"},  // Mondays 29, 30 and 31 December open the next year
        {{2013, 12, 30}, {2014, 1, 1}, "2014-W01-1"},
        {{2018, 12, 31}, {2019, 1, 1}, "2019-W01-1"},
        {{2020, 12, 31}, {2020, 53, 4}, "2020-W53-4"},  // a leap year that begins on a Wednesday
        {{2021, 1, 3}, {2020, 53, 7}, "2020-W53-7"},
        {{2017, 1, 1}, {2016, 52, 7}, "2016-W52-7"},  // Sundays 1, 2 and 3 January close the year before
        {{2011, 1, 2}, {2010, 52, 7}, "2010-W52-7"},
        {{2010, 1, 3}, {2009, 53, 7}, "2009-W53-7"},
        {{2026, 1, 1}, {2026, 1, 4}, "2026-W01-4"},
        {{2026, 12, 25}, {2026, 52, 5}, "2026-W52-5"},
        {{2026, 12, 31}, {2026, 53, 4}, "2026-W53-4"},
        {{2000, 12, 31}, {2000, 52, 7}, "2000-W52-7"},
        {{2001, 1, 1}, {2001, 1, 1}, "2001-W01-1"},
        {{100, 1, 1}, {99, 53, 5}, "0099-W53-5"},
        {{100, 1, 3}, {99, 53, 7}, "0099-W53-7"},
        {{100, 1, 4}, {100, 1, 1}, "0100-W01-1"},
        {{9999, 1, 1}, {9998, 53, 5}, "9998-W53-5"},
        {{9999, 12, 27}, {9999, 52, 1}, "9999-W52-1"},
        {{9999, 12, 31}, {9999, 52, 5}, "9999-W52-5"},
    };
    for (const auto& c : cases) {
        const DayNumber day = DayFromCivil(c.civil);
        EXPECT_EQ(IsoWeekDateOfDay(day), c.iso) << c.civil;
        EXPECT_EQ(IsoWeekdayOfDay(day), c.iso.weekday) << c.civil;
        EXPECT_EQ(DayFromIsoWeekDate(c.iso), day) << c.civil;
        EXPECT_EQ(TextOf(c.iso), c.text) << c.civil;
        EXPECT_EQ(WideTextOf(c.iso), std::u16string(c.text, c.text + IsoWeekDateTextLength)) << c.civil;
    }
}

TEST(IsoWeeks, WeeksInYear) {
    static const struct {
        int16_t year;
        int16_t weeks;
    } cases[] = {
        {2004, 53},              // leap, begins on a Thursday
        {2015, 53},              // begins on a Thursday
        {2026, 53}, {2020, 53},  // leap, begins on a Wednesday
        {1992, 53}, {2008, 52},  // leap, begins on a Tuesday
        {2000, 52}, {2019, 52}, {99, 53}, {9998, 53}, {9999, 52},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsoWeeksInYear(c.year), c.weeks) << c.year;
    }
    // Every year std::chrono can hold, by the weekday of 1 January; -32768 repeats -32368 (400 years on).
    using namespace std::chrono;
    for (int32_t y = -32767; y <= 32767; ++y) {
        const year cy{y};
        const weekday first{sys_days{cy / January / 1}};
        const bool long_year = first == Thursday || (cy.is_leap() && first == Wednesday);
        ASSERT_EQ(IsoWeeksInYear(static_cast<int16_t>(y)), long_year ? 53 : 52) << y;
    }
    EXPECT_EQ(IsoWeeksInYear(INT16_MIN), IsoWeeksInYear(-32368));
}

// Every valid day against a count kept week by week: each Monday starts a new week, and week 1 of the
// ISO year in which its Thursday falls by std::chrono's civil calendar.
TEST(IsoWeeks, EveryValidDayAgreesWithAWeekByWeekCount) {
    using namespace std::chrono;
    // From a Monday of year 98, so that the count is right from the first ISO year change on.
    DayNumber day = Day(98, 6, 1);
    day -= static_cast<DayNumber>(weekday{ChronoDay(day)}.iso_encoding()) - 1;
    int16_t isoYear = 0;  // not known until the count reaches week 1
    int16_t week = 0;
    int mismatches = 0;
    for (; day <= LastValidDay; ++day) {
        const auto weekdayOfDay = static_cast<int16_t>(weekday{ChronoDay(day)}.iso_encoding());
        if (weekdayOfDay == 1) {
            const auto thursdayYear = static_cast<int16_t>(static_cast<int>(year_month_day{ChronoDay(day + 3)}.year()));
            if (thursdayYear != isoYear) {
                if (isoYear >= 99 && IsoWeeksInYear(isoYear) != week && ++mismatches <= 5) {
                    ADD_FAILURE() << "weeks of " << isoYear << ": " << IsoWeeksInYear(isoYear) << ", counted " << week;
                }
                isoYear = thursdayYear;
                week = 0;
            }
            ++week;
        }
        if (day < FirstValidDay) {
            continue;
        }
        const IsoWeekDate expected{isoYear, week, weekdayOfDay};
        char text[24];
        std::snprintf(text, sizeof text, "%04d-W%02d-%d", isoYear, week, weekdayOfDay);
        const bool same = IsoWeekDateOfDay(day) == expected && IsoWeekdayOfDay(day) == weekdayOfDay &&
                          DayFromIsoWeekDate(expected) == day && TextOf(expected) == text;
        if (!same && ++mismatches <= 5) {
            ADD_FAILURE() << "day " << day << ": " << IsoWeekDateOfDay(day) << ", counted " << expected;
        }
    }
    EXPECT_EQ(isoYear, 9999);
    EXPECT_EQ(week, 52);
    EXPECT_EQ(mismatches, 0);
}

TEST(IsoWeeks, DayFromIsoWeekDateChecksItsFields) {
    static const IsoWeekDate invalid[] = {
        {2020, 0, 1},      {2019, 53, 1},        {2026, 54, 1},        {2020, 1, 0},         {2020, 1, 8},
        {98, 53, 7},       {10000, 1, 1},        {9999, 53, 1},        {-1, -1, -1},         {INT16_MIN, 1, 1},
        {INT16_MAX, 1, 1}, {2020, INT16_MIN, 1}, {2020, INT16_MAX, 1}, {2020, 1, INT16_MIN}, {2020, 1, INT16_MAX},
    };
    for (const IsoWeekDate& date : invalid) {
        EXPECT_EQ(DayFromIsoWeekDate(date), InvalidWeekDate) << date;
    }
    // Valid fields that name a day outside 0100-01-01..9999-12-31.
    static const struct {
        IsoWeekDate iso;
        DayNumber day;
    } ends[] = {
        {{99, 1, 1}, NoDay},           {{99, 53, 4}, NoDay},   {{99, 53, 5}, FirstValidDay},
        {{9999, 52, 5}, LastValidDay}, {{9999, 52, 6}, NoDay}, {{9999, 52, 7}, NoDay},
    };
    for (const auto& c : ends) {
        EXPECT_EQ(DayFromIsoWeekDate(c.iso), c.day) << c.iso;
    }
    // Every year of the range with weeks and weekdays one beyond their bounds: valid fields give the day
    // whose week date they are, or NoDay at the range's ends.
    int mismatches = 0;
    for (int16_t y = 99; y <= 9999; ++y) {
        const int16_t weeks = IsoWeeksInYear(y);
        for (int16_t w = 0; w <= 54; ++w) {
            for (int16_t d = 0; d <= 8; ++d) {
                const IsoWeekDate date{y, w, d};
                const DayNumber day = DayFromIsoWeekDate(date);
                const bool valid = w >= 1 && w <= weeks && d >= 1 && d <= 7;
                const bool right = !valid         ? day == InvalidWeekDate
                                   : day == NoDay ? y == 99 || y == 9999
                                                  : IsoWeekDateOfDay(day) == date;
                if (!right && ++mismatches <= 5) {
                    ADD_FAILURE() << date << ": " << day;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(IsoWeeks, DaysOutsideTheValidRangeHaveNoWeekDate) {
    for (const DayNumber day : {FirstValidDay - 1, LastValidDay + 1, NoDay, NullDay, 0, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(IsoWeekDateOfDay(day), NoIsoWeekDate) << day;
        EXPECT_EQ(IsoWeekdayOfDay(day), -1) << day;
    }
    EXPECT_EQ(TextOf(NoIsoWeekDate), "");
    for (const IsoWeekDate& date : std::initializer_list<IsoWeekDate>{
             {10000, 1, 1}, {-1, 1, 1}, {2020, 0, 1}, {2020, 54, 1}, {2020, 1, 0}, {2020, 1, 8}}) {
        EXPECT_EQ(TextOf(date), "") << date;
    }
    EXPECT_EQ(TextOf({0, 1, 1}), "0000-W01-1");
}

}  // namespace
}  // namespace kalvor
