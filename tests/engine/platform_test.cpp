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
    const LocalMoment now = LocalNow();
    EXPECT_TRUE(IsValidDay(now.day));
    EXPECT_LE(now.day > utcDay ? now.day - utcDay : utcDay - now.day, 1);
    EXPECT_GE(now.seconds, 0);
    EXPECT_LE(now.seconds, 86399);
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
