/*
 * Checks AgeOn and SchoolEntryYear in two ways: against tables of hand-worked dates, and against
 * slow models that derive the answer from birthdays. Both models rest on Birthday, so the rule for
 * February 29 is stated in one place. ModelAge counts birthdays upward from the birth, and
 * ModelSchoolYear compares the sixth one with April 1 of its year.
 */
#include "engine/ages.h"

#include "tests/engine/civil_day.h"

#include <cstdint>
#include <random>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// The nth birthday: February 29 falls on March 1 in a common year.
DayNumber Birthday(CivilDate born, int32_t n) {
    // The sum is narrowed to 16 bits, so callers keep it at 9999 or below. From 2000-02-29, n = 1
    // gives 2001-03-01 and n = 4 gives 2004-02-29.
    const auto year = static_cast<int16_t>(born.year + n);
    if (born.month == 2 && born.day == 29 && !IsLeapYear(year)) {
        return DayFromCivil({year, 3, 1});
    }
    return DayFromCivil({year, born.month, born.day});
}

// The birthdays reached up to the day, counted one by one.
int32_t ModelAge(DayNumber birth, DayNumber day) {
    const CivilDate born = CivilFromDay(birth);
    int32_t age = 0;
    // The year test comes first, so Birthday is not asked for a day past 9999. A birth on
    // 9999-12-31 ends the loop at once with age 0.
    while (born.year + age + 1 <= 9999 && Birthday(born, age + 1) <= day) {
        ++age;
    }
    return age;
}

// The first April 1 on or after the sixth birthday, the day after the child reaches six.
int32_t ModelSchoolYear(DayNumber birth) {
    const CivilDate born = CivilFromDay(birth);
    const int32_t year = born.year + 6;
    if (year > 9999) {
        // April 1 of that year is past 9999, so month and day are compared as one number:
        // 9999-04-01 gives 401 and 10005, 9999-12-31 gives 1231 and 10006.
        return CivilFromDay(birth).month * 100 + born.day <= 401 ? year : year + 1;
    }
    return Birthday(born, 6) <= DayFromCivil({static_cast<int16_t>(year), 4, 1}) ? year : year + 1;
}

TEST(Ages, WorkedExamples) {
    static const struct {
        CivilDate born, on;
        int32_t age;
    } cases[] = {
        {{2000, 2, 29}, {2000, 2, 29}, 0},   {{2000, 2, 29}, {2001, 2, 28}, 0}, {{2000, 2, 29}, {2001, 3, 1}, 1},
        {{2000, 2, 29}, {2004, 2, 28}, 3},   {{2000, 2, 29}, {2004, 2, 29}, 4}, {{2000, 2, 29}, {2100, 3, 1}, 100},
        {{2000, 2, 29}, {2100, 2, 28}, 99},  {{2008, 4, 1}, {2026, 3, 31}, 17}, {{2008, 4, 1}, {2026, 4, 1}, 18},
        {{2008, 4, 2}, {2026, 4, 1}, 17},    {{1999, 12, 31}, {2000, 1, 1}, 0}, {{100, 1, 1}, {9999, 12, 31}, 9899},
        {{9999, 12, 31}, {9999, 12, 31}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AgeOn(DayFromCivil(c.born), DayFromCivil(c.on)), c.age) << c.born << ' ' << c.on;
    }
}

TEST(Ages, AgreeWithTheBirthdaysCounted) {
    // Every birth of 2019 to 2021 (one leap day) over the days around their birthdays, and random pairs.
    for (DayNumber birth = Day(2019, 1, 1); birth <= Day(2021, 12, 31); ++birth) {
        for (const int32_t years : {0, 1, 3, 6, 18, 80}) {
            const DayNumber anniversary = Birthday(CivilFromDay(birth), years);
            for (DayNumber day = anniversary - 2; day <= anniversary + 2; ++day) {
                // With years 0 the two days before the anniversary precede the birth, so they are
                // skipped.
                if (day >= birth) {
                    EXPECT_EQ(AgeOn(birth, day), ModelAge(birth, day))
                        << CivilFromDay(birth) << ' ' << CivilFromDay(day);
                }
            }
        }
    }
    std::mt19937 random(29022000);
    std::uniform_int_distribution<DayNumber> anyDay(FirstValidDay, LastValidDay);
    for (int i = 0; i < 2000; ++i) {
        DayNumber a = anyDay(random);
        DayNumber b = anyDay(random);
        // AgeOn is asked only with the birth first, so a pair drawn the other way round is
        // swapped.
        if (a > b) {
            std::swap(a, b);
        }
        EXPECT_EQ(AgeOn(a, b), ModelAge(a, b)) << CivilFromDay(a) << ' ' << CivilFromDay(b);
    }
}

TEST(SchoolEntryYears, WorkedExamplesAndEveryBirthOfFourYears) {
    static const struct {
        CivilDate born;
        int32_t year;
    } cases[] = {
        {{2020, 4, 1}, 2026},    {{2020, 4, 2}, 2027},  {{2020, 2, 29}, 2026}, {{2020, 1, 1}, 2026},
        {{2020, 12, 31}, 2027},  {{2019, 4, 1}, 2025},  {{2019, 4, 2}, 2026},  {{100, 1, 1}, 106},
        {{9999, 12, 31}, 10006}, {{9999, 4, 1}, 10005},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SchoolEntryYear(DayFromCivil(c.born)), c.year) << c.born;
    }
    for (DayNumber birth = Day(2019, 1, 1); birth <= Day(2022, 12, 31); ++birth) {
        EXPECT_EQ(SchoolEntryYear(birth), ModelSchoolYear(birth)) << CivilFromDay(birth);
    }
}

}  // namespace
}  // namespace kalvor
