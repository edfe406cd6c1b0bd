// Day and week positions within a year, half, quarter or month, and week counts of a period.
#include "engine/calendar.h"
#include "engine/wrap32.h"

namespace kalvor {

namespace {

// Days of the first calendar row that lie before the period's first day, for rows beginning on ws.
int16_t RowShift(DayNumber first, int16_t ws) {
    int16_t shift = wrap::Low16(wrap::Sub(WeekdayOfDay(first), ws));
    if (shift < 0) {
        shift = wrap::Low16(shift + 7);
    }
    return shift;
}

int16_t WeeksRoundedUp(int16_t days) { return wrap::Low16(days % 7 != 0 ? days / 7 + 1 : days / 7); }

}  // namespace

int16_t DayInPeriod(DayNumber day, int16_t info, int16_t fm) {
    int16_t period;
    switch (info) {
        case InfoYear: period = PeriodYear; break;
        case InfoHalf: period = HalfPeriod(PeriodOfDay(day, PeriodKind::Half, fm)); break;
        case InfoQuarter: period = QuarterPeriod(PeriodOfDay(day, PeriodKind::Quarter, fm)); break;
        case InfoMonth: period = PeriodMonth; break;
        default: return -1;
    }
    // Only the first day matters: a period whose last day lies past 9999 still gives positions.
    const DayBounds bounds = PeriodBounds(day, period, fm);
    if (bounds.first < 0) {
        return -1;
    }
    return wrap::Low16(wrap::Add(wrap::Sub(day, bounds.first), 1));
}

int16_t WeekInPeriod(DayNumber day, int16_t info, int16_t fm, int16_t ws) {
    int16_t n = DayInPeriod(day, info, fm);
    if (n == -1) {
        return -1;
    }
    if (ws != 0) {
        const DayNumber first = wrap::Add(wrap::Sub(day, n), 1);
        n = wrap::Low16(n + RowShift(first, ws));
    }
    return WeeksRoundedUp(n);
}

int16_t WeeksInPeriod(DayNumber day, int16_t period, int16_t fm, int16_t ws, bool fullWeeksOnly) {
    const DayBounds bounds = PeriodBounds(day, period, fm);
    if (bounds.first == NoDay || bounds.last == NoDay) {
        return -1;
    }
    int16_t n = wrap::Low16(wrap::Add(wrap::Sub(bounds.last, bounds.first), 1));
    if (ws != 0) {
        n = wrap::Low16(n + RowShift(bounds.first, ws));
    }
    return fullWeeksOnly ? wrap::Low16(n / 7) : WeeksRoundedUp(n);
}

}  // namespace kalvor
