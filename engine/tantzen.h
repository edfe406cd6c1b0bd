// The prescribed day-number conversions (Tantzen's algorithm, ACM 199) in their plain form. The public
// CivilFromDay and DayFromCivil use them outside 0100..9999 and a faster equivalent inside; tests
// compare the two over the whole valid range.
#pragma once

#include "engine/calendar.h"

namespace kalvor::tantzen {

CivilDate CivilFromDay(DayNumber j);
DayNumber DayFromCivil(CivilDate date);  // clamps the day to the month's length first

}  // namespace kalvor::tantzen
