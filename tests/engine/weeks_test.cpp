/*
 * Checks the numbering and counting of days and weeks within months, quarters, halves and years,
 * where the year may start in a month other than January. DayInPeriod and WeekInPeriod place a day
 * in the period that contains it, while WeeksInPeriod counts the weeks of a chosen period. A week
 * start from 1 to 7 makes calendar rows that begin on that weekday, and 0 makes blocks of seven
 * days from the period's first day. The last test ties the functions together by comparing them
 * with a plain count day by day.
 */
#include "engine/calendar.h"
#include "tests/engine/civil_day.h"

#include <initializer_list>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// May 2003 (1 May a Thursday): the week of each day under rows from Sunday, from Monday, and 7-day blocks.
TEST(Weeks, May2003) {
    static const struct {
        int16_t ws;
        int16_t firstDayOfWeek[5];
    } rows[] = {{1, {1, 4, 11, 18, 25}}, {2, {1, 5, 12, 19, 26}}, {0, {1, 8, 15, 22, 29}}};
    for (const auto& r : rows) {
        for (int16_t d = 1; d <= 31; ++d) {
            // The expected week is the number of row starts not after the day. For rows from
            // Monday and day 12, the starts 1, 5 and 12 count, which gives week 3.
            int16_t expected = 0;
            while (expected < 5 && r.firstDayOfWeek[expected] <= d) {
                ++expected;
            }
            EXPECT_EQ(WeekInPeriod(Day(2003, 5, d), InfoMonth, 1, r.ws), expected) << "ws " << r.ws << " day " << d;
            EXPECT_EQ(DayInPeriod(Day(2003, 5, d), InfoMonth, 1), d);
        }
        EXPECT_EQ(WeeksInPeriod(Day(2003, 5, 20), PeriodMonth, 1, r.ws, false), 5) << r.ws;
    }
    // Only whole weeks count here: 31 days hold four blocks of seven, and the three days from the
    // 29th are dropped.
    EXPECT_EQ(WeeksInPeriod(Day(2003, 5, 20), PeriodMonth, 1, 0, true), 4);
}

struct CountRow {
    CivilDate date;
    int16_t period, fm, ws;
    bool full;
    int16_t weeks;
};

std::ostream& operator<<(std::ostream& out, const CountRow& c) {
    return out << c.date << " period " << c.period << " fm " << c.fm << " ws " << c.ws << " full " << c.full;
}

// February 2009 fills four rows from Sunday, but with rows from Monday its first day stands alone
// and makes a fifth. A year of 366 days is 52 weeks and 2 days, hence 53 or 52. A period that
// reaches outside the years 100 to 9999 gives -1, though a shorter one around the same date can
// still be counted.
TEST(Weeks, CountsOfPeriods) {
    static const CountRow cases[] = {
        // February 2009: 28 days from a Sunday.
        {{2009, 2, 10}, PeriodMonth, 1, 1, false, 4},
        {{2009, 2, 10}, PeriodMonth, 1, 2, false, 5},
        {{2009, 2, 10}, PeriodMonth, 1, 0, false, 4},
        {{2009, 2, 10}, PeriodMonth, 1, 0, true, 4},
        // Fiscal year 2003 with fm 4: 366 days from Tuesday 2003-04-01.
        {{2003, 5, 15}, PeriodYear, 4, 0, false, 53},
        {{2003, 5, 15}, PeriodYear, 4, 0, true, 52},
        {{2003, 5, 15}, PeriodYear, 4, 1, false, 53},
        {{2003, 5, 15}, PeriodYear, 4, 1, true, 52},           // (366 + 2) / 7, the padded first row counted whole
        {{2003, 5, 15}, PeriodFirstHalf, 4, 0, false, 27},     // 183 days
        {{2003, 5, 15}, PeriodFourthQuarter, 4, 0, true, 13},  // 91 days
        {{9999, 5, 1}, PeriodYear, 4, 0, false, -1},           // ends in 10000
        {{9999, 5, 1}, PeriodFirstHalf, 4, 1, false, 27},
        {{100, 2, 1}, PeriodYear, 4, 0, false, -1},
        {{100, 2, 1}, PeriodMonth, 4, 0, false, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeeksInPeriod(DayFromCivil(c.date), c.period, c.fm, c.ws, c.full), c.weeks) << c;
    }
}

struct PositionRow {
    CivilDate date;
    int16_t info, fm, ws;
    int16_t day, week;
};

std::ostream& operator<<(std::ostream& out, const PositionRow& c) {
    return out << c.date << " info " << c.info << " fm " << c.fm << " ws " << c.ws;
}

// 2003-05-15 is day 30 + 15 = 45 of a year from 1 April. That day is a Tuesday, two days into a
// row from Sunday, so the week is (44 + 2) / 7 + 1 = 7. A position needs only the start of the
// period, unlike the count of its weeks, which also needs the end.
TEST(Weeks, PositionsInContainingPeriods) {
    static const PositionRow cases[] = {
        {{2003, 5, 15}, InfoYear, 4, 1, 45, 7},
        {{2003, 5, 15}, InfoYear, 4, 0, 45, 7},
        {{2003, 4, 1}, InfoYear, 4, 4, 1, 1},
        {{2003, 4, 6}, InfoYear, 4, 1, 6, 2},  // the first Sunday inside the year begins week 2
        {{2003, 9, 30}, InfoHalf, 4, 0, 183, 27},
        {{2003, 10, 1}, InfoHalf, 4, 0, 1, 1},
        {{2004, 1, 1}, InfoQuarter, 4, 0, 1, 1},
        {{2003, 12, 31}, InfoQuarter, 4, 0, 92, 14},
        {{2003, 3, 31}, InfoYear, 1, 0, 90, 13},
        {{100, 2, 1}, InfoYear, 4, 0, -1, -1},
        {{100, 2, 1}, InfoYear, 4, 1, -1, -1},
        {{100, 2, 1}, InfoMonth, 4, 0, 1, 1},
        {{9999, 5, 1}, InfoYear, 4, 0, 31, 5},  // the year's end lies past 9999 but its start is known
    };
    for (const auto& c : cases) {
        const DayNumber day = DayFromCivil(c.date);
        SCOPED_TRACE(testing::Message() << c);
        EXPECT_EQ(DayInPeriod(day, c.info, c.fm), c.day);
        EXPECT_EQ(WeekInPeriod(day, c.info, c.fm, c.ws), c.week);
    }
    // A value that names no kind of period gives -1 from both functions.
    for (const int16_t info : std::initializer_list<int16_t>{-1, 4, INT16_MAX}) {
        EXPECT_EQ(DayInPeriod(Day(2003, 5, 15), info, 4), -1) << info;
        EXPECT_EQ(WeekInPeriod(Day(2003, 5, 15), info, 4, 1), -1) << info;
    }
}

// Weeks within a period start at 1, never step back or skip, and the period's last day lies in its
// last week, for every week start; sampled over the whole range and every first month.
TEST(Weeks, LastDayFallsInTheLastWeek) {
    // Indexed by period number. Each half maps to InfoHalf and each quarter to InfoQuarter,
    // because a position is asked for the period around the day, whichever one that is.
    static const int16_t infoOf[8] = {InfoYear,    InfoHalf,    InfoHalf,    InfoQuarter,
                                      InfoQuarter, InfoQuarter, InfoQuarter, InfoMonth};
    for (int16_t fm = 1; fm <= 12; ++fm) {
        // The margin of 400 days keeps a whole year around the sample valid for any first month.
        // The step is 3 more than a multiple of 7, so the samples also move through the weekdays.
        for (DayNumber day = FirstValidDay + 400; day <= LastValidDay - 400; day += 99991) {
            for (int16_t period = 0; period <= 7; ++period) {
                const DayBounds b = PeriodBounds(day, period, fm);
                for (int16_t ws = 0; ws <= 7; ++ws) {
                    int16_t week = 1;
                    for (DayNumber d = b.first; d <= b.last; ++d) {
                        const int16_t w = WeekInPeriod(d, infoOf[period], fm, ws);
                        const bool weekStarts = ws == 0 ? (d - b.first) % 7 == 0 : WeekdayOfDay(d) == ws;
                        // The first day is left out because it belongs to week 1 even when it
                        // falls on the week start; counting it would begin the period with week 2.
                        if (d > b.first && weekStarts) {
                            ++week;
                        }
                        ASSERT_EQ(w, week) << "day " << d << " fm " << fm << " period " << period << " ws " << ws;
                    }
                    // After the loop, week holds the number of the period's last day, which must
                    // equal the count of weeks begun.
                    ASSERT_EQ(WeeksInPeriod(day, period, fm, ws, false), week);
                    if (ws == 0) {
                        ASSERT_EQ(WeeksInPeriod(day, period, fm, ws, true), (b.last - b.first + 1) / 7);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace kalvor
