/*
 * Checks the rank that decides which calendars close a day against tables computed outside the
 * engine. A day is a holiday in a calendar when its rank is below the calendar's numeric value, so
 * low ranks close the most calendars. The first test merges two tables into one map and walks the
 * valid range with it; the others pin single dates, names and counts. Calendars here have 0 as
 * their second field, so no weekday is closed and holidays alone decide.
 */
#include "engine/holiday_calendars.h"

#include "engine/business_days.h"
#include "expected_holidays.h"
#include "tests/engine/business_model.h"
#include "tests/engine/civil_day.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

struct ExpectedName {
    int32_t rank;  // as ClosingRank
    std::u16string_view japanese, english;
};

// Every day that some calendar closes, from the script's tables.
std::unordered_map<DayNumber, ExpectedName> ExpectedClosedDays() {
    std::unordered_map<DayNumber, ExpectedName> days;
    for (const ExpectedHoliday& h : ExpectedHolidays) {
        days[Day(h.year, h.month, h.day)] = {0, h.japanese, h.english};
    }
    // The assignment replaces an entry already there, so a day in both tables would lose rank 0
    // and its holiday name. The year-end table must therefore leave out national holidays such as
    // January 1.
    for (const ExpectedYearEndDay& y : ExpectedYearEndDays) {
        days[Day(y.year, y.month, y.day)] = {y.bank ? 1 : 2, u"年末年始", u"Year-End and New Year Holiday"};
    }
    return days;
}

// Every valid day under each calendar: its rank, whether it is a holiday, and its names.
TEST(HolidayCalendars, EveryDayMatchesTheIndependentTables) {
    const std::unordered_map<DayNumber, ExpectedName> expected = ExpectedClosedDays();
    for (DayNumber day = FirstValidDay; day <= LastValidDay; ++day) {
        const auto found = expected.find(day);
        const int32_t rank = found == expected.end() ? NeverClosed : found->second.rank;
        ASSERT_EQ(ClosingRank(day), rank) << CivilFromDay(day);
        for (const HolidayCalendar holidays : Calendars) {
            const BusinessCalendar calendar{holidays, 0, nullptr};
            // A calendar of value 2 closes ranks 0 and 1 and leaves rank 2 open. NeverClosed must
            // not be below any calendar's value.
            const bool closed = rank < static_cast<int32_t>(holidays);
            ASSERT_EQ(IsHolidayIn(calendar, day), closed) << CivilFromDay(day) << ' ' << static_cast<int>(holidays);
            ASSERT_EQ(IsBusinessDayIn(calendar, day), !closed) << CivilFromDay(day);
            if (found == expected.end()) {
                continue;
            }
            // A listed day that this calendar leaves open must give an empty name, not the name
            // another calendar would show.
            EXPECT_EQ(std::u16string(HolidayNameIn(calendar, day, HolidayLanguage::Japanese)),
                      std::u16string(closed ? found->second.japanese : u""))
                << CivilFromDay(day) << ' ' << static_cast<int>(holidays);
            EXPECT_EQ(std::u16string(HolidayNameIn(calendar, day, HolidayLanguage::English)),
                      std::u16string(closed ? found->second.english : u""))
                << CivilFromDay(day) << ' ' << static_cast<int>(holidays);
        }
    }
    // The walk can't see index entries that are repeated or lie outside the valid range; the sizes
    // show them.
    EXPECT_EQ(CalendarHolidayIndex().Days().size(), expected.size());
}

TEST(HolidayCalendars, YearEndDaysAtTheirEdges) {
    static const struct {
        CivilDate date;
        int32_t rank;
    } cases[] = {
        {{1947, 12, 31}, NeverClosed},  // before the national table
        {{1948, 12, 28}, NeverClosed},
        {{1948, 12, 29}, 2},
        {{1948, 12, 31}, 1},
        {{1949, 1, 1}, 0},  // New Year's Day
        {{1949, 1, 2}, 1},
        {{1949, 1, 4}, NeverClosed},
        {{2023, 1, 2}, 0},  // the substitute for Sunday January 1
        {{2023, 1, 3}, 1},
        {{2026, 12, 30}, 2},
        {{2027, 1, 3}, 1},
        {{2027, 1, 4}, NeverClosed},  // a Sunday year-end day makes no substitute
        {{2150, 12, 31}, 1},
        {{2151, 1, 2}, NeverClosed},
        {{9999, 12, 31}, NeverClosed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClosingRank(DayFromCivil(c.date)), c.rank) << c.date;
    }
    for (const DayNumber day : {INT32_MIN, -1, FirstValidDay - 1, LastValidDay + 1, INT32_MAX}) {
        EXPECT_EQ(ClosingRank(day), NeverClosed) << day;
    }
    EXPECT_EQ(std::u16string(YearEndName(HolidayLanguage::Japanese)), u"年末年始");
    EXPECT_EQ(std::u16string(YearEndName(HolidayLanguage::English)), u"Year-End and New Year Holiday");
    EXPECT_TRUE(YearEndName(static_cast<HolidayLanguage>(2)).empty());
}

TEST(HolidayCalendars, NationalCountsStay) {
    const BusinessCalendar national{HolidayCalendar::National, 0, nullptr};
    static const struct {
        int16_t year;
        int32_t count;
    } cases[] = {{2019, 22}, {2020, 18}, {2021, 17}};
    for (const auto& c : cases) {
        // Both end days count, hence the + 1: 2019 has 365 days and 22 holidays, which leaves 343
        // business days. Holidays on weekends are subtracted too.
        EXPECT_EQ(BusinessDaysBetween(national, Day(c.year, 1, 1), Day(c.year, 12, 31)),
                  Day(c.year, 12, 31) - Day(c.year, 1, 1) + 1 - c.count)
            << c.year;
    }
    EXPECT_EQ(BusinessDaysBetween(national, FirstHolidayDay, LastHolidayDay),
              LastHolidayDay - FirstHolidayDay + 1 - 3320);
}

}  // namespace
}  // namespace kalvor
