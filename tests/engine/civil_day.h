// Day numbers written as dates in test tables.
#pragma once

#include "engine/calendar.h"

namespace kalvor {

inline DayNumber Day(int16_t y, int16_t m, int16_t d) { return DayFromCivil({y, m, d}); }

}  // namespace kalvor
