// Sorted days indexed for counting: each day has a category, its weekday (0 Sunday .. 6 Saturday) plus
// 7 when it is marked, and the running counts by category are kept at every 32nd day. The days of a span
// whose categories are chosen are then counted with two binary searches and at most 62 further steps,
// however long the span.
#pragma once

#include "engine/calendar.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kalvor {

inline constexpr size_t DayIndexBlock = 32;
inline constexpr int32_t MarkedCategory = 7;  // added to the weekday of a marked day
inline constexpr int32_t DayCategories = 14;

struct CategoryCounts {
    int32_t of[DayCategories];
};

// The number of CategoryCounts that an index of this many days keeps.
constexpr size_t IndexBlocks(size_t days) { return days / DayIndexBlock + 1; }

// The category bits of the given weekdays (bit 2^(w-1) for weekday w, 1 Sunday .. 7 Saturday).
constexpr uint32_t UnmarkedCategories(uint32_t weekdays) { return weekdays & 127u; }
constexpr uint32_t MarkedCategories(uint32_t weekdays) { return (weekdays & 127u) << MarkedCategory; }

// Fills categories (one per day) and blocks (IndexBlocks(days.size()) of them) for days that are sorted,
// unique and inside 0100-01-01..9999-12-31. marked may be null: no day is marked.
void IndexDays(std::span<const DayNumber> days, bool (*marked)(DayNumber), std::span<uint8_t> categories,
               std::span<CategoryCounts> blocks);

// A view of days and the storage that IndexDays filled for them.
class DayIndex {
public:
    DayIndex() = default;
    DayIndex(std::span<const DayNumber> days, std::span<const uint8_t> categories,
             std::span<const CategoryCounts> blocks)
        : days_(days), categories_(categories), blocks_(blocks) {}

    std::span<const DayNumber> Days() const { return days_; }
    bool Contains(DayNumber day) const;
    // The days in first..last (0 when first > last) whose category bit is set in categories.
    int32_t Count(DayNumber first, DayNumber last, uint32_t categories) const;

private:
    int32_t CountBefore(size_t end, uint32_t categories) const;

    std::span<const DayNumber> days_;
    std::span<const uint8_t> categories_;
    std::span<const CategoryCounts> blocks_;
};

}  // namespace kalvor
