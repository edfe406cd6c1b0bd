/*
 * Holds the national holiday lookup to two outside sources: a table of named days and the
 * astronomical equinox days. The table is walked in step with the calendar, so a missing, extra or
 * misnamed holiday fails on its own date, and the index of days must match the same table.
 * Hand-picked dates pin the years in which a rule starts, moves or ends. The remaining tests cover
 * counts, names and days beyond the table.
 */
#include "engine/holidays.h"

#include "expected_holidays.h"
#include "tests/engine/astronomical_equinoxes.h"
#include "tests/engine/civil_day.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// A day without a holiday comes out as an empty string, because HolidayKind::None has an empty
// name; the empty rows of the edge cases rely on that.
std::u16string English(DayNumber day) {
    return std::u16string(HolidayKindName(NationalHolidayOf(day), HolidayLanguage::English));
}

// The table that the Python script computed day by day (ascending), compared on every day of the valid
// range: the same days with the same names in both languages, and nothing outside 1948-07-20 to 2150-12-31.
TEST(Holidays, EveryDayMatchesTheIndependentComputation) {
    std::vector<DayNumber> expectedDays;
    for (const ExpectedHoliday& h : ExpectedHolidays) {
        expectedDays.push_back(Day(h.year, h.month, h.day));
    }
    // The first table row not yet met. Rows must be strictly ascending: after a repeated or
    // misplaced day this would stay stuck, and the following holiday would fail as unexpected.
    size_t next = 0;
    for (DayNumber day = FirstValidDay; day <= LastValidDay; ++day) {
        const HolidayKind kind = NationalHolidayOf(day);
        if (next == expectedDays.size() || expectedDays[next] != day) {
            ASSERT_EQ(kind, HolidayKind::None) << CivilFromDay(day);
            continue;
        }
        // expectedDays was filled in table order, so one index serves both. If the lookup misses
        // this day, the kind is None and its empty name fails the comparisons below.
        const ExpectedHoliday& expected = ExpectedHolidays[next++];
        EXPECT_EQ(std::u16string(HolidayKindName(kind, HolidayLanguage::Japanese)), std::u16string(expected.japanese))
            << CivilFromDay(day);
        EXPECT_EQ(std::u16string(HolidayKindName(kind, HolidayLanguage::English)), std::u16string(expected.english))
            << CivilFromDay(day);
    }
    // A row for a day outside the valid range is never reached by the loop and is caught here.
    EXPECT_EQ(next, expectedDays.size());

    const std::span<const DayNumber> days = NationalHolidayIndex().Days();
    EXPECT_EQ(std::vector<DayNumber>(days.begin(), days.end()), expectedDays);
}

// Many rows stand on either side of a change: September 15 is empty in 1965 and named in 1966.
// Substitutes move past holidays: May 4, 2008 is a Sunday and the 5th is a holiday, so the 6th is
// the substitute. September 22, 2026 lies between holidays on the 21st and 23rd and becomes a
// Citizens' Holiday; in 2107 they fall on the 19th and 23rd, so the 22nd stays empty.
TEST(Holidays, RulesAtTheirEdges) {
    static const struct {
        CivilDate date;
        std::u16string_view english;  // empty: no holiday
    } cases[] = {
        {{1948, 7, 19}, u""},
        {{1948, 9, 23}, u"Autumnal Equinox Day"},  // the first holiday of the Act
        {{1948, 11, 3}, u"Culture Day"},
        {{1948, 11, 23}, u"Labor Thanksgiving Day"},
        {{1949, 1, 1}, u"New Year's Day"},
        {{1949, 1, 15}, u"Coming of Age Day"},
        {{1949, 3, 21}, u"Vernal Equinox Day"},
        {{1949, 4, 29}, u"The Emperor's Birthday"},
        {{1949, 5, 3}, u"Constitution Memorial Day"},
        {{1949, 5, 5}, u"Children's Day"},
        {{1959, 4, 10}, u"The Wedding Ceremony of Crown Prince Akihito"},
        {{1960, 3, 20}, u"Vernal Equinox Day"},  // int() toward zero: floor would give the 21st
        {{1965, 9, 15}, u""},
        {{1966, 9, 15}, u"Respect for the Aged Day"},
        {{1966, 10, 10}, u"Health and Sports Day"},
        {{1966, 2, 11}, u""},
        {{1967, 2, 11}, u"National Foundation Day"},
        {{1973, 4, 29}, u"The Emperor's Birthday"},
        {{1973, 4, 30}, u"Substitute Holiday"},  // the first substitute
        {{1979, 9, 24}, u"Autumnal Equinox Day"},
        {{1988, 5, 4}, u"Citizens' Holiday"},
        {{1989, 2, 24}, u"The Funeral Ceremony of Emperor Showa"},
        {{1989, 4, 29}, u"Greenery Day"},
        {{1989, 12, 23}, u"The Emperor's Birthday"},
        {{1990, 11, 12}, u"The Enthronement Ceremony"},
        {{1992, 5, 4}, u"Substitute Holiday"},  // not a citizens' holiday
        {{1993, 6, 9}, u"The Wedding Ceremony of Crown Prince Naruhito"},
        {{1995, 7, 20}, u""},
        {{1996, 7, 20}, u"Marine Day"},
        {{1997, 5, 4}, u""},  // a Sunday between two holidays, before 2007
        {{1999, 1, 15}, u"Coming of Age Day"},
        {{2000, 1, 10}, u"Coming of Age Day"},
        {{2000, 1, 15}, u""},
        {{2000, 10, 9}, u"Health and Sports Day"},
        {{2003, 7, 21}, u"Marine Day"},
        {{2003, 9, 15}, u"Respect for the Aged Day"},
        {{2006, 4, 29}, u"Greenery Day"},
        {{2006, 5, 4}, u"Citizens' Holiday"},
        {{2007, 4, 29}, u"Showa Day"},
        {{2007, 5, 4}, u"Greenery Day"},
        {{2008, 5, 6}, u"Substitute Holiday"},  // after two holidays in a row
        {{2009, 5, 6}, u"Substitute Holiday"},
        {{2009, 9, 22}, u"Citizens' Holiday"},
        {{2015, 8, 11}, u""},
        {{2016, 8, 11}, u"Mountain Day"},
        {{2018, 12, 23}, u"The Emperor's Birthday"},
        {{2019, 2, 23}, u""},
        {{2019, 4, 30}, u"Citizens' Holiday"},
        {{2019, 5, 1}, u"The Emperor's Enthronement Day"},
        {{2019, 5, 2}, u"Citizens' Holiday"},
        {{2019, 10, 14}, u"Health and Sports Day"},
        {{2019, 10, 22}, u"The Enthronement Ceremony Day"},
        {{2019, 12, 23}, u""},
        {{2020, 2, 23}, u"The Emperor's Birthday"},
        {{2020, 2, 24}, u"Substitute Holiday"},
        {{2020, 7, 20}, u""},
        {{2020, 7, 23}, u"Marine Day"},
        {{2020, 7, 24}, u"Sports Day"},
        {{2020, 8, 10}, u"Mountain Day"},
        {{2020, 8, 11}, u""},
        {{2020, 10, 12}, u""},
        {{2021, 7, 19}, u""},
        {{2021, 7, 22}, u"Marine Day"},
        {{2021, 7, 23}, u"Sports Day"},
        {{2021, 8, 8}, u"Mountain Day"},
        {{2021, 8, 9}, u"Substitute Holiday"},
        {{2021, 10, 11}, u""},
        {{2022, 10, 10}, u"Sports Day"},
        {{2026, 9, 22}, u"Citizens' Holiday"},
        {{2107, 9, 19}, u"Respect for the Aged Day"},
        {{2107, 9, 22}, u""},
        {{2107, 9, 23}, u"Autumnal Equinox Day"},  // the formula says the 24th; the equinox is at 23:37 JST
        {{2107, 9, 24}, u""},
        {{2150, 1, 1}, u"New Year's Day"},
        {{2150, 3, 21}, u"Vernal Equinox Day"},
        {{2150, 11, 23}, u"Labor Thanksgiving Day"},
        {{2151, 1, 1}, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(English(DayFromCivil(c.date)), std::u16string(c.english)) << c.date;
    }
}

TEST(Holidays, CountsOfYearsAndOfTheWholeTable) {
    static const struct {
        int16_t year;
        int32_t count;
    } cases[] = {{1948, 3}, {2019, 22}, {2020, 18}, {2021, 17}};
    for (const auto& c : cases) {
        int32_t count = 0;
        for (DayNumber day = Day(c.year, 1, 1); day <= Day(c.year, 12, 31); ++day) {
            // The comparison adds 1 for a holiday and 0 otherwise. 1948 gives 3: September 23,
            // November 3 and November 23.
            count += NationalHolidayOf(day) != HolidayKind::None;
        }
        EXPECT_EQ(count, c.count) << c.year;
    }
    EXPECT_EQ(NationalHolidayIndex().Days().size(), 3320u);
    EXPECT_EQ(NationalHolidayIndex().Days().front(), Day(1948, 9, 23));
    EXPECT_EQ(NationalHolidayIndex().Days().back(), Day(2150, 11, 23));
}

TEST(Holidays, NamesInBothLanguages) {
    EXPECT_EQ(std::u16string(HolidayKindName(HolidayKind::Substitute, HolidayLanguage::Japanese)), u"振替休日");
    EXPECT_EQ(std::u16string(HolidayKindName(HolidayKind::Citizens, HolidayLanguage::Japanese)), u"国民の休日");
    EXPECT_EQ(std::u16string(HolidayKindName(HolidayKind::Citizens, HolidayLanguage::English)), u"Citizens' Holiday");
    // The loop relies on Citizens having the highest value. A kind added after it would go
    // unchecked here, and a name for value 26 would break the expectation after the loop.
    for (int32_t k = 0; k <= static_cast<int32_t>(HolidayKind::Citizens); ++k) {
        const auto kind = static_cast<HolidayKind>(k);
        const std::u16string_view japanese = HolidayKindName(kind, HolidayLanguage::Japanese);
        const std::u16string_view english = HolidayKindName(kind, HolidayLanguage::English);
        EXPECT_EQ(japanese.empty(), kind == HolidayKind::None) << k;
        EXPECT_EQ(english.empty(), kind == HolidayKind::None) << k;
        EXPECT_EQ(english.find(u'\u2019'), std::u16string_view::npos) << k;  // the plain apostrophe only
        // An unknown language gives an empty name even for a real holiday, with no fallback to
        // Japanese or English.
        EXPECT_TRUE(HolidayKindName(kind, static_cast<HolidayLanguage>(2)).empty()) << k;
        EXPECT_TRUE(HolidayKindName(kind, static_cast<HolidayLanguage>(-1)).empty()) << k;
    }
    EXPECT_TRUE(HolidayKindName(static_cast<HolidayKind>(26), HolidayLanguage::English).empty());
    EXPECT_TRUE(HolidayKindName(static_cast<HolidayKind>(255), HolidayLanguage::Japanese).empty());
}

TEST(Holidays, NoneOutsideTheTable) {
    // FirstValidDay and LastValidDay are real dates that the table doesn't reach, so they must
    // give None just like numbers outside the valid range.
    for (const DayNumber day :
         {INT32_MIN, -1, 0, FirstValidDay, FirstHolidayDay - 1, LastHolidayDay + 1, LastValidDay, INT32_MAX}) {
        EXPECT_EQ(NationalHolidayOf(day), HolidayKind::None) << day;
    }
}

// Every equinox day of the table against the astronomical computation kept beside the tests: the day of
// the month that holds it, and no other day of that month.
TEST(Holidays, EquinoxDaysAreTheAstronomicalOnes) {
    for (const AstronomicalEquinox& e : AstronomicalEquinoxes) {
        for (const auto& [month, day, kind] :
             {std::tuple{int16_t{3}, e.vernalDay, HolidayKind::VernalEquinoxDay},
              std::tuple{int16_t{9}, e.autumnalDay, HolidayKind::AutumnalEquinoxDay}}) {
            // Only March is skipped; the autumnal equinox of 1948 is the table's first holiday and
            // is still checked.
            if (e.year == 1948 && month == 3) {
                continue;  // before the Act
            }
            // The bool counts as 1, so September runs to 30 and March to 31.
            for (int16_t d = 1; d <= 31 - (month == 9); ++d) {
                // Both sides must be true on the equinox and false on the month's other days, so a
                // second equinox fails as surely as a missing one. A substitute holiday after a
                // Sunday equinox has its own kind and doesn't match.
                EXPECT_EQ(NationalHolidayOf(Day(e.year, month, d)) == kind, d == day)
                    << e.year << '-' << month << '-' << d;
            }
        }
    }
    // That is 203 rows, one for each year from 1948 to 2150. Without this check a shortened table
    // would pass the loop unnoticed.
    EXPECT_EQ(std::size(AstronomicalEquinoxes), 2150u - 1948u + 1u);
}

}  // namespace
}  // namespace kalvor
