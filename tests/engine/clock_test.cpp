#include "engine/calendar.h"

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
        const ClockTime t = ClockFromSeconds(c.seconds);
        EXPECT_EQ(t.hour, c.time.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.time.minute) << c.seconds;
        EXPECT_EQ(t.second, c.time.second) << c.seconds;
        EXPECT_EQ(SecondsFromClock(c.time), c.seconds) << c.seconds;
    }
    for (ClockSeconds s = 0; s < 86400; ++s) {
        ASSERT_EQ(SecondsFromClock(ClockFromSeconds(s)), s);
    }
}

TEST(Clock, FieldsKeepTheirLow16Bits) {
    // 2147483647 s is hour 596523, whose low 16 bits are 6699; minute 14, second 7.
    const ClockTime t = ClockFromSeconds(INT32_MAX);
    EXPECT_EQ(t.hour, 6699);
    EXPECT_EQ(t.minute, 14);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(SecondsFromClock({INT16_MAX, INT16_MAX, INT16_MAX}), 32767 * 3661);
    EXPECT_EQ(SecondsFromClock({INT16_MIN, 0, 0}), -32768 * 3600);
}

}  // namespace
}  // namespace kalvor
