/*
 * Counts days by category through prefix sums: running totals are stored at block starts, and a
 * span's count is the difference of two prefixes, each a stored total plus a short walk.
 */
#include "engine/day_index.h"

#include <algorithm>

namespace kalvor {

void IndexDays(std::span<const DayNumber> days, std::span<uint8_t> categories, std::span<CategoryCounts> blocks) {
    CategoryCounts running{};
    for (size_t i = 0; i <= days.size(); ++i) {
        // Stored before day i is added, so a block excludes its own days. With 64 days, i reaches
        // 64 to fill blocks[2], which a prefix of 64 reads.
        if (i % DayIndexBlock == 0) {
            blocks[i / DayIndexBlock] = running;
        }
        if (i == days.size()) {
            break;
        }
        const DayNumber day = days[i];
        // Replaces the rank in place: Saturday (7) of rank 2 becomes 6 + 14 = 20, so a second run
        // would misread it.
        const int32_t category = WeekdayOfDay(day) - 1 + 7 * categories[i];
        categories[i] = static_cast<uint8_t>(category);
        ++running.of[category];
    }
}

bool DayIndex::Contains(DayNumber day) const { return std::binary_search(days_.begin(), days_.end(), day); }

int32_t DayIndex::Count(DayNumber first, DayNumber last, uint32_t categories) const {
    if (first > last || days_.empty()) {  // an empty index may have no blocks at all
        return 0;
    }
    const auto begin = std::lower_bound(days_.begin(), days_.end(), first);
    const auto end = std::upper_bound(begin, days_.end(), last);
    return CountBefore(static_cast<size_t>(end - days_.begin()), categories) -
           CountBefore(static_cast<size_t>(begin - days_.begin()), categories);
}

int32_t DayIndex::CountBefore(size_t end, uint32_t categories) const {
    const size_t block = end / DayIndexBlock;
    int32_t count = 0;
    for (int32_t c = 0; c < DayCategories; ++c) {
        if ((categories >> c & 1u) != 0) {
            count += blocks_[block].of[c];
        }
    }
    // For end 70, blocks[2] covers days 0..63 and this adds 64..69.
    for (size_t i = block * DayIndexBlock; i < end; ++i) {
        count += static_cast<int32_t>(categories >> categories_[i] & 1u);
    }
    return count;
}

}  // namespace kalvor
