// Japanese eras by their first days; the fifth entry is the day from which no era applies.
#include "engine/calendar.h"

namespace kalvor {

namespace {

constexpr PackedDate EraTable[5] = {18680908, 19120730, 19261225, 19890108, 20880101};
constexpr int EraLimitIndex = 4;

}  // namespace

int16_t EraOfDate(CivilDate date) {
    // Compared as packed integers, so a day that does not exist (1989-02-29) is placed by its value.
    const PackedDate p = PackedFromCivil(date);
    for (int i = EraLimitIndex; i >= 0; --i) {
        if (p >= EraTable[i]) {
            if (i == EraLimitIndex) {
                return -1;
            }
            const int32_t eraYear = p / 10000 - EraTable[i] / 10000 + 1;
            return static_cast<int16_t>(i * 1000 + eraYear);
        }
    }
    return -1;
}

}  // namespace kalvor
