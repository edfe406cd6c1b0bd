/*
 * Both pairs of functions go through the Unix epoch, with UnixEpochDay turning a day number into a
 * count from it and back. The first pair then splits the days into 400-year eras by integer
 * arithmetic, and the second leaves the calendar to std::chrono. No function keeps state or checks
 * its argument, so the caller passes dates that exist.
 */
#include "bench/engine/references.h"

#include <chrono>

namespace kalvor::bench {

namespace {

constexpr int32_t UnixEpochDay = 2440588;  // 1970-01-01

}  // namespace

CivilDate HinnantCivilFromDay(DayNumber day) {
    // Day 2440588 gives z = 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, hence 1 January
    // of 369 + 1600 + 1 = 1970; the last 1 is there because January and February close a year that
    // began in March.
    const int32_t z = day - UnixEpochDay + 719468;  // days since 0000-03-01
    const int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t doe = z - era * 146097;                                       // 0..146096
    const int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0..399
    const int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // 0..365
    const int32_t mp = (5 * doy + 2) / 153;                                     // 0 March .. 11 February
    const int32_t d = doy - (153 * mp + 2) / 5 + 1;
    const int32_t m = mp < 10 ? mp + 3 : mp - 9;
    const int32_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d)};
}

DayNumber HinnantDayFromCivil(CivilDate date) {
    const int32_t y = date.year - (date.month <= 2 ? 1 : 0);
    const int32_t era = (y >= 0 ? y : y - 399) / 400;
    const int32_t yoe = y - era * 400;
    const int32_t doy = (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
    const int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + UnixEpochDay;
}

CivilDate ChronoCivilFromDay(DayNumber day) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{day - UnixEpochDay}}};
    return {static_cast<int16_t>(static_cast<int>(ymd.year())),
            static_cast<int16_t>(static_cast<unsigned>(ymd.month())),
            static_cast<int16_t>(static_cast<unsigned>(ymd.day()))};
}

DayNumber ChronoDayFromCivil(CivilDate date) {
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    return static_cast<DayNumber>(sys_days{ymd}.time_since_epoch().count() + UnixEpochDay);
}

}  // namespace kalvor::bench
