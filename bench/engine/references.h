// Reference civil-date conversions to compare the engine with. Compiled apart from the benchmark
// so that, like the engine's functions, they are real calls and not inlined into the loop.
#pragma once

#include "engine/calendar.h"

namespace kalvor::bench {

// Howard Hinnant's public days_from_civil / civil_from_days, shifted to Julian Day Numbers.
CivilDate HinnantCivilFromDay(DayNumber day);
DayNumber HinnantDayFromCivil(CivilDate date);

// std::chrono::year_month_day, which libstdc++ implements with Neri and Schneider's algorithm.
CivilDate ChronoCivilFromDay(DayNumber day);
DayNumber ChronoDayFromCivil(CivilDate date);

}  // namespace kalvor::bench
