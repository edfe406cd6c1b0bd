// Local date, time and the first weekday of the environment's LC_TIME locale, on POSIX systems.
#include <cstdint>
#include <cstring>
#include <ctime>

#if defined(__GLIBC__)
#include <langinfo.h>
#include <locale.h>
#endif

#include "engine/calendar.h"

namespace kalvor {

LocalMoment LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second (tm_sec 60) would leave the day; it counts as the day's last second.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {DayFromCivil({static_cast<int16_t>(local.tm_year + 1900), static_cast<int16_t>(local.tm_mon + 1),
                          static_cast<int16_t>(local.tm_mday)}),
            SecondsFromClock({static_cast<int16_t>(local.tm_hour), static_cast<int16_t>(local.tm_min),
                              static_cast<int16_t>(second)})};
}

int32_t LocaleFirstWeekday() {
#if defined(__GLIBC__)
    // glibc counts the first weekday from 1 at the locale's week reference day (week-1stday, a date
    // packed as yyyymmdd, in most locales the Sunday 1997-11-30). The locale is read from the
    // environment without touching the process's global locale.
    const locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return 1;
    }
    const int32_t first = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale)[0]);
    // A numeric item comes back in the first bytes of the returned pointer itself (glibc's value union).
    const char* item = nl_langinfo_l(_NL_TIME_WEEK_1STDAY, locale);
    uint32_t word = 0;
    std::memcpy(&word, &item, sizeof word);
    freelocale(locale);
    const auto packed = static_cast<int32_t>(word);
    const CivilDate referenceDay{static_cast<int16_t>(packed / 10000), static_cast<int16_t>(packed / 100 % 100),
                                 static_cast<int16_t>(packed % 100)};
    if (first < 1 || first > 7 || referenceDay.year < 1 || referenceDay.month < 1 || referenceDay.month > 12 ||
        referenceDay.day < 1) {
        return 1;
    }
    return (WeekdayOfDay(DayFromCivil(referenceDay)) - 1 + first - 1) % 7 + 1;
#else
    return 1;
#endif
}

}  // namespace kalvor
