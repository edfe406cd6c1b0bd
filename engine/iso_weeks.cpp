// ISO 8601 week dates of day numbers, and the day of a week date.
#include "engine/iso_weeks.h"

namespace kalvor {

namespace {

// Julian Day Number 0 is a Monday. For day >= 0 only: 0 Monday .. 6 Sunday.
int32_t DaysSinceMonday(DayNumber day) { return day % 7; }

// The weekday of 31 December of a year, 0 Sunday .. 6 Saturday. The year is moved on by 100 cycles of
// 400 years (146097 days, a whole number of weeks) so that every int16 year divides as a positive one.
int32_t LastDayWeekday(int32_t year) {
    const int32_t y = year + 40000;  // 7232..72767
    return (y + y / 4 - y / 100 + y / 400) % 7;
}

}  // namespace

int16_t IsoWeekdayOfDay(DayNumber day) {
    if (!IsValidDay(day)) {
        return -1;
    }
    return static_cast<int16_t>(DaysSinceMonday(day) + 1);
}

IsoWeekDate IsoWeekDateOfDay(DayNumber day) {
    if (!IsValidDay(day)) {
        return NoIsoWeekDate;
    }
    // The Thursday of the day's week decides both the ISO year and the week; it lies within
    // 0099-12-31..9999-12-30, where the civil conversions are exact.
    const int32_t sinceMonday = DaysSinceMonday(day);
    const DayNumber thursday = day - sinceMonday + 3;
    const int16_t year = CivilFromDay(thursday).year;
    const int32_t dayOfYear = thursday - DayFromCivil({year, 1, 1});  // 0..365
    return {year, static_cast<int16_t>(dayOfYear / 7 + 1), static_cast<int16_t>(sinceMonday + 1)};
}

int16_t IsoWeeksInYear(int16_t isoYear) {
    // 53 weeks when the year begins or ends on a Thursday (a leap year that begins on a Wednesday ends on one).
    constexpr int32_t Thursday = 4;
    const bool endsOnThursday = LastDayWeekday(isoYear) == Thursday;
    const bool beginsOnThursday = LastDayWeekday(isoYear - 1) == Thursday - 1;
    return endsOnThursday || beginsOnThursday ? int16_t{53} : int16_t{52};
}

DayNumber DayFromIsoWeekDate(IsoWeekDate date) {
    if (date.year < 99 || date.year > 9999 || date.weekday < 1 || date.weekday > 7 || date.week < 1 ||
        date.week > IsoWeeksInYear(date.year)) {
        return InvalidWeekDate;
    }
    // 4 January always lies in week 1; from 0099-01-04 on the day numbers are positive.
    const DayNumber january4 = DayFromCivil({date.year, 1, 4});
    const DayNumber week1Monday = january4 - DaysSinceMonday(january4);
    const DayNumber day = week1Monday + 7 * (date.week - 1) + date.weekday - 1;
    return IsValidDay(day) ? day : NoDay;
}

}  // namespace kalvor
