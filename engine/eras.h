// Era tables: the classic four eras, the current built-in eras and the platform's era list.
// An era index is a position in the table in force; an era year counts calendar years from 1.
#pragma once

#include "engine/calendar.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kalvor {

// The forms of an era's name (the values of qrvEraNameConst).
enum class EraNameForm : int16_t { Kanji = 0, KanjiShort = 1, English = 2, EnglishShort = 3 };
inline constexpr int EraNameForms = 4;

struct Era {
    PackedDate firstDay;
    std::array<std::u16string_view, EraNameForms> names;  // by EraNameForm
};

// Eras in ascending order of their first days; each runs up to the day before the next, the last
// up to the day before end.
struct EraTable {
    std::span<const Era> eras;
    PackedDate end;
};
inline constexpr PackedDate ErasOpenEnd = 100000101;  // 10000-01-01: the last era runs to 9999-12-31

// Where a date lies in a table: {-1, -1} when it has no era.
struct EraPosition {
    int32_t index;
    int32_t year;
    bool operator==(const EraPosition&) const = default;
};

// 6.0's table: Meiji to Heisei, no era from 2088-01-01.
EraTable ClassicEras();
// Meiji to Reiwa; Reiwa runs to 9999-12-31.
EraTable CurrentEras();

// Compared as packed integers, so a day that does not exist (2019-02-29) is placed by its value.
EraPosition EraOf(EraTable table, CivilDate date);
// The era of the fiscal date of day: the number of the fiscal year that begins in month fm (1..12)
// with the day's own month and day. With fm 1 it is the era of the day itself.
EraPosition EraOfDay(EraTable table, DayNumber day, int16_t fm);

// The platform's era list (HKLM\SYSTEM\CurrentControlSet\Control\Nls\Calendars\Japanese\Eras), built
// from its values as read. A value is taken when its name is "YYYY MM DD", a real day in
// 0100-01-01..9999-12-31, its type is a string and its data, up to the first NUL, is at most 255
// characters of four non-empty fields separated by underscores: the four names.
inline constexpr uint32_t EraListStringType = 1;  // REG_SZ
inline constexpr size_t EraListMaxEras = 64;      // a longer list is not used
inline constexpr size_t EraListMaxDataChars = 255;

class EraList {
public:
    // Takes the value if it is an era; a second value naming the same day is dropped. False once more
    // than EraListMaxEras are taken: the list is then not used and reading can stop.
    bool Add(std::u16string_view name, uint32_t type, std::span<const unsigned char> data);
    // From one to EraListMaxEras eras were taken.
    bool Usable() const { return !eras_.empty() && eras_.size() <= EraListMaxEras; }
    // The taken eras in order of their first days, the last open to 9999-12-31. The table points
    // into this list.
    EraTable Table() const;

private:
    std::vector<Era> eras_;
    // The names' characters; each buffer stays where it is while the list grows.
    std::vector<std::unique_ptr<char16_t[]>> texts_;
};

// Reads the platform's list into list (platform_eras_windows.cpp; elsewhere there is none). False when
// the platform has no readable list.
bool ReadPlatformEras(EraList& list);

}  // namespace kalvor
