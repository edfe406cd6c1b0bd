// The days of one weekday in a range, filtered by their occurrence within the month.
#include "engine/calendar.h"

namespace kalvor {

DayBounds WeekdayRange(DayNumber first, DayNumber last, int32_t weekday) {
    // Whatever the ends, only the valid range is walked: no walk over the billions of days that an
    // out-of-range or wrapped day number would span.
    if (first < FirstValidDay) {
        first = FirstValidDay;
    }
    if (last > LastValidDay) {
        last = LastValidDay;
    }
    if (first > last) {
        return {NoDay, NoDay};
    }
    if (WeekdayOfDay(first) != weekday) {
        first = WeekdayAfter(first, weekday);
    }
    if (first == NoDay || first > last) {
        return {NoDay, NoDay};
    }
    return {first, last};
}

// Every month met lies within the valid range, so it is whole; a week's step never skips one, so the
// month's bounds advance a month at a time instead of being looked up for every day.
SelectedWeekdays::SelectedWeekdays(DayBounds range, int32_t weekOfMonth)
    : day_(range.first), last_(range.last), weekOfMonth_(static_cast<uint32_t>(weekOfMonth)) {
    if (range.first == NoDay) {
        day_ = 1;
        last_ = 0;
        range.first = FirstValidDay;
    }
    const CivilDate start = CivilFromDay(range.first);
    year_ = start.year;
    month_ = start.month;
    monthFirst_ = range.first - (start.day - 1);
    monthLast_ = monthFirst_ + DaysInMonthOfYear(year_, month_) - 1;
}

DayNumber SelectedWeekdays::Next() {
    while (day_ <= last_) {
        const DayNumber d = day_;
        day_ += 7;  // at most LastValidDay + 7
        if (d > monthLast_) {
            monthFirst_ = monthLast_ + 1;
            if (++month_ > 12) {
                month_ = 1;
                ++year_;
            }
            monthLast_ = monthFirst_ + DaysInMonthOfYear(year_, month_) - 1;
        }
        // The week of the month in 7-day blocks from the 1st: the occurrence 1..5 of this weekday.
        const int32_t occurrence = (d - monthFirst_) / 7 + 1;
        const bool lastOccurrence = d + 7 > monthLast_;
        if ((weekOfMonth_ >> (occurrence - 1) & 1u) != 0 ||
            ((weekOfMonth_ & LastOccurrenceBit) != 0 && lastOccurrence)) {
            return d;
        }
    }
    return NoDay;
}

}  // namespace kalvor
