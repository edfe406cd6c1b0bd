// The nearest given weekday strictly after or before a day, kept inside 0100-01-01..9999-12-31.
#include "engine/calendar.h"
#include "engine/wrap32.h"

namespace kalvor {

DayNumber WeekdayAfter(DayNumber day, int32_t weekday) {
    int16_t diff = wrap::Low16(wrap::Sub(weekday, WeekdayOfDay(day)));
    if (diff <= 0) {
        diff = wrap::Low16(diff + 7);  // the same weekday moves a whole week ahead
    }
    const DayNumber r = wrap::Add(day, diff);
    return r > LastValidDay ? NoDay : r;
}

DayNumber WeekdayBefore(DayNumber day, int32_t weekday) {
    int16_t diff = wrap::Low16(wrap::Sub(WeekdayOfDay(day), weekday));
    if (diff <= 0) {
        diff = wrap::Low16(diff + 7);
    }
    const DayNumber r = wrap::Sub(day, diff);
    return r < FirstValidDay ? NoDay : r;
}

}  // namespace kalvor
