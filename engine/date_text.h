// Dates as text: a date and time written by a pattern of tokens, and the day that a typed-in text
// names. Lengths count UTF-16 units; the work done is bounded by the lengths below for any input.
#pragma once

#include "engine/calendar.h"
#include "engine/eras.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalvor {

inline constexpr size_t MaxPatternUnits = 1024;    // a longer pattern is invalid
inline constexpr size_t MaxFormattedUnits = 8192;  // room for what any valid pattern writes
inline constexpr size_t MaxParseUnits = 255;       // a longer text names no date

enum class FormatOutcome { Written, NoEra, Invalid };
struct FormattedDate {
    FormatOutcome outcome;
    size_t length;  // of what was written into out
};

// True when the pattern is valid by the reading rules, so that it can be refused before the date is read.
bool IsValidDatePattern(std::u16string_view pattern);

// serial: an OLE Automation date for which IsValidSerial is true, its day in 0100-01-01..9999-12-31.
// eras: the table for text (CurrentEras() or the platform's list). firstMonth 1..12, for [Fiscal].
// Invalid: the pattern is invalid, or (only with era names of hundreds of units from a platform list)
// the text would not fit MaxFormattedUnits. NoEra: the pattern has an era or era-year token and the date
// (or fiscal year) has no era. Written: out[0..length) holds the text.
// The time is rounded to the nearest second and carries into the next day, except past 9999-12-31:
// there the day's last second is written, so that the text never names a day outside the range.
FormattedDate FormatDateText(std::u16string_view pattern, double serial, EraTable eras, int16_t firstMonth,
                             std::span<char16_t, MaxFormattedUnits> out);

enum class ParseMode : int16_t { Lenient = 0, Strict = 1 };

// The day the text names, or NoDay. eras: the table for text; systemEras: the table is the platform's
// list (then eras the list holds after Reiwa take the 7-digit era codes 6..9 in order). The codes 1..5
// name the built-in eras Meiji..Reiwa whatever the table.
DayNumber ParseDateText(std::u16string_view text, EraTable eras, bool systemEras, ParseMode mode);

}  // namespace kalvor
