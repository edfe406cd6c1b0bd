#include "engine/calendar.h"
#include "tests/engine/civil_day.h"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

TEST(Clock, SplitsAndJoinsSeconds) {
    static const struct {
        ClockSeconds seconds;
        ClockTime time;
    } cases[] = {
        {0, {0, 0, 0}},        {86399, {23, 59, 59}}, {43200, {12, 0, 0}},
        {3661, {1, 1, 1}},     {86400, {24, 0, 0}},  // the hour is not reduced modulo 24
        {-3661, {-1, -1, -1}},                       // truncating division: remainders keep the dividend's sign
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClockFromSeconds(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(SecondsFromClock(c.time), c.seconds) << c.seconds;
    }
    for (ClockSeconds s = 0; s < 86400; ++s) {
        ASSERT_EQ(SecondsFromClock(ClockFromSeconds(s)), s);
    }
}

TEST(Clock, FieldsKeepTheirLow16Bits) {
    // 2147483647 s is hour 596523, whose low 16 bits are 6699; minute 14, second 7.
    EXPECT_EQ(ClockFromSeconds(INT32_MAX), (ClockTime{6699, 14, 7}));
    EXPECT_EQ(SecondsFromClock({INT16_MAX, INT16_MAX, INT16_MAX}), 32767 * 3661);
    EXPECT_EQ(SecondsFromClock({INT16_MIN, 0, 0}), -32768 * 3600);
}

}  // namespace
}  // namespace kalvor
