#include "engine/calendar.h"

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

TEST(Platform, ReadsAPlausibleLocalDateAndTime) {
    // Local time is within a day of UTC everywhere.
    using namespace std::chrono;
    const auto utcDay = static_cast<DayNumber>(floor<days>(system_clock::now()).time_since_epoch().count() + 2440588);
    const DayNumber today = TodayDayNumber();
    EXPECT_TRUE(IsValidDay(today));
    EXPECT_LE(today > utcDay ? today - utcDay : utcDay - today, 1);
    const ClockSeconds now = NowSeconds();
    EXPECT_GE(now, 0);
    EXPECT_LE(now, 86399);
}

TEST(Platform, FirstWeekdayIsAWeekday) {
    const int32_t first = LocaleFirstWeekday();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 7);
    // Set by the runs under a chosen locale.
    if (const char* expected = std::getenv("KALVOR_EXPECTED_FIRST_WEEKDAY")) {
        EXPECT_EQ(first, std::atoi(expected));
    }
}

}  // namespace
}  // namespace kalvor
