// Sorted days indexed for counting: each day has a category, its weekday (0 Sunday .. 6 Saturday) plus
// 7 times its rank (0 to 3, what the index's owner ranks days by), and the running counts by category are
// kept at every 32nd day. The days of a span whose categories are chosen are then counted with two binary
// searches and at most 62 further steps, however long the span.
#pragma once

#include "engine/calendar.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kalvor {

inline constexpr size_t DayIndexBlock = 32;
inline constexpr int32_t DayRanks = 4;
inline constexpr int32_t DayCategories = 7 * DayRanks;

struct CategoryCounts {
    int32_t of[DayCategories];
};

// The number of CategoryCounts that an index of this many days keeps.
constexpr size_t IndexBlocks(size_t days) { return days / DayIndexBlock + 1; }

// The category bits of the given weekdays (bit 2^(w-1) for weekday w, 1 Sunday .. 7 Saturday) in the given
// ranks (bit 2^r for rank r).
constexpr uint32_t RankedCategories(uint32_t weekdays, uint32_t ranks) {
    uint32_t categories = 0;
    for (int32_t rank = 0; rank < DayRanks; ++rank) {
        if ((ranks >> rank & 1u) != 0) {
            categories |= (weekdays & 127u) << (7 * rank);
        }
    }
    return categories;
}

// Fills blocks (IndexBlocks(days.size()) of them) for days that are sorted, unique and inside
// 0100-01-01..9999-12-31, and categories, one per day, which hold each day's rank when called.
void IndexDays(std::span<const DayNumber> days, std::span<uint8_t> categories, std::span<CategoryCounts> blocks);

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
