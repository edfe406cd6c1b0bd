// Business days: the days of 0100-01-01..9999-12-31 that are neither weekend days nor holidays of a
// calendar (the national holidays when chosen, and a list of extra holidays). Counts and steps cost
// the same for a week as for the whole range: whole weeks are counted arithmetically and the holidays
// through their indexes.
#pragma once

#include "engine/calendar.h"
#include "engine/day_index.h"
#include "engine/holidays.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kalvor {

inline constexpr int32_t DefaultWeekend = 65;  // Sunday and Saturday

// A company's own non-business days: sorted, unique, and indexed by weekday and by whether the day is
// also a national holiday, so that no day is taken off twice.
class ExtraHolidayList {
public:
    ExtraHolidayList() = default;
    // Any days in any order: duplicates merge, and days outside 0100-01-01..9999-12-31 are left out, as
    // no business-day question reaches them. Throws std::bad_alloc when memory runs out.
    explicit ExtraHolidayList(std::vector<DayNumber> days);

    std::span<const DayNumber> Days() const { return days_; }
    DayIndex Index() const { return {days_, categories_, blocks_}; }

private:
    std::vector<DayNumber> days_;
    std::vector<uint8_t> categories_;  // marked: also a national holiday
    std::vector<CategoryCounts> blocks_;
};

struct BusinessCalendar {
    bool nationalHolidays = true;             // the Japanese national holidays count
    int32_t weekend = DefaultWeekend;         // bit 2^(w-1) for weekday w, 1 Sunday .. 7 Saturday; others ignored
    const ExtraHolidayList* extra = nullptr;  // none when null
};

// A national holiday of the calendar or an extra holiday; weekend days are not holidays by themselves.
// False outside 0100-01-01..9999-12-31, like every question below.
bool IsHolidayIn(const BusinessCalendar& calendar, DayNumber day);

// The national holiday's name when the calendar has national holidays, whether or not the day is also an
// extra holiday; empty for any other day.
std::u16string_view HolidayNameIn(const BusinessCalendar& calendar, DayNumber day, HolidayLanguage language);

bool IsBusinessDayIn(const BusinessCalendar& calendar, DayNumber day);

// The business day that lies days business days after day (before it when days < 0), not counting day
// itself; 0 gives day itself, business day or not. NoDay when day or the result lies outside
// 0100-01-01..9999-12-31, and for any days != 0 when no weekday is a business day.
DayNumber BusinessDayAfter(const BusinessCalendar& calendar, DayNumber day, int32_t days);

// The business days from first to last, both included, within 0100-01-01..9999-12-31; negated when
// first > last, so that (a, b) is -(b, a) and (d, d) is 1 or 0.
int32_t BusinessDaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last);

// The holidays (as IsHolidayIn) from first to last, taken in either order, ascending, each once.
class HolidaysBetween {
public:
    HolidaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last);
    DayNumber Next();  // NoDay once they are done

private:
    std::span<const DayNumber> national_;
    std::span<const DayNumber> extra_;
};

}  // namespace kalvor
