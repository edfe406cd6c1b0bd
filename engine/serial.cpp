// OLE Automation dates: doubles counting days since 1899-12-30, the magnitude of the fraction being the time.
#include "engine/calendar.h"
#include "engine/wrap32.h"

#include <cmath>

namespace kalvor {

namespace {

constexpr double OneSecond = 1.1574074074074073e-05;  // the double nearest 1/86400
constexpr double HalfSecond = 5.787037037037037e-06;  // the double nearest 0.5/86400

// Truncation toward zero as x86 does it: a value the integer cannot hold (NaN included) gives
// the "integer indefinite", the most negative value, instead of undefined behaviour.
int64_t TruncateToInt64(double x) {
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(x);
}

int32_t TruncateToInt32(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(x);
}

}  // namespace

double SerialFromDay(DayNumber day) { return static_cast<double>(wrap::Sub(day, OleEpochDay)); }

DayNumber DayFromSerial(double serial) {
    // Only the low 32 bits of the 64-bit truncation take part.
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(serial))));
    return wrap::Add(low, OleEpochDay);
}

double SerialFromSeconds(ClockSeconds seconds) { return static_cast<double>(seconds) * OneSecond; }

ClockSeconds SecondsFromSerial(double serial) {
    const double y = serial > 0 ? std::fabs(serial + HalfSecond) : std::fabs(serial - HalfSecond);
    const double fraction = y - std::floor(y);
    return TruncateToInt32(fraction * 86400.0);
}

double SerialFromDayAndSeconds(DayNumber day, ClockSeconds seconds) {
    const double date = SerialFromDay(day);
    const double time = SerialFromSeconds(seconds);
    return date >= 0 ? date + time : date - time;
}

bool IsValidSerial(double serial) {
    // The date part truncates toward zero, so a whole day beyond either end is still valid; NaN fails
    // both comparisons.
    return serial > SerialFromDay(FirstValidDay) - 1.0 && serial < SerialFromDay(LastValidDay) + 1.0;
}

}  // namespace kalvor
