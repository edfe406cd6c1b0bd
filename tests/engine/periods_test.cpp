/*
 * Tests how a day is placed in a fiscal year that starts in month fm, and which first and last day
 * a period has. PeriodOfDay turns a day and fm into a number such as a quarter from 1 to 4,
 * HalfPeriod and QuarterPeriod turn that number into a selector, and PeriodBounds resolves the
 * selector within the day's fiscal year. Fixed tables pin the results, and the last test chains
 * these calls over the whole range. A missing number is -1 and a missing bound is NoDay.
 */
#include "engine/calendar.h"
#include "tests/engine/civil_day.h"

#include <initializer_list>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// With fm 4, 2003-03-31 ends fiscal year 2002: March is month 12, so quarter 4 and half 2. For
// 0100-02-01 the fiscal year would be 99 and becomes -1, yet half, quarter and month keep their
// values. The era follows the fiscal date: 1990-01-05 counts as 1989-01-05, before the change on 8
// January, hence era 2 year 64, while 1990-01-10 gives era 3 year 1.
TEST(Periods, ClassifiesDays) {
    static const struct {
        CivilDate date;
        int16_t fm;
        int16_t year, half, quarter, month, day, era, eraYear;
    } cases[] = {
        {{2003, 3, 31}, 4, 2002, 2, 4, 12, 31, 3, 14},
        {{2003, 4, 1}, 4, 2003, 1, 1, 1, 1, 3, 15},
        {{2004, 1, 1}, 4, 2003, 2, 4, 10, 1, 3, 15},
        {{2003, 9, 12}, 1, 2003, 2, 3, 9, 12, 3, 15},
        {{100, 2, 1}, 4, -1, 2, 4, 11, 1, -1, -1},
        {{100, 2, 1}, 1, 100, 1, 1, 2, 1, -1, -1},
        {{9999, 12, 31}, 12, 9999, 1, 1, 1, 31, -1, -1},
        // The era of the fiscal date: the fiscal year with the date's own month and day.
        {{1989, 2, 1}, 4, 1988, 2, 4, 11, 1, 2, 63},
        {{1990, 1, 5}, 4, 1989, 2, 4, 10, 5, 2, 64},
        {{1990, 1, 10}, 4, 1989, 2, 4, 10, 10, 3, 1},
        {{1989, 4, 1}, 4, 1989, 1, 1, 1, 1, 3, 1},
        {{1989, 1, 7}, 1, 1989, 1, 1, 1, 7, 2, 64},
        {{1989, 1, 8}, 1, 1989, 1, 1, 1, 8, 3, 1},
    };
    for (const auto& c : cases) {
        const DayNumber day = DayFromCivil(c.date);
        SCOPED_TRACE(testing::Message() << c.date << " fm " << c.fm);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::Year, c.fm), c.year);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::Half, c.fm), c.half);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::Quarter, c.fm), c.quarter);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::Month, c.fm), c.month);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::Day, c.fm), c.day);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::Era, c.fm), c.era);
        EXPECT_EQ(PeriodOfDay(day, PeriodKind::EraYear, c.fm), c.eraYear);
    }
    for (const int16_t kind : std::initializer_list<int16_t>{-1, 7, INT16_MAX, INT16_MIN}) {
        EXPECT_EQ(PeriodOfDay(Day(2003, 5, 15), static_cast<PeriodKind>(kind), 4), -1) << kind;
    }
}

// Both bounds are inclusive, and either can be NoDay by itself. The struct is named so that
// operator<< can take it.
struct BoundsRow {
    CivilDate date;
    int16_t fm, period;
    DayNumber first, last;
};

std::ostream& operator<<(std::ostream& out, const BoundsRow& c) {
    return out << c.date << " fm " << c.fm << " period " << c.period;
}

TEST(Periods, BoundsOfTheYearThatContainsTheDay) {
    static const BoundsRow cases[] = {
        // Fiscal year 2003 with fm 4; a selector names a period of the day's year, not its own period.
        {{2003, 5, 15}, 4, PeriodYear, Day(2003, 4, 1), Day(2004, 3, 31)},
        {{2003, 5, 15}, 4, PeriodFirstHalf, Day(2003, 4, 1), Day(2003, 9, 30)},
        {{2003, 5, 15}, 4, PeriodSecondHalf, Day(2003, 10, 1), Day(2004, 3, 31)},
        {{2003, 5, 15}, 4, PeriodFirstQuarter, Day(2003, 4, 1), Day(2003, 6, 30)},
        {{2003, 5, 15}, 4, PeriodSecondQuarter, Day(2003, 7, 1), Day(2003, 9, 30)},
        {{2003, 5, 15}, 4, PeriodThirdQuarter, Day(2003, 10, 1), Day(2003, 12, 31)},
        {{2003, 5, 15}, 4, PeriodFourthQuarter, Day(2004, 1, 1), Day(2004, 3, 31)},
        {{2004, 3, 31}, 4, PeriodFourthQuarter, Day(2004, 1, 1), Day(2004, 3, 31)},
        {{2003, 5, 15}, 4, PeriodMonth, Day(2003, 5, 1), Day(2003, 5, 31)},
        // A February end is the 29th in a leap year.
        {{2003, 3, 1}, 3, PeriodYear, Day(2003, 3, 1), Day(2004, 2, 29)},
        {{2004, 2, 29}, 3, PeriodSecondHalf, Day(2003, 9, 1), Day(2004, 2, 29)},
        {{2003, 7, 7}, 3, PeriodFourthQuarter, Day(2003, 12, 1), Day(2004, 2, 29)},
        {{2004, 3, 1}, 3, PeriodYear, Day(2004, 3, 1), Day(2005, 2, 28)},
        {{2004, 2, 10}, 1, PeriodMonth, Day(2004, 2, 1), Day(2004, 2, 29)},
        {{2100, 2, 10}, 1, PeriodMonth, Day(2100, 2, 1), Day(2100, 2, 28)},
        // Year 100 before the first month has no fiscal year; its month still has bounds.
        {{100, 2, 1}, 4, PeriodYear, NoDay, NoDay},
        {{100, 2, 1}, 4, PeriodFourthQuarter, NoDay, NoDay},
        {{100, 2, 1}, 4, PeriodMonth, Day(100, 2, 1), Day(100, 2, 28)},
        {{100, 2, 1}, 1, PeriodYear, Day(100, 1, 1), Day(100, 12, 31)},
        // Fiscal year 9999 runs into 10000: each bound is checked on its own.
        {{9999, 5, 1}, 4, PeriodYear, Day(9999, 4, 1), NoDay},
        {{9999, 5, 1}, 4, PeriodFirstHalf, Day(9999, 4, 1), Day(9999, 9, 30)},
        {{9999, 5, 1}, 4, PeriodSecondHalf, Day(9999, 10, 1), NoDay},
        {{9999, 5, 1}, 4, PeriodThirdQuarter, Day(9999, 10, 1), Day(9999, 12, 31)},
        {{9999, 5, 1}, 4, PeriodFourthQuarter, NoDay, NoDay},
        {{9999, 12, 31}, 1, PeriodYear, Day(9999, 1, 1), Day(9999, 12, 31)},
        {{9999, 12, 31}, 1, PeriodMonth, Day(9999, 12, 1), Day(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        // The outer parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ(PeriodBounds(DayFromCivil(c.date), c.period, c.fm), (DayBounds{c.first, c.last})) << c;
    }
}

TEST(Periods, SelectorsOutsideTheTableHaveNoBounds) {
    for (const int16_t period : std::initializer_list<int16_t>{-1, 8, INT16_MIN, INT16_MAX}) {
        EXPECT_EQ(PeriodBounds(Day(2003, 5, 15), period, 4), (DayBounds{NoDay, NoDay})) << period;
    }
}

// For every first month and a dense sample of days: the periods that contain a day hold it, their
// bounds are ordered, and the next day after a period's end begins the next period of that kind.
TEST(Periods, ContainingPeriodsHoldTheDayAndTile) {
    for (int16_t fm = 1; fm <= 12; ++fm) {
        // A step of 37 days skips some months in one year but drifts to other days of the year in
        // the next.
        for (DayNumber day = FirstValidDay; day <= LastValidDay; day += 37) {
            // Year and month have one selector each, but half and quarter depend on the day:
            // 2003-05-15 with fm 4 lies in half 1 and quarter 1.
            const int16_t containing[4] = {PeriodYear, HalfPeriod(PeriodOfDay(day, PeriodKind::Half, fm)),
                                           QuarterPeriod(PeriodOfDay(day, PeriodKind::Quarter, fm)), PeriodMonth};
            for (const int16_t period : containing) {
                const DayBounds b = PeriodBounds(day, period, fm);
                const bool hasFirst = b.first != NoDay;
                const bool hasLast = b.last != NoDay;
                // A first day may be missing only in year 100, where the fiscal year can be 99,
                // and a last day alone only in 9999. The difference can reach 365, as from
                // 2003-03-01 to 2004-02-29, hence the limit of 366.
                const bool ok = (!hasFirst || b.first <= day) && (!hasLast || day <= b.last) &&
                                (hasFirst || day < Day(100, 12, 31)) &&
                                (hasLast || !hasFirst || day > Day(9999, 1, 1)) &&
                                (!hasFirst || !hasLast || b.last - b.first < 366);
                ASSERT_TRUE(ok) << "day " << day << " fm " << fm << " period " << period;
                // Stopping short of LastValidDay keeps b.last + 1 a valid day.
                if (hasLast && b.last < LastValidDay) {
                    // The next half or quarter is looked up from the next day, because a second
                    // half is followed by the first half of another fiscal year. The comparison
                    // relies on the half selectors being numbered below the quarter ones.
                    const int16_t nextPeriod = period == PeriodYear || period == PeriodMonth ? period
                                               : period <= PeriodSecondHalf
                                                   ? HalfPeriod(PeriodOfDay(b.last + 1, PeriodKind::Half, fm))
                                                   : QuarterPeriod(PeriodOfDay(b.last + 1, PeriodKind::Quarter, fm));
                    // Equality rules out both a gap and an overlap between neighbouring periods.
                    ASSERT_EQ(PeriodBounds(b.last + 1, nextPeriod, fm).first, b.last + 1)
                        << "day " << day << " fm " << fm << " period " << period;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kalvor
