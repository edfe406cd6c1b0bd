/*
 * Checks EraOfDate, whose code is the era times 1000 plus the year within that era, or -1 where no
 * era applies, first on chosen dates and then on each day from 1868 to 2088.
 */
#include "engine/calendar.h"
#include "tests/engine/civil_day.h"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

TEST(Eras, CodesAtEveryBoundary) {
    static const struct {
        CivilDate date;
        int16_t code;
    } cases[] = {
        {{1868, 9, 7}, -1},     {{1868, 9, 8}, 1},      {{1868, 12, 31}, 1},
        {{1869, 1, 1}, 2},      {{1912, 7, 29}, 45},    {{1912, 7, 30}, 1001},
        {{1926, 12, 24}, 1015}, {{1926, 12, 25}, 2001}, {{1989, 1, 7}, 2064},
        {{1989, 1, 8}, 3001},   {{2003, 9, 12}, 3015},  {{2087, 12, 31}, 3099},
        {{2088, 1, 1}, -1},     {{9999, 12, 31}, -1},   {{100, 1, 1}, -1},
        {{1989, 2, 29}, 3001},  // does not exist, placed by its packed value
        {{1989, 0, 99}, 2064},  // 19890099 lies before 19890108
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EraOfDate(c.date), c.code) << c.date;
    }
}

// Each era year begins on the era's first day or on 1 January, and never falls outside 1..99.
TEST(Eras, YearsCountCalendarYearsFromTheEraStart) {
    int16_t previous = -1;
    for (DayNumber day = DayFromCivil({1868, 1, 1}); day <= DayFromCivil({2088, 12, 31}); ++day) {
        const CivilDate c = CivilFromDay(day);
        const int16_t code = EraOfDate(c);
        if (code != previous) {
            const bool newYear = c.month == 1 && c.day == 1 && code == previous + 1;
            // Era 0 has codes 1 to 45, so the step from 45 to 1001 passes: 1001 % 1000 is 1, and
            // 1001 / 1000 equals 45 / 1000 + 1. The first era follows no other, hence the -1 case.
            const bool newEra = code % 1000 == 1 && (previous == -1 || code / 1000 == previous / 1000 + 1);
            const bool end = code == -1 && previous == 3099;
            ASSERT_TRUE(newYear || newEra || end) << c << ": " << code;
        }
        previous = code;
    }
    // The loop judges changes only and would accept 3100 on 1 January 2088, so the end is checked
    // here.
    EXPECT_EQ(previous, -1);
}

}  // namespace
}  // namespace kalvor
