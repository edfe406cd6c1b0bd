// The platform's era list from its values as read: every value that is not a well-formed era is
// skipped, and nothing in a value can make the list read outside it or grow without bound.
#include "engine/calendar.h"
#include "engine/eras.h"

#include <algorithm>
#include <optional>

namespace kalvor {

namespace {

constexpr size_t EraNameLength = 10;  // "YYYY MM DD"
constexpr char16_t FieldSeparator = u'_';

std::optional<int16_t> Digits(std::u16string_view text) {
    int16_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = static_cast<int16_t>(value * 10 + (c - u'0'));
    }
    return value;
}

// The first day that a value's name gives, or nothing unless it is "YYYY MM DD" of a real day in
// 0100-01-01..9999-12-31.
std::optional<PackedDate> FirstDayOfName(std::u16string_view name) {
    if (name.size() != EraNameLength || name[4] != u' ' || name[7] != u' ') {
        return std::nullopt;
    }
    const auto year = Digits(name.substr(0, 4));
    const auto month = Digits(name.substr(5, 2));
    const auto day = Digits(name.substr(8, 2));
    if (!year || !month || !day || *year < 100 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonthOfYear(*year, *month)) {
        return std::nullopt;
    }
    return PackedFromCivil({*year, *month, *day});
}

// The data as text: whole UTF-16 units up to the first NUL (an odd last byte is no unit).
std::u16string TextOfData(std::span<const unsigned char> data) {
    std::u16string text;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == u'\0' || text.size() > EraListMaxDataChars) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

}  // namespace

bool EraList::Add(std::u16string_view name, uint32_t type, std::span<const unsigned char> data) {
    if (eras_.size() > EraListMaxEras) {
        return false;
    }
    const std::optional<PackedDate> firstDay = FirstDayOfName(name);
    if (!firstDay || type != EraListStringType) {
        return true;
    }
    const std::u16string text = TextOfData(data);
    if (text.size() > EraListMaxDataChars || std::count(text.begin(), text.end(), FieldSeparator) != EraNameForms - 1) {
        return true;
    }
    const auto later = std::lower_bound(eras_.begin(), eras_.end(), *firstDay,
                                        [](const Era& era, PackedDate day) { return era.firstDay < day; });
    if (later != eras_.end() && later->firstDay == *firstDay) {
        return true;
    }

    auto chars = std::make_unique<char16_t[]>(text.size());
    std::copy(text.begin(), text.end(), chars.get());
    const std::u16string_view all(chars.get(), text.size());
    Era era{*firstDay, {}};
    size_t start = 0;
    for (auto& field : era.names) {
        const size_t stop = std::min(all.find(FieldSeparator, start), all.size());
        if (stop == start) {
            return true;  // an empty field
        }
        field = all.substr(start, stop - start);
        start = stop + 1;
    }
    texts_.push_back(std::move(chars));
    eras_.insert(later, era);
    return eras_.size() <= EraListMaxEras;
}

EraTable EraList::Table() const { return {eras_, ErasOpenEnd}; }

}  // namespace kalvor
