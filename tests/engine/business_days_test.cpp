/*
 * Checks business-day counts, steps and holiday lists against a slow model that keeps one flag per
 * valid day and walks day by day. Random spans and long runs of extra holidays go through both the
 * engine functions and the model, and the two results must be equal. Fixed examples then pin down
 * dates worked out by hand, holiday names, the ends of the valid range and the cleaning of the
 * extra-holiday list. The random tests use fixed seeds and draw in a fixed order, so adding or
 * moving a draw changes the cases after it.
 */
#include "engine/business_days.h"

#include "expected_holidays.h"
#include "tests/engine/civil_day.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// Weekend masks have one bit per weekday, from bit 0 for Sunday to bit 6 for Saturday; a set bit
// makes that weekday a day off.
constexpr int32_t Weekend = DefaultWeekend;
// Bits 0 to 6 all set (1 + 2 + 4 + 8 + 16 + 32 + 64), so no weekday is left to work on.
constexpr int32_t NoBusinessWeekday = 127;
constexpr DayNumber KnownSaturday = 2451545;  // 2000-01-01

// The plain model: a flag for every valid day, set from the independently computed national holidays and
// the extra days, and walked day by day.
class Model {
public:
    // The flag of a day sits at index day - FirstValidDay, so the vector covers both ends of the
    // range.
    Model(bool national, int32_t weekend, const std::vector<DayNumber>& extra)
        : weekend_(weekend), holiday_(LastValidDay - FirstValidDay + 1) {
        if (national) {
            for (const ExpectedHoliday& h : ExpectedHolidays) {
                // Written without a range check: the expected holidays must all be valid days.
                holiday_[Day(h.year, h.month, h.day) - FirstValidDay] = true;
            }
        }
        // Extra days outside the range are dropped here, as their index would lie outside the
        // vector. A repeated day, or one that is national too, sets the same flag again and so
        // still counts once.
        for (const DayNumber day : extra) {
            if (day >= FirstValidDay && day <= LastValidDay) {
                holiday_[day - FirstValidDay] = true;
            }
        }
    }

    // The validity test has to come first, because it guards the index.
    bool IsHoliday(DayNumber day) const { return IsValidDay(day) && holiday_[day - FirstValidDay]; }

    bool IsBusiness(DayNumber day) const {
        // Gives 1 for Sunday to 7 for Saturday. The remainder is negative for days before
        // KnownSaturday, hence the + 7 before the last % 7. KnownSaturday itself gives (0 + 7 + 6)
        // % 7 + 1 = 7, and the day after it (1 + 7 + 6) % 7 + 1 = 1.
        const int32_t weekday = ((day - KnownSaturday) % 7 + 7 + 6) % 7 + 1;
        return IsValidDay(day) && (weekend_ >> (weekday - 1) & 1) == 0 && !IsHoliday(day);
    }

    // Counts both end days, so a single business day gives 1. With the ends reversed the result is
    // the same count, negated.
    int32_t Count(DayNumber first, DayNumber last) const {
        // The sign is taken before the swap, which would hide the order of the arguments.
        const int32_t sign = first <= last ? 1 : -1;
        if (first > last) {
            std::swap(first, last);
        }
        int32_t count = 0;
        for (DayNumber day = first; day <= last; ++day) {
            count += IsBusiness(day);
        }
        return sign * count;
    }

    // Moves one day at a time and uses up a step only on a business day, so the start day itself
    // is never counted. With days 0 the loop does not run and the day comes back unchanged,
    // whatever kind of day it is. Leaving the valid range before the steps are used up gives
    // NoDay.
    DayNumber Step(DayNumber day, int32_t days) const {
        const int32_t direction = days > 0 ? 1 : -1;
        for (int32_t left = days * direction; left > 0;) {
            day += direction;
            if (!IsValidDay(day)) {
                return NoDay;
            }
            left -= IsBusiness(day);
        }
        return day;
    }

    // Ascending whichever end is given first, and including holidays that fall on weekend days;
    // the weekend mask plays no part.
    std::vector<DayNumber> Holidays(DayNumber first, DayNumber last) const {
        std::vector<DayNumber> days;
        for (DayNumber day = std::min(first, last); day <= std::max(first, last); ++day) {
            if (IsHoliday(day)) {
                days.push_back(day);
            }
        }
        return days;
    }

private:
    int32_t weekend_;
    std::vector<uint8_t> holiday_;
};

// Drains the iterator into a vector so that it can be compared with the model's list; NoDay marks
// its end.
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
    // Every seventh national holiday is also made an extra one, so that a day in both sets has to
    // be taken off just once.
    for (size_t i = 0; i < std::size(ExpectedHolidays); i += 7) {
        days.push_back(Day(ExpectedHolidays[i].year, ExpectedHolidays[i].month, ExpectedHolidays[i].day));
    }
    for (int i = 0; i < 4000; ++i) {
        days.push_back(near(random));
    }
    for (int i = 0; i < 300; ++i) {
        days.push_back(anywhere(random));
    }
    // Certain duplicates, whatever the random draws gave.
    days.push_back(days[100]);
    days.push_back(days[200]);
    return days;
}

// A span start: mostly where the national holidays are, sometimes anywhere.
DayNumber RandomDay(std::mt19937& random) {
    // One draw in five comes from the whole range. The rest come from 1940 to 2160, a little wider
    // than the 1945 to 2155 of the dense extra days, so spans also cross the edges of that period.
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
        return std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
    }
    return std::uniform_int_distribution<DayNumber>(Day(1940, 1, 1), Day(2160, 12, 31))(random);
}

TEST(BusinessDays, AgreeWithADayByDayCount) {
    std::mt19937 random(20261225);
    const std::vector<DayNumber> mixed = MixedExtraDays(random);
    // In order: no day off, Sunday only, Saturday only, the default, Monday to Friday off (62 = 2
    // + 4 + 8 + 16 + 32), all but Sunday off, and every day off. Three random masks follow.
    std::vector<int32_t> masks = {0, 1, 64, Weekend, 62, 126, NoBusinessWeekday};
    for (int i = 0; i < 3; ++i) {
        masks.push_back(std::uniform_int_distribution<int32_t>(0, 127)(random));
    }
    for (const int32_t weekend : masks) {
        for (const bool national : {true, false}) {
            for (const bool withExtra : {false, true}) {
                const std::vector<DayNumber> extraDays = withExtra ? mixed : std::vector<DayNumber>{};
                const ExtraHolidayList extra(extraDays);
                // The calendar is given the address of the list, so the list is declared before it
                // and outlives it. Without extra days the null pointer is tested instead of an
                // empty list.
                const BusinessCalendar calendar{national, weekend, withExtra ? &extra : nullptr};
                const Model model(national, weekend, extraDays);
                const std::string config = "weekend " + std::to_string(weekend) + " national " +
                                           std::to_string(national) + " extra " + std::to_string(withExtra);

                EXPECT_EQ(BusinessDaysBetween(calendar, FirstValidDay, LastValidDay),
                          model.Count(FirstValidDay, LastValidDay))
                    << config;
                for (int i = 0; i < 150; ++i) {
                    const DayNumber first = RandomDay(random);
                    // The end may lie before the start, which tests negative counts, or just
                    // outside the valid range, where the model finds no business days.
                    const DayNumber last = first + std::uniform_int_distribution<DayNumber>(-2000, 2000)(random);
                    EXPECT_EQ(BusinessDaysBetween(calendar, first, last), model.Count(first, last))
                        << config << ' ' << CivilFromDay(first) << ".." << CivilFromDay(last);
                    EXPECT_EQ(Listed(HolidaysBetween(calendar, first, last)), model.Holidays(first, last))
                        << config << ' ' << CivilFromDay(first) << ".." << CivilFromDay(last);
                    EXPECT_EQ(IsBusinessDayIn(calendar, first), model.IsBusiness(first)) << config << ' ' << first;
                    EXPECT_EQ(IsHolidayIn(calendar, first), model.IsHoliday(first)) << config << ' ' << first;

                    const int32_t days = std::uniform_int_distribution<int32_t>(-1200, 1200)(random);
                    // With no business weekday the model would reach the same NoDay, but only
                    // after walking to the end of the range.
                    const DayNumber expected =
                        weekend == NoBusinessWeekday && days != 0 ? NoDay : model.Step(first, days);
                    EXPECT_EQ(BusinessDayAfter(calendar, first, days), expected)
                        << config << ' ' << CivilFromDay(first) << " + " << days;
                }
                // The steps below would each make the model walk the whole range under this mask.
                if (weekend == NoBusinessWeekday) {
                    continue;
                }
                // Steps that run out of the range, from days near its ends.
                for (int32_t offset = 0; offset < 12; ++offset) {
                    // Both directions are tried at both ends, so steps lead into the range as well
                    // as out of it. Twelve offsets cover more than a week, so a start falls on
                    // each weekday.
                    for (const int32_t days : {1, 3, 9, -1, -3, -9}) {
                        for (const DayNumber day : {FirstValidDay + offset, LastValidDay - offset}) {
                            EXPECT_EQ(BusinessDayAfter(calendar, day, days), model.Step(day, days))
                                << config << ' ' << day << " + " << days;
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
    for (DayNumber i = 0; i < 100000; ++i) {
        run[i] = Day(2000, 1, 1) + i;
    }
    std::mt19937 random(100000);
    std::vector<DayNumber> spread(100000);
    for (DayNumber& day : spread) {
        // Draws may repeat a day; the list and the model both have to count it once.
        day = std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
    }
    for (const auto* days : {&run, &spread}) {
        const ExtraHolidayList extra(*days);
        const BusinessCalendar calendar{true, Weekend, &extra};
        const Model model(true, Weekend, *days);
        // The days on either side of the unbroken run. The first is a Friday; the second is a
        // Thursday, since 100000 % 7 = 5 days on from Saturday 2000-01-01. With that run, a step
        // of 1 from the first has to pass all 100,000 days to reach the second.
        const DayNumber before = Day(1999, 12, 31);
        const DayNumber after = Day(2000, 1, 1) + 100000;
        static const struct {
            DayNumber day;
            int32_t days;
        } cases[] = {{Day(1999, 12, 31), 1},          {Day(1999, 12, 20), 30},   {Day(2000, 1, 1) + 100000, -1},
                     {Day(2000, 1, 1) + 100003, -40}, {Day(2100, 6, 1), 3},      {Day(2100, 6, 1), -3},
                     {Day(1990, 1, 1), 30000},        {Day(2300, 1, 1), -30000}, {FirstValidDay, 2000000},
                     {LastValidDay, -2000000}};
        // The steps of two million stay inside the range: it has about 3.6 million days, some 2.58
        // million of them weekdays, and the holidays take off far fewer than the difference.
        for (const auto& c : cases) {
            EXPECT_EQ(BusinessDayAfter(calendar, c.day, c.days), model.Step(c.day, c.days))
                << CivilFromDay(c.day) << " + " << c.days;
        }
        EXPECT_EQ(BusinessDaysBetween(calendar, before, after), model.Count(before, after));
        EXPECT_EQ(BusinessDaysBetween(calendar, LastValidDay, FirstValidDay), model.Count(LastValidDay, FirstValidDay));
        // The engine gets the ends reversed and the model gets them in order; both lists must
        // still be ascending.
        EXPECT_EQ(Listed(HolidaysBetween(calendar, LastValidDay, FirstValidDay)),
                  model.Holidays(FirstValidDay, LastValidDay));
    }
}

TEST(BusinessDays, Examples) {
    const BusinessCalendar calendar;
    const DayNumber friday = Day(2026, 12, 25);
    EXPECT_EQ(BusinessDayAfter(calendar, friday, 1), Day(2026, 12, 28));
    // Friday and Monday both count, the weekend between them does not. Swapping the ends gives -2.
    EXPECT_EQ(BusinessDaysBetween(calendar, friday, Day(2026, 12, 28)), 2);
    EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 12, 28), friday), -2);
    EXPECT_EQ(BusinessDaysBetween(calendar, friday, friday), 1);
    EXPECT_EQ(BusinessDaysBetween(calendar, friday + 1, friday + 1), 0);
    // Golden Week 2026: Wednesday to Friday national, the next business day the Thursday after.
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 1), 1), Day(2026, 5, 7));
    // The way back from Thursday passes the holidays of Wednesday, Tuesday and Monday, then the
    // weekend, and lands on Friday the 1st.
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 7), -1), Day(2026, 5, 1));
    // Days 0 gives the day itself, a holiday or a weekend day too.
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 5), 0), Day(2026, 5, 5));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 9), 0), Day(2026, 5, 9));
}

TEST(BusinessDays, AnExtraHolidayIsTakenOffOnce) {
    // 2026-05-04 to 05-08: Monday to Wednesday national holidays. Extra: the Tuesday (also national), the
    // Friday, and the Saturday and Sunday after (weekend days).
    const ExtraHolidayList extra({Day(2026, 5, 5), Day(2026, 5, 8), Day(2026, 5, 9), Day(2026, 5, 10)});
    const BusinessCalendar calendar{true, Weekend, &extra};
    // Only Thursday the 7th is left: Monday to Wednesday are national, Friday is extra, and the
    // weekend was off already. Taking the Tuesday or the weekend days off twice would make the
    // count too low.
    EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 5, 4), Day(2026, 5, 10)), 1);
    // The 1st, the 7th and the 11th.
    EXPECT_EQ(BusinessDaysBetween(calendar, Day(2026, 5, 1), Day(2026, 5, 11)), 3);
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 1), 2), Day(2026, 5, 11));
    EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 5, 11), -2), Day(2026, 5, 1));
    // The ends are reversed, yet the list ascends. The 5th, both national and extra, appears once,
    // and holidays on weekend days are listed too: the 3rd, 9th and 10th.
    EXPECT_EQ(Listed(HolidaysBetween(calendar, Day(2026, 5, 10), Day(2026, 5, 1))),
              (std::vector<DayNumber>{Day(2026, 5, 3), Day(2026, 5, 4), Day(2026, 5, 5), Day(2026, 5, 6),
                                      Day(2026, 5, 8), Day(2026, 5, 9), Day(2026, 5, 10)}));
    const BusinessCalendar extraOnly{false, Weekend, &extra};
    // Without national holidays Monday, Wednesday and Thursday are business days; the extra
    // Tuesday and Friday are not.
    EXPECT_EQ(BusinessDaysBetween(extraOnly, Day(2026, 5, 4), Day(2026, 5, 10)), 3);
}

TEST(BusinessDays, HolidaysAndTheirNames) {
    const ExtraHolidayList extra({Day(2026, 5, 5), Day(2026, 6, 1)});
    static const struct {
        bool national;
        DayNumber day;
        bool holiday;
        std::u16string_view name;
    } cases[] = {
        {true, Day(2026, 5, 5), true, u"Children's Day"},  // extra and national: the national name
        {true, Day(2026, 6, 1), true, u""},                // only an extra holiday
        {true, Day(2026, 6, 6), false, u""},               // a Saturday is no holiday by itself
        {true, Day(2026, 5, 6), true, u"Substitute Holiday"},
        {false, Day(2026, 5, 5), true, u""},
        {false, Day(2026, 5, 6), false, u""},
        {false, Day(2026, 6, 1), true, u""},
        {true, FirstValidDay - 1, false, u""},
    };
    // The extra list is attached in each case, so only the national flag and the day vary.
    for (const auto& c : cases) {
        const BusinessCalendar calendar{c.national, Weekend, &extra};
        EXPECT_EQ(IsHolidayIn(calendar, c.day), c.holiday) << c.national << ' ' << CivilFromDay(c.day);
        EXPECT_EQ(std::u16string(HolidayNameIn(calendar, c.day, HolidayLanguage::English)), std::u16string(c.name))
            << c.national << ' ' << CivilFromDay(c.day);
    }
    const BusinessCalendar calendar{true, Weekend, nullptr};
    EXPECT_EQ(std::u16string(HolidayNameIn(calendar, Day(2026, 5, 5), HolidayLanguage::Japanese)), u"こどもの日");
    // The same day is a holiday in the table above only through the extra list.
    EXPECT_FALSE(IsHolidayIn(calendar, Day(2026, 6, 1)));
}

TEST(BusinessDays, RangeEndsAndExtremes) {
    const BusinessCalendar calendar;
    // 0100-01-01 and 9999-12-31 are Fridays.
    EXPECT_EQ(BusinessDayAfter(calendar, LastValidDay - 1, 1), LastValidDay);
    // The start is a Thursday; the first step uses up the final Friday, and the second has nowhere
    // to go.
    EXPECT_EQ(BusinessDayAfter(calendar, LastValidDay - 1, 2), NoDay);
    EXPECT_EQ(BusinessDayAfter(calendar, LastValidDay, 1), NoDay);
    // Three days after the first Friday is a Monday, so one step back skips the weekend and lands
    // exactly on the first valid day.
    EXPECT_EQ(BusinessDayAfter(calendar, FirstValidDay + 3, -1), FirstValidDay);
    EXPECT_EQ(BusinessDayAfter(calendar, FirstValidDay + 3, -2), NoDay);
    EXPECT_EQ(BusinessDayAfter(calendar, FirstValidDay, -1), NoDay);
    // Three million steps exceed the weekdays of the whole range, so NoDay is due in either
    // direction. The INT32 limits also test that a huge step does not wrap round to a valid day.
    for (const int32_t days : {INT32_MAX, INT32_MIN, 3000000, -3000000}) {
        EXPECT_EQ(BusinessDayAfter(calendar, Day(2026, 1, 5), days), NoDay) << days;
    }
    // A day outside the range gives NoDay even for 0 steps, whereas a valid day is returned as it
    // is.
    for (const DayNumber day : {INT32_MIN, FirstValidDay - 1, LastValidDay + 1, INT32_MAX}) {
        EXPECT_EQ(BusinessDayAfter(calendar, day, 0), NoDay) << day;
        EXPECT_EQ(BusinessDayAfter(calendar, day, 1), NoDay) << day;
        EXPECT_FALSE(IsBusinessDayIn(calendar, day)) << day;
    }

    // With every day a business day the whole range is one count, and one step crosses it.
    const BusinessCalendar everyDay{false, 0, nullptr};
    constexpr int32_t ValidDays = LastValidDay - FirstValidDay + 1;
    // Only the valid part of a span counts, so the widest possible one gives exactly the size of
    // the range, and one wholly outside gives 0.
    EXPECT_EQ(BusinessDaysBetween(everyDay, INT32_MIN, INT32_MAX), ValidDays);
    EXPECT_EQ(BusinessDaysBetween(everyDay, INT32_MAX, INT32_MIN), -ValidDays);
    EXPECT_EQ(BusinessDaysBetween(everyDay, LastValidDay + 1, INT32_MAX), 0);
    // The start day is not counted as a step, so ValidDays - 1 steps reach the last day and one
    // more runs off the end.
    EXPECT_EQ(BusinessDayAfter(everyDay, FirstValidDay, ValidDays - 1), LastValidDay);
    EXPECT_EQ(BusinessDayAfter(everyDay, FirstValidDay, ValidDays), NoDay);
    EXPECT_EQ(BusinessDayAfter(everyDay, LastValidDay, 1 - ValidDays), FirstValidDay);
    EXPECT_EQ(BusinessDayAfter(everyDay, LastValidDay, -ValidDays), NoDay);

    // No business weekday at all; bits above the seven weekdays play no part.
    const BusinessCalendar none{true, NoBusinessWeekday, nullptr};
    EXPECT_EQ(BusinessDayAfter(none, Day(2026, 1, 5), 1), NoDay);
    EXPECT_EQ(BusinessDayAfter(none, Day(2026, 1, 5), -1), NoDay);
    EXPECT_EQ(BusinessDayAfter(none, Day(2026, 1, 5), 0), Day(2026, 1, 5));
    EXPECT_EQ(BusinessDaysBetween(none, FirstValidDay, LastValidDay), 0);
    // ~127 sets each bit from 7 up, the sign bit included, so the mask is negative; the results
    // must match those of the plain default weekend.
    const BusinessCalendar highBits{true, Weekend | ~127, nullptr};
    EXPECT_EQ(BusinessDayAfter(highBits, Day(2026, 12, 25), 1), Day(2026, 12, 28));
    EXPECT_EQ(BusinessDaysBetween(highBits, Day(2026, 12, 25), Day(2026, 12, 28)), 2);
    EXPECT_TRUE(IsBusinessDayIn(highBits, Day(2026, 12, 25)));
}

TEST(BusinessDays, ExtraListIsSortedMergedAndValid) {
    // Nine entries become four: the four outside the range are dropped and the repeated 2 June is
    // merged. Both end days of the range are valid and stay.
    const ExtraHolidayList extra({Day(2026, 6, 2), LastValidDay + 1, Day(2026, 6, 1), INT32_MIN, Day(2026, 6, 2),
                                  FirstValidDay, INT32_MAX, FirstValidDay - 1, LastValidDay});
    const std::span<const DayNumber> days = extra.Days();
    // Copied into a vector because std::span has no equality operator.
    EXPECT_EQ(std::vector<DayNumber>(days.begin(), days.end()),
              (std::vector<DayNumber>{FirstValidDay, Day(2026, 6, 1), Day(2026, 6, 2), LastValidDay}));
    EXPECT_TRUE(ExtraHolidayList(std::vector<DayNumber>{}).Days().empty());

    // An object starts with the default list: it answers as no list does.
    const ExtraHolidayList none;
    EXPECT_TRUE(none.Days().empty());
    const BusinessCalendar withNone{true, Weekend, &none};
    const BusinessCalendar without{true, Weekend, nullptr};
    const DayNumber friday = Day(2026, 12, 25);
    // The empty list and the null pointer are compared with each other, not with fixed dates, so
    // this holds only that the two ways of having no extra days agree.
    EXPECT_EQ(BusinessDayAfter(withNone, friday, 1), BusinessDayAfter(without, friday, 1));
    EXPECT_EQ(BusinessDayAfter(withNone, friday, -400), BusinessDayAfter(without, friday, -400));
    EXPECT_EQ(BusinessDaysBetween(withNone, FirstValidDay, LastValidDay),
              BusinessDaysBetween(without, FirstValidDay, LastValidDay));
    EXPECT_FALSE(IsHolidayIn(withNone, friday));
    EXPECT_EQ(Listed(HolidaysBetween(withNone, Day(2026, 1, 1), Day(2026, 12, 31))),
              Listed(HolidaysBetween(without, Day(2026, 1, 1), Day(2026, 12, 31))));
}

}  // namespace
}  // namespace kalvor
