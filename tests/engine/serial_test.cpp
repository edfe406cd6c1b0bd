#include "engine/calendar.h"

#include <limits>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

constexpr double OneSecond = 1.1574074074074073e-05;

TEST(Serial, SplitsOleDates) {
    static const struct {
        double serial;
        DayNumber day;
        ClockSeconds seconds;
    } cases[] = {
        {0.0, 2415019, 0},
        {0.5, 2415019, 43200},
        {-1.25, 2415018, 21600},  // the magnitude of a negative date's fraction is its time
        {-0.25, 2415019, 21600},  // truncation, not flooring, keeps the day
        {-0.5, 2415019, 43200},
        {36526.0, 2451545, 0},
        {-657434.0, FirstValidDay, 0},
        {2958465.999988426, LastValidDay, 86399},
        {2.0 + 86399.4 * OneSecond, 2415021, 86399},  // 23:59:59.4
        {2.0 + 86399.5 * OneSecond, 2415021, 0},      // 23:59:59.5 rounds to midnight, the day stays
        {-(2.0 + 86399.5 * OneSecond), 2415017, 0},
        {37000.99999, 2452019, 86399},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFromSerial(c.serial), c.day) << c.serial;
        EXPECT_EQ(SecondsFromSerial(c.serial), c.seconds) << c.serial;
    }
}

TEST(Serial, JoinsDaysAndSeconds) {
    EXPECT_EQ(SerialFromDay(2415019), 0.0);
    EXPECT_EQ(SerialFromDay(FirstValidDay), -657434.0);
    EXPECT_EQ(SerialFromDay(LastValidDay), 2958465.0);
    EXPECT_EQ(SerialFromDayAndSeconds(2415018, 21600), -1.25);
    EXPECT_EQ(SerialFromDayAndSeconds(2415019, 21600), 0.25);
    EXPECT_EQ(SerialFromDayAndSeconds(2415019, 0), 0.0);
    // A product with the nearest double to 1/86400, which differs from a division in the last bit here.
    EXPECT_EQ(SerialFromSeconds(1), OneSecond);
    EXPECT_EQ(SerialFromSeconds(86399), 86399.0 * OneSecond);
    EXPECT_NE(SerialFromSeconds(86399), 86399.0 / 86400.0);
    for (ClockSeconds s = 0; s < 86400; ++s) {
        const double f = SerialFromSeconds(s);
        ASSERT_TRUE(f >= 0.0 && f < 1.0) << s;
    }
}

TEST(Serial, ValidSerialsAreFiniteDatesOf0100To9999) {
    static const struct {
        double serial;
        bool valid;
    } cases[] = {
        {0.0, true},
        {-657434.0, true},
        {-657434.999, true},  // 0100-01-01 near midnight: the date part truncates toward zero
        {-657435.0, false},
        {2958465.999, true},
        {2958466.0, false},
        {1e20, false},  // a 64-bit truncation would have wrapped to the epoch
        {-1e300, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidSerial(c.serial), c.valid) << c.serial;
    }
}

// Every valid day with a spread of seconds, and every second on days at the edges and around the epoch.
TEST(Serial, RoundTripsEveryValidDay) {
    int mismatches = 0;
    const auto check = [&](DayNumber day, ClockSeconds s) {
        const double x = SerialFromDayAndSeconds(day, s);
        if ((DayFromSerial(x) != day || SecondsFromSerial(x) != s) && ++mismatches <= 5) {
            ADD_FAILURE() << "day " << day << " second " << s;
        }
    };
    for (DayNumber day = FirstValidDay; day <= LastValidDay; ++day) {
        check(day, static_cast<ClockSeconds>(static_cast<uint32_t>(day) * 7919u % 86400u));
        check(day, 86399);
    }
    for (const DayNumber day : {FirstValidDay, OleEpochDay - 1, OleEpochDay, OleEpochDay + 1, LastValidDay}) {
        for (ClockSeconds s = 0; s < 86400; ++s) {
            check(day, s);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kalvor
