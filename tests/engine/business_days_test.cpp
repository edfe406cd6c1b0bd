/*
 * Checks the business day functions against Model, a reference built from the same calendar,
 * weekend mask and day lists, and against dates worked out by hand. In the large random test one
 * seeded generator draws the day lists, then the extra masks, then the spans, so adding or moving
 * a draw changes the inputs that follow. A CompanyDays object holds the extra holidays and
 * workdays; a BusinessCalendar only points to it, so it must outlive the calendar. The smaller
 * tests pin single rules: counts, steps, rolls, names and the ends of the range.
 */
#include "engine/business_days.h"

#include "expected_holidays.h"
#include "tests/engine/business_model.h"
#include "tests/engine/civil_day.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// Calls Next until it gives NoDay. The parameter is the function's own object, so these calls do
// not advance one that the caller holds.
std::vector<DayNumber> Listed(HolidaysBetween holidays) {
    std::vector<DayNumber> days;
    for (DayNumber day = holidays.Next(); day != NoDay; day = holidays.Next()) {
        days.push_back(day);
    }
    return days;
}

// Extra days that meet the national holidays and the weekends where the random spans fall, repeat some,
// and lie outside the valid range; and a few across the whole range.
std::vector<DayNumber> MixedExtraDays(std::mt19937& random) {
    std::uniform_int_distribution<DayNumber> near(Day(1945, 1, 1), Day(2155, 12, 31));
    std::uniform_int_distribution<DayNumber> anywhere(FirstValidDay, LastValidDay);
    std::vector<DayNumber> days = {Day(2026, 5, 5), Day(2026, 5, 9), Day(2026, 5, 10),  Day(2019, 5, 1),
                                   FirstValidDay,   LastValidDay,    FirstValidDay - 1, LastValidDay + 1};
    // Every seventh national holiday also becomes an extra one, so a day that is a holiday twice
    // over must still be taken off once.
    for (size_t i = 0; i < std::size(ExpectedHolidays); i += 7) {
        days.push_back(Day(ExpectedHolidays[i].year, ExpectedHolidays[i].month, ExpectedHolidays[i].day));
    }
    for (int i = 0; i < 4000; ++i) {
        days.push_back(near(random));
    }
    for (int i = 0; i < 300; ++i) {
        days.push_back(anywhere(random));
    }
    // Repeats two entries already in the list; the 4,000 days drawn above make both indexes valid.
    days.push_back(days[100]);
    days.push_back(days[200]);
    return days;
}

// A span start: mostly where the national holidays are, sometimes anywhere.
DayNumber RandomDay(std::mt19937& random) {
    // One draw in five takes the whole range. The others stay within 1940 to 2160, a little wider
    // than the 1945 to 2155 where the extra days are dense, so spans can also start just outside
    // those years.
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
        return std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
    }
    return std::uniform_int_distribution<DayNumber>(Day(1940, 1, 1), Day(2160, 12, 31))(random);
}

// Workdays that meet the national holidays, the year-end days, the weekends and the extra holidays where
// the random spans fall, repeat some and lie outside the valid range; and a few across the whole range.
std::vector<DayNumber> MixedWorkdays(std::mt19937& random, const std::vector<DayNumber>& extra) {
    std::uniform_int_distribution<DayNumber> near(Day(1945, 1, 1), Day(2155, 12, 31));
    std::uniform_int_distribution<DayNumber> anywhere(FirstValidDay, LastValidDay);
    std::vector<DayNumber> days = {Day(2026, 5, 4), Day(2026, 5, 9), Day(2026, 12, 31), Day(2027, 1, 2),
                                   FirstValidDay,   LastValidDay,    FirstValidDay - 1, LastValidDay + 1};
    // The stride of 11 from index 3 meets the stride of 7 in MixedExtraDays at index 14 and every
    // 77 after it, so some national holidays are in both lists, and there the workday must win.
    for (size_t i = 3; i < std::size(ExpectedHolidays); i += 11) {
        days.push_back(Day(ExpectedHolidays[i].year, ExpectedHolidays[i].month, ExpectedHolidays[i].day));
    }
    for (size_t i = 0; i < std::size(ExpectedYearEndDays); i += 5) {
        days.push_back(Day(ExpectedYearEndDays[i].year, ExpectedYearEndDays[i].month, ExpectedYearEndDays[i].day));
    }
    // Taking every ninth extra holiday makes days that are closed and worked at once. The first,
    // 2026-05-05, is a national holiday, an extra holiday and a workday together.
    for (size_t i = 0; i < extra.size(); i += 9) {
        days.push_back(extra[i]);
    }
    for (int i = 0; i < 3000; ++i) {
        days.push_back(near(random));
    }
    for (int i = 0; i < 200; ++i) {
        days.push_back(anywhere(random));
    }
    days.push_back(days[50]);
    return days;
}

TEST(BusinessDays, AgreeWithADayByDayCount) {
    std::mt19937 random(20261225);
    const std::vector<DayNumber> mixed = MixedExtraDays(random);
    const std::vector<DayNumber> working = MixedWorkdays(random, mixed);
    // The masks run from no weekend day (0) through a single bit (1, 64) to 62 and 126, which
    // leave two weekdays and one weekday open, and NoBusinessWeekday, which leaves none. The
    // random masks below may repeat one of these.
    std::vector<int32_t> masks = {0, 1, 64, Weekend, 62, 126, NoBusinessWeekday};
    for (int i = 0; i < 3; ++i) {
        masks.push_back(std::uniform_int_distribution<int32_t>(0, 127)(random));
    }
    for (const int32_t weekend : masks) {
        for (const HolidayCalendar holidays : Calendars) {
            // Bit 0 of lists turns on the extra holidays and bit 1 the workdays: 2 means workdays
            // alone, 3 means both. 0 gives the calendar a null pointer instead of two empty lists.
            for (const int lists : {0, 1, 2, 3}) {
                const std::vector<DayNumber> extraDays = lists & 1 ? mixed : std::vector<DayNumber>{};
                const std::vector<DayNumber> workdays = lists & 2 ? working : std::vector<DayNumber>{};
                const CompanyDays company{ExtraDayList(extraDays), ExtraDayList(workdays)};
                const BusinessCalendar calendar{holidays, weekend, lists != 0 ? &company : nullptr};
                // The model gets the raw vectors, repeats and out-of-range days included, while
                // the calendar gets them through ExtraDayList. The comparison therefore covers the
                // sorting and merging done there as well.
                const Model model(holidays, weekend, extraDays, workdays);
                const std::string config = "weekend " + std::to_string(weekend) + " calendar " +
                                           std::to_string(static_cast<int>(holidays)) + " lists " +
                                           std::to_string(lists);

                EXPECT_EQ(BusinessDaysBetween(calendar, FirstValidDay, LastValidDay),
                          model.Count(FirstValidDay, LastValidDay))
                    << config;
                for (int i = 0; i < 150; ++i) {
                    const DayNumber first = RandomDay(random);
                    // last may come before first, which makes the count negative, and it may leave
                    // the valid range, since first can lie right at its end. The listed holidays
                    // are the same for both orders of the ends.
                    const DayNumber last = first + std::uniform_int_distribution<DayNumber>(-2000, 2000)(random);
                    EXPECT_EQ(BusinessDaysBetween(calendar, first, last), model.Count(first, last))
                        << config << ' ' << CivilFromDay(first) << ".." << CivilFromDay(last);
                    EXPECT_EQ(Listed(HolidaysBetween(calendar, first, last)), model.Holidays(first, last))
                        << config << ' ' << CivilFromDay(first) << ".." << CivilFromDay(last);
                    EXPECT_EQ(IsBusinessDayIn(calendar, first), model.IsBusiness(first)) << config << ' ' << first;
                    EXPECT_EQ(IsHolidayIn(calendar, first), model.IsHoliday(first)) << config << ' ' << first;

                    const int32_t days = std::uniform_int_distribution<int32_t>(-1200, 1200)(random);
                    EXPECT_EQ(BusinessDayAfter(calendar, first, days), model.Step(first, days))
                        << config << ' ' << CivilFromDay(first) << " + " << days;
                    // The 150 rounds give each of the five rolls 30 starting days.
                    const auto roll = static_cast<Roll>(i % 5);
                    EXPECT_EQ(RollBusinessDay(calendar, first, roll), model.Roll(first, roll))
                        << config << ' ' << CivilFromDay(first) << " roll " << i % 5;
                }
                // Steps and rolls that run out of the range, from days near its ends.
                for (int32_t offset = 0; offset < 12; ++offset) {
                    for (const DayNumber day : {FirstValidDay + offset, LastValidDay - offset}) {
                        for (const int32_t days : {1, 3, 9, -1, -3, -9}) {
                            EXPECT_EQ(BusinessDayAfter(calendar, day, days), model.Step(day, days))
                                << config << ' ' << day << " + " << days;
                        }
                        for (int32_t roll = 0; roll < 5; ++roll) {
                            EXPECT_EQ(RollBusinessDay(calendar, day, static_cast<Roll>(roll)),
                                      model.Roll(day, static_cast<Roll>(roll)))
                                << config << ' ' << day << " roll " << roll;
                        }
                    }
                }
            }
        }
    }
}

TEST(BusinessDays, LongRunsOfExtraHolidays) {
    // 100,000 days in a row, every weekday among them: the estimates from whole weeks fall short again and
    // again. And 100,000 spread over the whole range.
    std::vector<DayNumber> run(100000);
    // The run goes from 2000-01-01 through 2273-10-15, and 2000-01-01 + 100000 is Thursday
    // 2273-10-16. One step forward from Friday 1999-12-31 must therefore cross the whole run and
    // land there, and one step back from there must return to that Friday.
    for (DayNumber i = 0; i < 100000; ++i) {
        run[i] = Day(2000, 1, 1) + i;
    }
    std::mt19937 random(100000);
    std::vector<DayNumber> spread(100000);
    for (DayNumber& day : spread) {
        day = std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
    }
    // Both lists go through the same cases. Those placed around the ends of the run test its
    // edges; for the spread list they are ordinary starting days.
    for (const auto* days : {&run, &spread}) {
        const CompanyDays extra = Closing(*days);
        const BusinessCalendar calendar{HolidayCalendar::National, Weekend, &extra};
        const Model model(HolidayCalendar::National, Weekend, *days);
        const DayNumber before = Day(1999, 12, 31);
        const DayNumber after = Day(2000, 1, 1) + 100000;
        // The steps of 2,000,000 stay inside the range: it holds about 2.58 million Mondays to
        // Fridays, and the closed days take away far less than the difference. They test a long
        // walk, not the NoDay result.
        static const struct {
            DayNumber day;
            int32_t days;
        } cases[] = {{Day(1999, 12, 31), 1},          {Day(1999, 12, 20), 30},   {Day(2000, 1, 1) + 100000, -1},
                     {Day(2000, 1, 1) + 100003, -40}, {Day(2100, 6, 1), 3},      {Day(2100, 6, 1), -3},
                     {Day(1990, 1, 1), 30000},        {Day(2300, 1, 1), -30000}, {FirstValidDay, 2000000},
                     {LastValidDay, -2000000}};
        for (const auto& c : cases) {
            EXPECT_EQ(BusinessDayAfter(calendar, c.day, c.days), model.Step(c.day, c.days))
                << CivilFromDay(c.day) << " + " << c.days;
        }
        // This span is the whole run plus one open day at either end, so for the run the count is
        // 2.
        EXPECT_EQ(BusinessDaysBetween(calendar, before, after), model.Count(before, after));
        EXPECT_EQ(BusinessDaysBetween(calendar, LastValidDay, FirstValidDay), model.Count(LastValidDay, FirstValidDay));
        EXPECT_EQ(Listed(HolidaysBetween(calendar, LastValidDay, FirstValidDay)),
                  model.Holidays(FirstValidDay, LastValidDay));
    }
}

// The same runs with workdays among them: every 97th day of the run worked, and, under each weekend, 100,000
// workdays spread over the range (the only business days under Weekend 127), so that the estimates from whole
// weeks pass the answer and the search between the bounds finds it.
TEST(BusinessDays, LongRunsWithWorkdays) {
    std::vector<DayNumber> run(100000);
    std::vector<DayNumber> worked;
    for (DayNumber i = 0; i < 100000; ++i) {
        run[i] = Day(2000, 1, 1) + i;
        // 97 leaves 6 when divided by 7, so each worked day falls one weekday earlier than the one
        // before, and the 1,031 of them pass through the weekdays in turn.
        if (i % 97 == 0) {
            worked.push_back(run[i]);
        }
    }
    std::mt19937 random(97);
    std::vector<DayNumber> spread(100000);
    for (DayNumber& day : spread) {
        day = std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
    }
    // With the worked list and NoBusinessWeekday there are only 1,031 business days in the whole
    // range, so steps of 3,000 and 300,000 must give NoDay. The last row uses one list in both
    // roles: each of its days is closed and worked at once, and counts as worked.
    const struct {
        const std::vector<DayNumber>* holidays;
        const std::vector<DayNumber>* workdays;
        int32_t weekend;
    } configs[] = {{&run, &worked, Weekend},
                   {&run, &spread, Weekend},
                   {&run, &spread, NoBusinessWeekday},
                   {&run, &worked, NoBusinessWeekday},
                   {&spread, &spread, 126}};
    for (const auto& config : configs) {
        const CompanyDays company{ExtraDayList(*config.holidays), ExtraDayList(*config.workdays)};
        const BusinessCalendar calendar{HolidayCalendar::Government, config.weekend, &company};
        const Model model(HolidayCalendar::Government, config.weekend, *config.holidays, *config.workdays);
        // The starts lie before the run, twice inside it, just after it, and at both ends of the
        // range, where any step outward must give NoDay.
        for (const DayNumber day : {Day(1999, 12, 31), Day(2000, 1, 1) + 50000, Day(2000, 1, 1) + 100000,
                                    Day(2200, 1, 1), FirstValidDay, LastValidDay}) {
            for (const int32_t days : {1, 2, 5, 40, 3000, 300000, -1, -2, -5, -40, -3000, -300000}) {
                EXPECT_EQ(BusinessDayAfter(calendar, day, days), model.Step(day, days))
                    << config.weekend << ' ' << CivilFromDay(day) << " + " << days;
            }
            for (int32_t roll = 0; roll < 5; ++roll) {
                EXPECT_EQ(RollBusinessDay(calendar, day, static_cast<Roll>(roll)),
                          model.Roll(day, static_cast<Roll>(roll)))
                    << config.weekend << ' ' << CivilFromDay(day) << " roll " << roll;
            }
        }
        EXPECT_EQ(BusinessDaysBetween(calendar, LastValidDay, FirstValidDay), model.Count(LastValidDay, FirstValidDay));
    }
}

TEST(BusinessDays, Examples) {
    // The default calendar acts like National with Saturday and Sunday off, as the results below
    // show: Friday December 25 is open and the next business day is Monday.
    const BusinessCalendar calendar;
    const DayNumber friday = Day(2026, 12, 25);
    EXPECT_EQ(BusinessDayAfter(calendar, friday, 1), Day(2026, 12, 28));
    // Both ends count, so Friday and Monday make 2, and reversed ends give the same number with a
    // minus sign. A single day gives 1 if it is open and 0 if, like the Saturday below, it is
    // closed.
    EXPECT_EQ(BusinessDaysBetween(calendar, friday, Day(2026, 12, 28)), 2);
    EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 12, 28), friday), -2);
    EXPECT_EQ(BusinessDaysBetween(calendar, friday, friday), 1);
    EXPECT_EQ(BusinessDaysBetween(calendar, friday + 1, friday + 1), 0);
    // Golden Week 2026: Wednesday to Friday national, the next business day the Thursday after.
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 1), 1), Day(2026, 5, 7));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 7), -1), Day(2026, 5, 1));
    // Days 0 gives the day itself, a holiday or a weekend day too.
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 5), 0), Day(2026, 5, 5));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 9), 0), Day(2026, 5, 9));
}

TEST(BusinessDays, AnExtraHolidayIsTakenOffOnce) {
    // 2026-05-04 to 05-08: Monday to Wednesday national holidays. Extra: the Tuesday (also national), the
    // Friday, and the Saturday and Sunday after (weekend days).
    const CompanyDays extra = Closing({Day(2026, 5, 5), Day(2026, 5, 8), Day(2026, 5, 9), Day(2026, 5, 10)});
    const BusinessCalendar calendar{HolidayCalendar::National, Weekend, &extra};
    // Of these seven days only Thursday the 7th is left. Taking the Tuesday off once as national
    // and again as extra, or the Saturday and Sunday a second time, would push the count below 1.
    EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 5, 4), Day(2026, 5, 10)), 1);
    EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 5, 1), Day(2026, 5, 11)), 3);
    // The first step lands on Thursday the 7th and the second on Monday the 11th, past the extra
    // Friday and the weekend.
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 1), 2), Day(2026, 5, 11));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 11), -2), Day(2026, 5, 1));
    // The ends are reversed, yet the days come out in ascending order, each once. Sunday the 3rd
    // is listed because it is a national holiday; Saturday the 2nd is not, since a weekend day
    // alone is no holiday.
    EXPECT_EQ(Listed(HolidaysBetween(calendar, Day(2026, 5, 10), Day(2026, 5, 1))),
              (std::vector<DayNumber>{Day(2026, 5, 3), Day(2026, 5, 4), Day(2026, 5, 5), Day(2026, 5, 6),
                                      Day(2026, 5, 8), Day(2026, 5, 9), Day(2026, 5, 10)}));
    const BusinessCalendar extraOnly{HolidayCalendar::None, Weekend, &extra};
    // Without the national holidays Monday, Wednesday and Thursday are open: five weekdays less
    // the extra Tuesday and Friday.
    EXPECT_EQ(BusinessDaysBetween(extraOnly, Day(2026, 5, 4), Day(2026, 5, 10)), 3);
}

TEST(BusinessDays, HolidaysAndTheirNames) {
    const CompanyDays extra = Closing({Day(2026, 5, 5), Day(2026, 6, 1)});
    constexpr HolidayCalendar National = HolidayCalendar::National;
    constexpr HolidayCalendar None = HolidayCalendar::None;
    static const struct {
        HolidayCalendar holidays;
        DayNumber day;
        bool holiday;
        std::u16string_view name;
    } cases[] = {
        {National, Day(2026, 5, 5), true, u"Children's Day"},  // extra and national: the national name
        {National, Day(2026, 6, 1), true, u""},                // only an extra holiday
        {National, Day(2026, 6, 6), false, u""},               // a Saturday is no holiday by itself
        {National, Day(2026, 5, 6), true, u"Substitute Holiday"},
        {None, Day(2026, 5, 5), true, u""},
        {None, Day(2026, 5, 6), false, u""},
        {None, Day(2026, 6, 1), true, u""},
        {National, FirstValidDay - 1, false, u""},
    };
    // The flag and the name are checked separately because an empty name does not mean an ordinary
    // day: 2026-06-01 is a holiday that has no name.
    for (const auto& c : cases) {
        const BusinessCalendar calendar{c.holidays, Weekend, &extra};
        EXPECT_EQ(IsHolidayIn(calendar, c.day), c.holiday) << CivilFromDay(c.day);
        EXPECT_EQ(std::u16string(HolidayNameIn(calendar, c.day, HolidayLanguage::English)), std::u16string(c.name))
            << CivilFromDay(c.day);
    }
    const BusinessCalendar calendar{National, Weekend, nullptr};
    EXPECT_EQ(std::u16string(HolidayNameIn(calendar, Day(2026, 5, 5), HolidayLanguage::Japanese)), u"こどもの日");
    // With no company list the same Monday is an ordinary day.
    EXPECT_FALSE(IsHolidayIn(calendar, Day(2026, 6, 1)));
}

TEST(BusinessDays, RangeEndsAndExtremes) {
    const BusinessCalendar calendar;
    // 0100-01-01 and 9999-12-31 are Fridays.
    EXPECT_EQ(BusinessDayAfter(calendar, LastValidDay - 1, 1), LastValidDay);
    // One step from the Thursday reaches the last valid Friday. A second has no day left, and the
    // answer is NoDay rather than the last day again.
    EXPECT_EQ(BusinessDayAfter(calendar, LastValidDay - 1, 2), NoDay);
    EXPECT_EQ(BusinessDayAfter(calendar, LastValidDay, 1), NoDay);
    // FirstValidDay + 3 is the Monday after the first Friday, so one step back still fits and two
    // do not.
    EXPECT_EQ(BusinessDayAfter(calendar, FirstValidDay + 3, -1), FirstValidDay);
    EXPECT_EQ(BusinessDayAfter(calendar, FirstValidDay + 3, -2), NoDay);
    EXPECT_EQ(BusinessDayAfter(calendar, FirstValidDay, -1), NoDay);
    // The range has about 2.58 million Mondays to Fridays, so 3,000,000 steps cannot fit in either
    // direction. INT32_MIN is a case of its own, because its negation does not fit in 32 bits.
    for (const int32_t days : {INT32_MAX, INT32_MIN, 3000000, -3000000}) {
        EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 1, 5), days), NoDay) << days;
    }
    for (const DayNumber day : {INT32_MIN, FirstValidDay - 1, LastValidDay + 1, INT32_MAX}) {
        // A step of 0 gives the day itself only when that day is valid.
        EXPECT_EQ(BusinessDayAfter(calendar, day, 0), NoDay) << day;
        EXPECT_EQ(BusinessDayAfter(calendar, day, 1), NoDay) << day;
        EXPECT_FALSE(IsBusinessDayIn(calendar, day)) << day;
    }

    // With every day a business day the whole range is one count, and one step crosses it.
    const BusinessCalendar everyDay{HolidayCalendar::None, 0, nullptr};
    constexpr int32_t ValidDays = LastValidDay - FirstValidDay + 1;
    // Only the part of a span inside the valid range counts, here 3,615,900 days. A span wholly
    // outside it, as two lines below, counts 0.
    EXPECT_EQ(BusinessDaysBetween(everyDay, INT32_MIN, INT32_MAX), ValidDays);
    EXPECT_EQ(BusinessDaysBetween(everyDay, INT32_MAX, INT32_MIN), -ValidDays);
    EXPECT_EQ(BusinessDaysBetween(everyDay, LastValidDay + 1, INT32_MAX), 0);
    // Going from the first day to the last takes one step fewer than there are days, so ValidDays
    // - 1 just fits and ValidDays gives NoDay. The same holds backwards.
    EXPECT_EQ(BusinessDayAfter(everyDay, FirstValidDay, ValidDays - 1), LastValidDay);
    EXPECT_EQ(BusinessDayAfter(everyDay, FirstValidDay, ValidDays), NoDay);
    EXPECT_EQ(BusinessDayAfter(everyDay, LastValidDay, 1 - ValidDays), FirstValidDay);
    EXPECT_EQ(BusinessDayAfter(everyDay, LastValidDay, -ValidDays), NoDay);

    // No business weekday at all; bits above the seven weekdays play no part.
    const BusinessCalendar none{HolidayCalendar::National, NoBusinessWeekday, nullptr};
    EXPECT_EQ(BusinessDayAfter(none, Day(2026, 1, 5), 1), NoDay);
    EXPECT_EQ(BusinessDayAfter(none, Day(2026, 1, 5), -1), NoDay);
    EXPECT_EQ(BusinessDayAfter(none, Day(2026, 1, 5), 0), Day(2026, 1, 5));
    EXPECT_EQ(BusinessDaysBetween(none, FirstValidDay, LastValidDay), 0);
    // ~127 sets the 25 bits above the weekdays and makes the mask negative. The answers must still
    // be those for Weekend alone.
    const BusinessCalendar highBits{HolidayCalendar::National, Weekend | ~127, nullptr};
    EXPECT_EQ(BusinessDayAfter(highBits, Day(2026, 12, 25), 1), Day(2026, 12, 28));
    EXPECT_EQ(BusinessDaysBetween(highBits, Day(2026, 12, 25), Day(2026, 12, 28)), 2);
    EXPECT_TRUE(IsBusinessDayIn(highBits, Day(2026, 12, 25)));
}

TEST(BusinessDays, ExtraListIsSortedMergedAndValid) {
    // Nine entries go in: four lie outside the range and one is a repeat, so four remain.
    const ExtraDayList extra({Day(2026, 6, 2), LastValidDay + 1, Day(2026, 6, 1), INT32_MIN, Day(2026, 6, 2),
                              FirstValidDay, INT32_MAX, FirstValidDay - 1, LastValidDay});
    const std::span<const DayNumber> days = extra.Days();
    EXPECT_EQ(std::vector<DayNumber>(days.begin(), days.end()),
              (std::vector<DayNumber>{FirstValidDay, Day(2026, 6, 1), Day(2026, 6, 2), LastValidDay}));
    EXPECT_TRUE(ExtraDayList(std::vector<DayNumber>{}).Days().empty());

    // An object starts with the default lists: it answers as no lists do.
    const CompanyDays none;
    EXPECT_TRUE(none.Holidays().Days().empty());
    EXPECT_TRUE(none.Workdays().Days().empty());
    const BusinessCalendar withNone{HolidayCalendar::National, Weekend, &none};
    const BusinessCalendar without{HolidayCalendar::National, Weekend, nullptr};
    const DayNumber friday = Day(2026, 12, 25);
    EXPECT_EQ(BusinessDayAfter(withNone, friday, 1), BusinessDayAfter(without, friday, 1));
    // A long step back is compared as well, since it passes many weekends and holidays where an
    // empty list could be handled differently from a null pointer.
    EXPECT_EQ(BusinessDayAfter(withNone, friday, -400), BusinessDayAfter(without, friday, -400));
    EXPECT_EQ(BusinessDaysBetween(withNone, FirstValidDay, LastValidDay),
              BusinessDaysBetween(without, FirstValidDay, LastValidDay));
    EXPECT_FALSE(IsHolidayIn(withNone, friday));
    EXPECT_EQ(Listed(HolidaysBetween(withNone, Day(2026, 1, 1), Day(2026, 12, 31))),
              Listed(HolidaysBetween(without, Day(2026, 1, 1), Day(2026, 12, 31))));
}

TEST(BusinessDays, YearEndCalendars) {
    // Five business days after Friday 2026-12-25, and the business days up to 2027-01-07: the bank closes
    // Dec 31 and Jan 2 and 3, government offices Dec 29 to Jan 3. Sunday Jan 3 makes Monday Jan 4 nothing.
    static const struct {
        HolidayCalendar holidays;
        DayNumber fifth;
        int32_t through7th;
    } cases[] = {
        {HolidayCalendar::None, Day(2027, 1, 1), 10},
        {HolidayCalendar::National, Day(2027, 1, 4), 9},
        {HolidayCalendar::Bank, Day(2027, 1, 5), 8},
        {HolidayCalendar::Government, Day(2027, 1, 7), 6},
    };
    // For Bank the five steps land on Dec 28, 29, 30, Jan 4 and 5; for Government on Dec 28 and
    // then Jan 4 to 7. The count also includes its start: Dec 25, 28, 29, 30 and Jan 4 to 7 make
    // the 8 of Bank.
    for (const auto& c : cases) {
        const BusinessCalendar calendar{c.holidays, Weekend, nullptr};
        EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), 5), c.fifth) << static_cast<int>(c.holidays);
        // Stepping back returns to the start because Dec 25 is itself a business day. From a
        // closed start it would not: Saturday plus 1 is Monday, and Monday minus 1 is Friday.
        EXPECT_EQ(BusinessDayAfter(calendar, c.fifth, -5), Day(2026, 12, 25)) << static_cast<int>(c.holidays);
        EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 12, 25), Day(2027, 1, 7)), c.through7th)
            << static_cast<int>(c.holidays);
        EXPECT_TRUE(IsBusinessDayIn(calendar, Day(2027, 1, 4))) << static_cast<int>(c.holidays);
        EXPECT_FALSE(IsHolidayIn(calendar, Day(2027, 1, 4))) << static_cast<int>(c.holidays);
    }
}

TEST(BusinessDays, ExtraWorkdaysOpenAnyDay) {
    // A Saturday, a national holiday, a bank's year-end day and an extra holiday that is worked too.
    const std::vector<DayNumber> workdays = {Day(2026, 12, 26), Day(2027, 1, 11), Day(2026, 12, 31), Day(2027, 1, 15)};
    // The first list holds the extra holidays, the second the workdays. 2027-01-15 is in both and
    // therefore open; 2027-01-14 is only in the first and stays closed.
    const CompanyDays company(ExtraDayList({Day(2027, 1, 15), Day(2027, 1, 14)}), ExtraDayList(workdays));
    const BusinessCalendar bank{HolidayCalendar::Bank, Weekend, &company};
    for (const DayNumber day : workdays) {
        EXPECT_TRUE(IsBusinessDayIn(bank, day)) << CivilFromDay(day);
    }
    EXPECT_FALSE(IsBusinessDayIn(bank, Day(2027, 1, 14)));
    // IsHoliday does not look at the workdays.
    EXPECT_TRUE(IsHolidayIn(bank, Day(2027, 1, 11)));
    EXPECT_TRUE(IsHolidayIn(bank, Day(2027, 1, 15)));
    EXPECT_TRUE(IsHolidayIn(bank, Day(2026, 12, 31)));
    // Dec 25, 26 (Saturday, worked), 28, 29, 30, 31 (worked), Jan 4 .. 8, 11 (worked), 12, 13, 15 (worked).
    EXPECT_EQ(BusinessDaysBetween(bank, Day(2026, 12, 25), Day(2027, 1, 15)), 15);
    EXPECT_EQ(BusinessDayAfter(bank, Day(2026, 12, 25), 1), Day(2026, 12, 26));
    EXPECT_EQ(BusinessDayAfter(bank, Day(2026, 12, 30), 1), Day(2026, 12, 31));
    EXPECT_EQ(BusinessDayAfter(bank, Day(2027, 1, 13), 1), Day(2027, 1, 15));
    // The 14th is closed, so the three steps back land on the 13th, the 12th and the worked
    // national holiday on the 11th.
    EXPECT_EQ(BusinessDayAfter(bank, Day(2027, 1, 15), -3), Day(2027, 1, 11));
}

TEST(BusinessDays, NoBusinessWeekdayLeavesTheWorkdays) {
    const CompanyDays company(
        {}, ExtraDayList({Day(2026, 12, 20), Day(2027, 1, 15), FirstValidDay + 4, LastValidDay - 30}));
    // With no weekday open, the four listed workdays are the only business days. A step goes from
    // one to the next however far apart they are, and a step beyond the outermost one gives NoDay.
    const BusinessCalendar calendar{HolidayCalendar::National, NoBusinessWeekday, &company};
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), 1), Day(2027, 1, 15));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), 2), LastValidDay - 30);
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), 3), NoDay);
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), -1), Day(2026, 12, 20));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), -2), FirstValidDay + 4);
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 12, 25), -3), NoDay);
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2027, 1, 15), 0), Day(2027, 1, 15));
    // The ends are reversed, so the four workdays count as -4.
    EXPECT_EQ(BusinessDaysBetween(calendar, LastValidDay, FirstValidDay), -4);
    EXPECT_TRUE(IsBusinessDayIn(calendar, Day(2026, 12, 20)));
    EXPECT_FALSE(IsBusinessDayIn(calendar, Day(2026, 12, 21)));
}

TEST(BusinessDays, RollConventions) {
    // Marks a cell that expects the starting day. This works only while no case really expects day
    // 0 and NoDay is not 0.
    constexpr DayNumber Same = 0;  // the day itself
    const CompanyDays workdays(
        {}, ExtraDayList({Day(2026, 12, 20), Day(2027, 1, 15), FirstValidDay + 4, LastValidDay - 30}));
    const BusinessCalendar national{HolidayCalendar::National, Weekend, nullptr};
    const BusinessCalendar bank{HolidayCalendar::Bank, Weekend, nullptr};
    const BusinessCalendar closed{HolidayCalendar::National, NoBusinessWeekday, nullptr};
    const BusinessCalendar openOnWorkdays{HolidayCalendar::National, NoBusinessWeekday, &workdays};
    // The modified rolls turn round when the plain search leaves the month or finds nothing. On
    // openOnWorkdays, the day following 2026-12-25 is 2027-01-15, in another month, so modified
    // following gives 2026-12-20 instead. After LastValidDay nothing follows, so modified
    // following gives LastValidDay - 30, which is still in December.
    static const struct {
        const BusinessCalendar* calendar;
        DayNumber day;
        DayNumber following, preceding, modifiedFollowing, modifiedPreceding;
    } cases[] = {
        // A business day gives itself.
        {&national, Day(2026, 12, 25), Same, Same, Same, Same},
        {&national, Day(2026, 12, 26), Day(2026, 12, 28), Day(2026, 12, 25), Day(2026, 12, 28), Day(2026, 12, 25)},
        // A month's end on a Sunday: the modified roll stays in January.
        {&national, Day(2027, 1, 31), Day(2027, 2, 1), Day(2027, 1, 29), Day(2027, 1, 29), Day(2027, 1, 29)},
        // A month's start on a Saturday: the modified preceding roll stays in August.
        {&national, Day(2026, 8, 1), Day(2026, 8, 3), Day(2026, 7, 31), Day(2026, 8, 3), Day(2026, 8, 3)},
        // Golden Week.
        {&national, Day(2026, 5, 3), Day(2026, 5, 7), Day(2026, 5, 1), Day(2026, 5, 7), Day(2026, 5, 1)},
        {&national, Day(2027, 1, 1), Day(2027, 1, 4), Day(2026, 12, 31), Day(2027, 1, 4), Day(2027, 1, 4)},
        {&bank, Day(2026, 12, 31), Day(2027, 1, 4), Day(2026, 12, 30), Day(2026, 12, 30), Day(2026, 12, 30)},
        {&bank, Day(2027, 1, 2), Day(2027, 1, 4), Day(2026, 12, 30), Day(2027, 1, 4), Day(2027, 1, 4)},
        // The ends of the range: 0100-01-01 and 9999-12-31 are Fridays.
        {&national, FirstValidDay, Same, Same, Same, Same},
        {&national, FirstValidDay + 1, FirstValidDay + 3, FirstValidDay, FirstValidDay + 3, FirstValidDay},
        {&national, LastValidDay, Same, Same, Same, Same},
        {&national, LastValidDay - 5, LastValidDay - 4, LastValidDay - 7, LastValidDay - 4, LastValidDay - 7},
        // No business day at all, and business days only on the workdays.
        {&closed, Day(2026, 12, 25), NoDay, NoDay, NoDay, NoDay},
        {&closed, LastValidDay, NoDay, NoDay, NoDay, NoDay},
        {&openOnWorkdays, Day(2027, 1, 1), Day(2027, 1, 15), Day(2026, 12, 20), Day(2027, 1, 15), Day(2027, 1, 15)},
        {&openOnWorkdays, Day(2026, 12, 25), Day(2027, 1, 15), Day(2026, 12, 20), Day(2026, 12, 20), Day(2026, 12, 20)},
        {&openOnWorkdays, Day(2027, 1, 15), Same, Same, Same, Same},
        {&openOnWorkdays, FirstValidDay, FirstValidDay + 4, NoDay, FirstValidDay + 4, FirstValidDay + 4},
        {&openOnWorkdays, LastValidDay, NoDay, LastValidDay - 30, LastValidDay - 30, LastValidDay - 30},
    };
    for (const auto& c : cases) {
        // The index is the numeric value of Roll, so the order of the columns must match the enum.
        // Entry 0 belongs to the roll that leaves the day alone, and it gives the day even when
        // the calendar has it closed.
        const DayNumber expected[] = {c.day, c.following, c.preceding, c.modifiedFollowing, c.modifiedPreceding};
        for (int32_t roll = 0; roll < 5; ++roll) {
            EXPECT_EQ(RollBusinessDay(*c.calendar, c.day, static_cast<Roll>(roll)),
                      expected[roll] == Same ? c.day : expected[roll])
                << CivilFromDay(c.day) << " roll " << roll;
        }
    }
    // A number outside 0 to 4 is no Roll and gives NoDay, although this Saturday has a business
    // day on either side.
    for (const int32_t roll : {-1, 5, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(IsRoll(roll)) << roll;
        EXPECT_EQ(RollBusinessDay(national, Day(2026, 12, 26), static_cast<Roll>(roll)), NoDay) << roll;
    }
    for (const DayNumber day : {INT32_MIN, FirstValidDay - 1, LastValidDay + 1}) {
        // Even the roll that would leave the day unchanged gives NoDay for a day outside the
        // range.
        EXPECT_EQ(RollBusinessDay(national, day, Roll::None), NoDay) << day;
        EXPECT_EQ(RollBusinessDay(national, day, Roll::Following), NoDay) << day;
    }
}

TEST(BusinessDays, NamedExtraHolidays) {
    const DayNumber named = Day(2026, 6, 1);
    const std::u16string_view founding = u"創立記念日";
    const NamedDay names[] = {{named, u""},
                              {named, founding},
                              {named, u"second name"},
                              {Day(2026, 5, 5), u"company day"},
                              {Day(2026, 12, 31), u"closing"},
                              {Day(2026, 7, 1), u"not in the list"}};
    // The first non-empty name for a day wins, so the blank entry is passed over and the second
    // name is ignored. The name for 2026-07-01 has no effect because that day is not in the list,
    // and 2026-06-02 stays unnamed.
    const ExtraDayList list({named, Day(2026, 5, 5), Day(2026, 12, 31), Day(2026, 6, 2), named}, names);
    EXPECT_EQ(std::u16string(list.Name(named)), std::u16string(founding));
    EXPECT_EQ(std::u16string(list.Name(Day(2026, 5, 5))), u"company day");
    EXPECT_TRUE(list.Name(Day(2026, 6, 2)).empty());
    EXPECT_TRUE(list.Name(Day(2026, 7, 1)).empty());
    EXPECT_TRUE(ExtraDayList({named}).Name(named).empty());

    const CompanyDays company(list, {});
    // The calendar's own name comes before the company's. On 2026-12-31 Bank has a name of its
    // own, while for National the day is only a company holiday, so the company's name shows. A
    // listed day without a name gives an empty string.
    const struct {
        HolidayCalendar holidays;
        DayNumber day;
        std::u16string_view english;
    } cases[] = {
        {HolidayCalendar::National, Day(2026, 5, 5), u"Children's Day"},  // the national name first
        {HolidayCalendar::None, Day(2026, 5, 5), u"company day"},
        {HolidayCalendar::National, named, founding},
        {HolidayCalendar::Bank, Day(2026, 12, 31), u"Year-End and New Year Holiday"},
        {HolidayCalendar::National, Day(2026, 12, 31), u"closing"},
        {HolidayCalendar::Government, Day(2026, 6, 2), u""},
    };
    for (const auto& c : cases) {
        const BusinessCalendar calendar{c.holidays, Weekend, &company};
        EXPECT_EQ(std::u16string(HolidayNameIn(calendar, c.day, HolidayLanguage::English)), std::u16string(c.english))
            << CivilFromDay(c.day);
    }
}

}  // namespace
}  // namespace kalvor
