// ISO 8601 week dates of day numbers, and the day of a week date. The ISO calendar repeats every 400
// years, which are 146097 days or exactly 20871 weeks; a table of the first week of each ISO year of
// one cycle turns a week count into an ISO year and a week without any civil conversion.
#include "engine/iso_weeks.h"

#include <array>

namespace kalvor {

namespace {

constexpr int32_t WeeksIn400Years = 20871;
constexpr DayNumber IsoYear0Start = 1721062;  // 0000-01-03, the Monday of week 1 of ISO year 0

// The weekday of 31 December of a year, 0 Sunday .. 6 Saturday. The year is moved on by 100 cycles of
// 400 years so that every int16 year divides as a positive one.
constexpr int32_t LastDayWeekday(int32_t year) {
    const int32_t y = year + 40000;  // 7231..72767 for int16 years and the year before
    return (y + y / 4 - y / 100 + y / 400) % 7;
}

// 53 weeks when the year begins or ends on a Thursday (a leap year that begins on a Wednesday ends on one).
constexpr int32_t WeeksInYear(int32_t year) {
    constexpr int32_t Thursday = 4;
    return LastDayWeekday(year) == Thursday || LastDayWeekday(year - 1) == Thursday - 1 ? 53 : 52;
}

// The weeks of a cycle before each of its ISO years; the entry past the last is the whole cycle.
constexpr std::array<int16_t, 401> CycleYearStarts = [] {
    std::array<int16_t, 401> starts{};
    for (int32_t y = 0; y < 400; ++y) {
        starts[y + 1] = static_cast<int16_t>(starts[y] + WeeksInYear(y));
    }
    return starts;
}();
static_assert(CycleYearStarts[400] == WeeksIn400Years);

// The ISO year of a week of the cycle, spreading the weeks evenly over the years: never too high,
// and at most one year too low.
constexpr int32_t YearEstimate(int32_t weekOfCycle) { return weekOfCycle * 400 / WeeksIn400Years; }
static_assert([] {
    int32_t year = 0;
    for (int32_t week = 0; week < WeeksIn400Years; ++week) {
        year += CycleYearStarts[year + 1] <= week ? 1 : 0;
        const int32_t estimate = YearEstimate(week);
        if (estimate != year && estimate != year - 1) {
            return false;
        }
    }
    return true;
}());

}  // namespace

int16_t IsoWeekdayOfDay(DayNumber day) {
    if (!IsValidDay(day)) {
        return -1;
    }
    return static_cast<int16_t>((day - IsoYear0Start) % 7 + 1);
}

IsoWeekDate IsoWeekDateOfDay(DayNumber day) {
    if (!IsValidDay(day)) {
        return NoIsoWeekDate;
    }
    const int32_t days = day - IsoYear0Start;  // 36522..3652422
    const int32_t cycle = days / 7 / WeeksIn400Years;
    const int32_t weekOfCycle = days / 7 % WeeksIn400Years;  // 0..20870
    const int32_t estimate = YearEstimate(weekOfCycle);
    const int32_t year = CycleYearStarts[estimate + 1] <= weekOfCycle ? estimate + 1 : estimate;
    return {static_cast<int16_t>(400 * cycle + year), static_cast<int16_t>(weekOfCycle - CycleYearStarts[year] + 1),
            static_cast<int16_t>(days % 7 + 1)};
}

int16_t IsoWeeksInYear(int16_t isoYear) { return static_cast<int16_t>(WeeksInYear(isoYear)); }

DayNumber DayFromIsoWeekDate(IsoWeekDate date) {
    if (date.year < 99 || date.year > 9999 || date.weekday < 1 || date.weekday > 7 || date.week < 1 ||
        date.week > IsoWeeksInYear(date.year)) {
        return InvalidWeekDate;
    }
    const int32_t weeks = date.year / 400 * WeeksIn400Years + CycleYearStarts[date.year % 400] + date.week - 1;
    const DayNumber day = IsoYear0Start + 7 * weeks + date.weekday - 1;
    return IsValidDay(day) ? day : NoDay;
}

}  // namespace kalvor
