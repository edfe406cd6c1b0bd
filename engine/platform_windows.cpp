// Local date, time and the user's first weekday from the Win32 API.
#include "engine/calendar.h"

#include <windows.h>

namespace kalvor {

LocalMoment LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Milliseconds are dropped, not rounded.
    return {DayFromCivil(
                {static_cast<int16_t>(now.wYear), static_cast<int16_t>(now.wMonth), static_cast<int16_t>(now.wDay)}),
            SecondsFromClock({static_cast<int16_t>(now.wHour), static_cast<int16_t>(now.wMinute),
                              static_cast<int16_t>(now.wSecond)})};
}

int32_t LocaleFirstWeekday() {
    // The locale answers one digit, '0' Monday .. '6' Sunday. When it cannot answer, or answers
    // something else, the week begins on Sunday.
    char digit[2] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, digit, 2) == 0 || digit[0] < '0' ||
        digit[0] > '6') {
        return 1;
    }
    const int32_t c = static_cast<unsigned char>(digit[0]);
    return (c - 47) % 7 + 1;
}

}  // namespace kalvor
