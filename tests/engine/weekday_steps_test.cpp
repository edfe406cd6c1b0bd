/*
 * Checks the steps from a day to the next or previous given weekday, numbered from 1 for Sunday to
 * 7 for Saturday. A step moves by one to seven days and never stays in place, so from a Monday to
 * Monday it is a full week. A step that would leave the valid days in its own direction gives
 * NoDay.
 */
#include "engine/calendar.h"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

TEST(WeekdaySteps, MoveStrictlyToTheNearestWeekday) {
    const DayNumber monday = 2452884;  // 2003-09-01
    static const struct {
        int32_t weekday;
        DayNumber after, before;
    } cases[] = {
        {1, monday + 6, monday - 1},
        {2, monday + 7, monday - 7},
        {3, monday + 1, monday - 6},
        {7, monday + 5, monday - 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekdayAfter(monday, c.weekday), c.after) << c.weekday;
        EXPECT_EQ(WeekdayBefore(monday, c.weekday), c.before) << c.weekday;
    }
    // Fourteen days in a row cover each pair of starting and wanted weekday twice.
    for (DayNumber day = monday; day < monday + 14; ++day) {
        for (int32_t w = 1; w <= 7; ++w) {
            const DayNumber a = WeekdayAfter(day, w);
            const DayNumber b = WeekdayBefore(day, w);
            EXPECT_TRUE(a > day && a - day <= 7 && WeekdayOfDay(a) == w) << day << ' ' << w;
            EXPECT_TRUE(b < day && day - b <= 7 && WeekdayOfDay(b) == w) << day << ' ' << w;
        }
    }
}

TEST(WeekdaySteps, StayInsideTheValidRange) {
    // 9999-12-31 is a Friday (6), 0100-01-01 a Friday too.
    EXPECT_EQ(WeekdayOfDay(LastValidDay), 6);
    EXPECT_EQ(WeekdayOfDay(FirstValidDay), 6);
    EXPECT_EQ(WeekdayAfter(LastValidDay - 1, 6), LastValidDay);
    // The last valid day is a Friday, so the Saturday after it would be 10000-01-01.
    EXPECT_EQ(WeekdayAfter(LastValidDay - 1, 7), NoDay);
    EXPECT_EQ(WeekdayAfter(LastValidDay, 1), NoDay);
    EXPECT_EQ(WeekdayBefore(FirstValidDay + 1, 6), FirstValidDay);
    EXPECT_EQ(WeekdayBefore(FirstValidDay + 1, 5), NoDay);
    EXPECT_EQ(WeekdayBefore(FirstValidDay, 7), NoDay);
    // Each step checks only its own direction.
    EXPECT_EQ(WeekdayAfter(FirstValidDay - 10, 1), FirstValidDay - 10 + 5);
    // Ten days past a Friday is a Monday, so the Sunday before is one day back.
    EXPECT_EQ(WeekdayBefore(LastValidDay + 10, 1), LastValidDay + 10 - 1);
}

}  // namespace
}  // namespace kalvor
