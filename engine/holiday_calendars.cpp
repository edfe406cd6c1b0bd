// The days that the calendars close: the national table merged with the year-end days of each year, in
// one index, so that counts under every calendar cost what they cost under the national one.
#include "engine/holiday_calendars.h"

#include "engine/built_once.h"

#include <algorithm>
#include <array>

namespace kalvor {

namespace {

constexpr int32_t BankRank = 1;
constexpr int32_t GovernmentRank = 2;

struct YearEndDay {
    int16_t month;
    int16_t day;
    int32_t rank;
};

// January 1 is New Year's Day in every year of the table, and so closed by all three.
constexpr YearEndDay YearEndDays[] = {
    {1, 1, GovernmentRank},   {1, 2, BankRank},         {1, 3, BankRank},
    {12, 29, GovernmentRank}, {12, 30, GovernmentRank}, {12, 31, BankRank},
};

constexpr int16_t FirstYear = 1948;
constexpr int16_t LastYear = 2150;
constexpr size_t MaxDays = MaxNationalHolidays + std::size(YearEndDays) * (LastYear - FirstYear + 1);

struct Table {
    std::array<DayNumber, MaxDays> days;
    std::array<uint8_t, MaxDays> categories;  // 7 times the rank, plus the weekday
    std::array<CategoryCounts, IndexBlocks(MaxDays)> blocks;
    size_t size;
};

// The year-end days of one year that no national holiday takes, before the national ones are merged in.
size_t AddYearEndDays(Table& table, size_t size) {
    for (int16_t year = FirstYear; year <= LastYear; ++year) {
        for (const YearEndDay& yearEnd : YearEndDays) {
            const DayNumber day = DayFromCivil({year, yearEnd.month, yearEnd.day});
            if (day >= FirstHolidayDay && day <= LastHolidayDay && NationalHolidayOf(day) == HolidayKind::None &&
                size < MaxDays) {
                table.days[size] = day;
                table.categories[size++] = static_cast<uint8_t>(yearEnd.rank);
            }
        }
    }
    return size;
}

void BuildTable(Table& table) {
    size_t size = 0;
    for (const DayNumber day : NationalHolidayIndex().Days()) {
        if (size < MaxDays) {
            table.days[size] = day;
            table.categories[size++] = 0;
        }
    }
    size = AddYearEndDays(table, size);
    // Sorted as pairs, so that each day keeps its rank.
    std::array<uint64_t, MaxDays> keyed{};
    for (size_t i = 0; i < size; ++i) {
        keyed[i] = static_cast<uint64_t>(table.days[i]) << 8 | table.categories[i];
    }
    std::sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(size));
    for (size_t i = 0; i < size; ++i) {
        table.days[i] = static_cast<DayNumber>(keyed[i] >> 8);
        table.categories[i] = static_cast<uint8_t>(keyed[i] & 0xFF);
    }
    table.size = size;
    IndexDays({table.days.data(), size}, {table.categories.data(), size}, {table.blocks.data(), IndexBlocks(size)});
}

constinit BuiltOnce<Table, BuildTable> calendarTable;

const Table& CalendarTable() { return calendarTable.Get(); }

}  // namespace

int32_t ClosingRank(DayNumber day) {
    if (day < FirstHolidayDay || day > LastHolidayDay) {
        return NeverClosed;
    }
    const Table& table = CalendarTable();
    const auto end = table.days.begin() + static_cast<std::ptrdiff_t>(table.size);
    const auto found = std::lower_bound(table.days.begin(), end, day);
    return found != end && *found == day ? table.categories[static_cast<size_t>(found - table.days.begin())] / 7
                                         : NeverClosed;
}

bool IsClosedBy(HolidayCalendar calendar, DayNumber day) { return ClosingRank(day) < static_cast<int32_t>(calendar); }

DayIndex CalendarHolidayIndex() {
    const Table& table = CalendarTable();
    return {{table.days.data(), table.size},
            {table.categories.data(), table.size},
            {table.blocks.data(), IndexBlocks(table.size)}};
}

std::u16string_view YearEndName(HolidayLanguage language) {
    switch (language) {
        case HolidayLanguage::Japanese: return u"年末年始";
        case HolidayLanguage::English: return u"Year-End and New Year Holiday";
    }
    return {};
}

}  // namespace kalvor
