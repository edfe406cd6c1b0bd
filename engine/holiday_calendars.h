// The holiday calendars: the days besides weekends that are closed. Each closes what the one before it
// closes and more: none; the national holidays; a bank's (the national holidays and December 31, January
// 2 and 3); a government office's (the national holidays and December 29 to January 3). The year-end days
// follow today's rules in every year from 1948-07-20 to 2150-12-31, the range of the national table; they
// are no national holidays, so they make no substitute or citizens' holiday.
#pragma once

#include "engine/calendar.h"
#include "engine/day_index.h"
#include "engine/holidays.h"

#include <cstdint>
#include <string_view>

namespace kalvor {

// The values of qrvHolidayCalendarConst.
enum class HolidayCalendar : int32_t { None = 0, National = 1, Bank = 2, Government = 3 };

// The first calendar that closes a day, less one: 0 for a national holiday, 1 for a bank's year-end day,
// 2 for a year-end day of government offices alone, NeverClosed for any other day. So a calendar closes
// exactly the days whose rank is below its own value.
inline constexpr int32_t NeverClosed = 3;
int32_t ClosingRank(DayNumber day);

// The ranks (bit 2^r for rank r) that a calendar closes, and those it leaves open.
constexpr uint32_t ClosedRanks(HolidayCalendar calendar) { return (1u << static_cast<int32_t>(calendar)) - 1; }
constexpr uint32_t OpenRanks(HolidayCalendar calendar) { return ((1u << DayRanks) - 1) & ~ClosedRanks(calendar); }

bool IsClosedBy(HolidayCalendar calendar, DayNumber day);

// The national holidays and the year-end days, ascending, each ranked by ClosingRank.
DayIndex CalendarHolidayIndex();

// The name of the year-end days, "年末年始" or "Year-End and New Year Holiday"; empty for a language outside
// its enumeration.
std::u16string_view YearEndName(HolidayLanguage language);

}  // namespace kalvor
