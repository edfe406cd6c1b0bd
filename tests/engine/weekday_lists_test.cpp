/*
 * Checks how the days of one weekday are found between two dates and then filtered by their
 * occurrence in the month. WeekdayRange first clips the two dates to the valid days and moves the
 * start onto the weekday. SelectedWeekdays then walks from that start and yields the days whose
 * occurrence is in the mask, until it returns NoDay. The tables test the two steps first apart and
 * then chained, and the last test walks the whole valid range.
 */
#include "engine/calendar.h"
#include "tests/engine/civil_day.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

constexpr int32_t Sunday = 1;
constexpr int32_t Monday = 2;
constexpr int32_t Friday = 6;
// With all bits set, the mask holds the five occurrence bits and LastOccurrenceBit together.
constexpr int32_t AllWeeks = -1;

// Drains the walker into a vector. The weekday is not passed on, so the walker can know it only
// from the first day of the range, which must already fall on it.
std::vector<DayNumber> Listed(DayBounds range, int32_t weekOfMonth) {
    std::vector<DayNumber> days;
    SelectedWeekdays walk(range, weekOfMonth);
    for (DayNumber d = walk.Next(); d != NoDay; d = walk.Next()) {
        days.push_back(d);
    }
    return days;
}

struct RangeRow {
    DayNumber first, last;
    int32_t weekday;
    DayBounds expected;
};

std::ostream& operator<<(std::ostream& out, const RangeRow& c) {
    return out << c.first << ".." << c.last << " weekday " << c.weekday;
}

struct ListRow {
    DayNumber first, last;
    int32_t weekday, weekOfMonth;
    std::vector<DayNumber> expected;
};

std::ostream& operator<<(std::ostream& out, const ListRow& c) {
    return out << c.first << ".." << c.last << " weekday " << c.weekday << " weeks " << c.weekOfMonth;
}

// 2003-01-01 is a Wednesday, so the first Monday is the 6th. From Tuesday the 7th to Sunday the
// 12th there is none, and an empty result has NoDay at both ends. The INT32 limits must be clipped
// before any day arithmetic, which would overflow on them.
TEST(WeekdayLists, RangeIsClippedAndStartsOnTheWeekday) {
    static const RangeRow cases[] = {
        {Day(2003, 1, 1), Day(2003, 3, 31), Monday, {Day(2003, 1, 6), Day(2003, 3, 31)}},
        {Day(2003, 1, 6), Day(2003, 1, 6), Monday, {Day(2003, 1, 6), Day(2003, 1, 6)}},
        {Day(2003, 1, 7), Day(2003, 1, 12), Monday, {NoDay, NoDay}},
        {Day(2003, 3, 31), Day(2003, 1, 1), Monday, {NoDay, NoDay}},
        {INT32_MIN, INT32_MAX, Friday, {FirstValidDay, LastValidDay}},
        {FirstValidDay - 3, FirstValidDay, Friday, {FirstValidDay, FirstValidDay}},
        {INT32_MIN, FirstValidDay - 1, Friday, {NoDay, NoDay}},
        {LastValidDay, LastValidDay, Monday, {NoDay, NoDay}},
        {LastValidDay + 1, INT32_MAX, Friday, {NoDay, NoDay}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekdayRange(c.first, c.last, c.weekday), c.expected) << c;
    }
}

// Bits 1, 2, 4, 8 and 16 stand for the first to the fifth occurrence: 4 picks 20 January, the
// third Monday after the 6th and 13th. With 16, only March answers, as it alone of the three
// months has five Mondays. A day matched by two bits is listed once.
TEST(WeekdayLists, SelectOccurrencesInEachMonth) {
    static const ListRow cases[] = {
        {Day(2003, 1, 1),
         Day(2003, 3, 31),
         Monday,
         1 + LastOccurrenceBit,
         {Day(2003, 1, 6), Day(2003, 1, 27), Day(2003, 2, 3), Day(2003, 2, 24), Day(2003, 3, 3), Day(2003, 3, 31)}},
        {Day(2003, 1, 1),
         Day(2003, 3, 31),
         Monday,
         AllWeeks,
         {Day(2003, 1, 6), Day(2003, 1, 13), Day(2003, 1, 20), Day(2003, 1, 27), Day(2003, 2, 3), Day(2003, 2, 10),
          Day(2003, 2, 17), Day(2003, 2, 24), Day(2003, 3, 3), Day(2003, 3, 10), Day(2003, 3, 17), Day(2003, 3, 24),
          Day(2003, 3, 31)}},
        {Day(2003, 1, 1), Day(2003, 3, 31), Monday, 4, {Day(2003, 1, 20), Day(2003, 2, 17), Day(2003, 3, 17)}},
        {Day(2003, 1, 1), Day(2003, 3, 31), Monday, 16, {Day(2003, 3, 31)}},
        {Day(2003, 1, 1),
         Day(2003, 12, 31),
         Friday,
         LastOccurrenceBit,
         {Day(2003, 1, 31), Day(2003, 2, 28), Day(2003, 3, 28), Day(2003, 4, 25), Day(2003, 5, 30), Day(2003, 6, 27),
          Day(2003, 7, 25), Day(2003, 8, 29), Day(2003, 9, 26), Day(2003, 10, 31), Day(2003, 11, 28),
          Day(2003, 12, 26)}},
        // A leap February has a fifth Sunday, which is also its last.
        {Day(2004, 2, 1), Day(2004, 2, 29), Sunday, 16, {Day(2004, 2, 29)}},
        {Day(2004, 2, 1), Day(2004, 2, 29), Sunday, LastOccurrenceBit, {Day(2004, 2, 29)}},
        {Day(2004, 2, 1), Day(2004, 2, 29), Sunday, 8, {Day(2004, 2, 22)}},
        {Day(2004, 2, 1), Day(2004, 2, 29), Monday, 16, {}},
        // 2100 is no leap year: its last Sunday of February is the 28th.
        {Day(2100, 2, 1), Day(2100, 3, 31), Sunday, LastOccurrenceBit, {Day(2100, 2, 28), Day(2100, 3, 28)}},
        {Day(9999, 12, 24), Day(9999, 12, 31), Friday, AllWeeks, {Day(9999, 12, 24), Day(9999, 12, 31)}},
        {Day(100, 1, 1), Day(100, 1, 8), Friday, AllWeeks, {Day(100, 1, 1), Day(100, 1, 8)}},
        // No bit of the first five occurrences and not the last one: nothing.
        {Day(2003, 1, 1), Day(2003, 3, 31), Monday, 0, {}},
        {Day(2003, 1, 1), Day(2003, 3, 31), Monday, 64, {}},
        {Day(2003, 1, 1), Day(2003, 3, 31), Monday, 0x7FFFFF80, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listed(WeekdayRange(c.first, c.last, c.weekday), c.weekOfMonth), c.expected) << c;
    }
}

// This pair is what WeekdayRange returns for an empty range, so the walker has to end on its first
// call.
TEST(WeekdayLists, EmptyRangeListsNothing) { EXPECT_EQ(Listed({NoDay, NoDay}, AllWeeks), std::vector<DayNumber>{}); }

TEST(WeekdayLists, WholeValidRangeHoldsEveryFriday) {
    const std::vector<DayNumber> fridays = Listed(WeekdayRange(INT32_MIN, INT32_MAX, Friday), AllWeeks);
    // The first and the last valid day are both Fridays, 3615899 days apart: 3615899 / 7 = 516557
    // steps, and one more for the starting day.
    ASSERT_EQ(fridays.size(), 516558u);
    EXPECT_EQ(fridays.front(), FirstValidDay);
    EXPECT_EQ(fridays.back(), LastValidDay);
}

}  // namespace
}  // namespace kalvor
