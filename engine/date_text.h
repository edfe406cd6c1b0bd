// Dates as text: writing a date by a pattern and reading the date that a text names.
#pragma once

#include "engine/calendar.h"
#include "engine/eras.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalvor {
inline constexpr size_t MaxPatternUnits = 1024;
inline constexpr size_t MaxFormattedUnits = 8192;  // room for what any valid pattern writes
inline constexpr size_t MaxParseUnits = 255;
enum class FormatOutcome { Written, NoEra, Invalid };
struct FormattedDate {
    FormatOutcome outcome;
    size_t length;
};
bool IsValidDatePattern(std::u16string_view pattern);
// serial: IsValidSerial(serial) and its day in 0100..9999; eras: the table for text; firstMonth 1..12.
FormattedDate FormatDateText(std::u16string_view pattern, double serial, EraTable eras, int16_t firstMonth,
                             std::span<char16_t, MaxFormattedUnits> out);
enum class ParseMode : int16_t { Lenient = 0, Strict = 1 };
// NoDay when the text names no date; systemEras: eras is the platform's list.
DayNumber ParseDateText(std::u16string_view text, EraTable eras, bool systemEras, ParseMode mode);
}  // namespace kalvor
