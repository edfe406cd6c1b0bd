// ISO 8601 week dates: weeks run Monday to Sunday and week 1 of an ISO year is the week that holds the
// year's first Thursday, so the last days of December or the first days of January can belong to the
// neighbouring ISO year. 0100-01-01 lies in ISO year 99.
#pragma once

#include "engine/calendar.h"

namespace kalvor {

struct IsoWeekDate {
    int16_t year;     // ISO year, 99..9999 for a valid day
    int16_t week;     // 1..53
    int16_t weekday;  // 1 Monday .. 7 Sunday
    bool operator==(const IsoWeekDate&) const = default;
};

// What a day outside 0100-01-01..9999-12-31 gives (NullDay among them): no week date.
inline constexpr IsoWeekDate NoIsoWeekDate = {-1, -1, -1};

// What DayFromIsoWeekDate answers when the ISO year lies outside 99..9999, the week outside 1 to the
// weeks of that year or the weekday outside 1..7. Distinct from NoDay, which means that valid fields
// name a day outside 0100-01-01..9999-12-31.
inline constexpr DayNumber InvalidWeekDate = -3;

// The length of "YYYY-Www-D".
inline constexpr int IsoWeekDateTextLength = 10;

int16_t IsoWeekdayOfDay(DayNumber day);       // 1 Monday .. 7 Sunday; -1 outside 0100..9999
IsoWeekDate IsoWeekDateOfDay(DayNumber day);  // NoIsoWeekDate outside 0100..9999
int16_t IsoWeeksInYear(int16_t isoYear);      // 52 or 53 for every year of the proleptic Gregorian calendar
DayNumber DayFromIsoWeekDate(IsoWeekDate date);

// Writes "YYYY-Www-D" (year zero-padded to four digits) to out[0..9] and returns IsoWeekDateTextLength;
// writes nothing and returns 0 unless the year is 0..9999, the week 1..53 and the weekday 1..7. A
// template so that the caller can write straight into a string of its own character type.
template <typename Char>
constexpr int WriteIsoWeekDateText(IsoWeekDate date, Char* out) {
    if (date.year < 0 || date.year > 9999 || date.week < 1 || date.week > 53 || date.weekday < 1 || date.weekday > 7) {
        return 0;
    }
    const auto digit = [](int value) { return static_cast<Char>('0' + value); };
    out[0] = digit(date.year / 1000);
    out[1] = digit(date.year / 100 % 10);
    out[2] = digit(date.year / 10 % 10);
    out[3] = digit(date.year % 10);
    out[4] = static_cast<Char>('-');
    out[5] = static_cast<Char>('W');
    out[6] = digit(date.week / 10);
    out[7] = digit(date.week % 10);
    out[8] = static_cast<Char>('-');
    out[9] = digit(date.weekday);
    return IsoWeekDateTextLength;
}

}  // namespace kalvor
