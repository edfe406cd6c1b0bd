// Ages under the Age Calculation Act and the first school year under the School Education Act. A year of
// age is completed at the end of the day before the birthday, so the age goes up on the birthday itself,
// and for a birthday of February 29 on March 1 of a common year.
#pragma once

#include "engine/calendar.h"

#include <cstdint>

namespace kalvor {

// The completed years on day of a person born on birth, for birth <= day.
int32_t AgeOn(DayNumber birth, DayNumber day);

// The year whose April 1 begins the first school year of a child born on birth: the first that begins on
// or after the day after the child reaches six, so the birth year plus 6 for a birthday from January 1 to
// April 1, plus 7 after it.
int32_t SchoolEntryYear(DayNumber birth);

}  // namespace kalvor
