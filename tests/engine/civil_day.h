// Day numbers written as dates in test tables, and the engine's values as a failing check prints them.
#pragma once

#include "engine/calendar.h"

#include <ostream>

namespace kalvor {

inline DayNumber Day(int16_t y, int16_t m, int16_t d) { return DayFromCivil({y, m, d}); }

inline std::ostream& operator<<(std::ostream& out, const CivilDate& date) {
    return out << date.year << '-' << date.month << '-' << date.day;
}

inline std::ostream& operator<<(std::ostream& out, const ClockTime& time) {
    return out << time.hour << ':' << time.minute << ':' << time.second;
}

inline std::ostream& operator<<(std::ostream& out, const DayBounds& bounds) {
    return out << '{' << bounds.first << ", " << bounds.last << '}';
}

}  // namespace kalvor
