#include "engine/ages.h"

namespace kalvor {

namespace {

// The month and day as one number that orders them.
int32_t MonthDay(const CivilDate& date) { return date.month * 100 + date.day; }

constexpr int32_t AprilFirst = 401;

}  // namespace

int32_t AgeOn(DayNumber birth, DayNumber day) {
    const CivilDate born = CivilFromDay(birth);
    const CivilDate on = CivilFromDay(day);
    // Before the birthday in its year: February 29 comes after February 28, so a common year's birthday of
    // a person born on it is March 1.
    return on.year - born.year - (MonthDay(on) < MonthDay(born) ? 1 : 0);
}

int32_t SchoolEntryYear(DayNumber birth) {
    const CivilDate born = CivilFromDay(birth);
    return born.year + (MonthDay(born) <= AprilFirst ? 6 : 7);
}

}  // namespace kalvor
