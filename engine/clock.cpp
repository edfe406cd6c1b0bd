// Seconds since midnight and clock times.
#include "engine/calendar.h"
#include "engine/wrap32.h"

namespace kalvor {

ClockTime ClockFromSeconds(ClockSeconds seconds) {
    // The hour is not reduced modulo 24; fields keep their low 16 bits.
    const int32_t withinHour = seconds % 3600;
    return {wrap::Low16(seconds / 3600), wrap::Low16(withinHour / 60), wrap::Low16(withinHour % 60)};
}

ClockSeconds SecondsFromClock(ClockTime time) { return time.hour * 3600 + time.minute * 60 + time.second; }

}  // namespace kalvor
