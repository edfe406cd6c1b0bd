#include "engine/business_days.h"

#include <algorithm>
#include <utility>

namespace kalvor {

namespace {

constexpr uint32_t AllWeekdays = 127;
// Steps of the holiday-driven estimate before a binary search takes over (only long runs of extra
// holidays need more).
constexpr int32_t EstimateRounds = 8;

bool IsNationalHoliday(DayNumber day) { return NationalHolidayOf(day) != HolidayKind::None; }

// The business weekdays laid over weeks that begin at day number 0, so that the business weekdays
// before a day, and the kth of them, follow by arithmetic.
class WeekPattern {
public:
    explicit WeekPattern(int32_t weekend) : business_(~static_cast<uint32_t>(weekend) & AllWeekdays) {
        for (DayNumber offset = 0; offset < 7; ++offset) {
            before_[offset] = perWeek_;
            if ((business_ >> (WeekdayOfDay(offset) - 1) & 1u) != 0) {
                offsets_[perWeek_++] = offset;
            }
        }
    }

    uint32_t Business() const { return business_; }
    int32_t PerWeek() const { return perWeek_; }
    // The business weekdays among the days 0 .. day - 1, for day >= 0.
    int64_t Before(DayNumber day) const { return int64_t{day / 7} * perWeek_ + before_[day % 7]; }
    // The day of the business weekday that has k before it, for k >= 0 and PerWeek() > 0.
    int64_t Select(int64_t k) const { return k / perWeek_ * 7 + offsets_[k % perWeek_]; }

private:
    uint32_t business_;
    int32_t perWeek_ = 0;
    int32_t before_[7] = {};
    int32_t offsets_[7] = {};
};

// Counts over days inside 0100-01-01..9999-12-31.
class BusinessCounter {
public:
    explicit BusinessCounter(const BusinessCalendar& calendar) : calendar_(calendar), week_(calendar.weekend) {}

    const WeekPattern& Week() const { return week_; }

    // The holidays in first..last that fall on business weekdays; an extra holiday that is also a
    // national one is counted once.
    int32_t Holidays(DayNumber first, DayNumber last) const {
        const uint32_t business = week_.Business();
        uint32_t extraCategories = UnmarkedCategories(business) | MarkedCategories(business);
        int32_t count = 0;
        if (calendar_.nationalHolidays) {
            count += NationalHolidayIndex().Count(first, last, UnmarkedCategories(business));
            extraCategories = UnmarkedCategories(business);
        }
        if (calendar_.extra) {
            count += calendar_.extra->Index().Count(first, last, extraCategories);
        }
        return count;
    }

    // The business days in first..last; 0 when first > last.
    int32_t Count(DayNumber first, DayNumber last) const {
        if (first > last) {
            return 0;
        }
        return static_cast<int32_t>(week_.Before(last + 1) - week_.Before(first)) - Holidays(first, last);
    }

private:
    const BusinessCalendar& calendar_;
    WeekPattern week_;
};

// The days-th business day after day, for days > 0. Each estimate takes the business weekdays as
// business days but for the holidays found before the previous estimate, so it never passes the answer,
// and it is the answer once no further holiday turns up.
DayNumber Forward(const BusinessCounter& counter, DayNumber day, int64_t days) {
    const WeekPattern& week = counter.Week();
    const int64_t start = week.Before(day + 1) + days - 1;
    const int64_t end = week.Before(LastValidDay + 1);
    int32_t holidays = 0;
    for (int32_t round = 0; round < EstimateRounds; ++round) {
        if (start + holidays >= end) {
            return NoDay;
        }
        const auto estimate = static_cast<DayNumber>(week.Select(start + holidays));
        const int32_t found = counter.Holidays(day + 1, estimate);
        if (found == holidays) {
            return estimate;
        }
        holidays = found;
    }
    if (start + holidays >= end || counter.Count(day + 1, LastValidDay) < days) {
        return NoDay;
    }
    // The first day whose count from day + 1 reaches days.
    auto low = static_cast<DayNumber>(week.Select(start + holidays));
    DayNumber high = LastValidDay;
    while (low < high) {
        const DayNumber middle = low + (high - low) / 2;
        if (counter.Count(day + 1, middle) >= days) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The same backwards: the estimates never come before the answer.
DayNumber Backward(const BusinessCounter& counter, DayNumber day, int64_t days) {
    const WeekPattern& week = counter.Week();
    const int64_t start = week.Before(day) - days;
    const int64_t end = week.Before(FirstValidDay);
    int32_t holidays = 0;
    for (int32_t round = 0; round < EstimateRounds; ++round) {
        if (start - holidays < end) {
            return NoDay;
        }
        const auto estimate = static_cast<DayNumber>(week.Select(start - holidays));
        const int32_t found = counter.Holidays(estimate, day - 1);
        if (found == holidays) {
            return estimate;
        }
        holidays = found;
    }
    if (start - holidays < end || counter.Count(FirstValidDay, day - 1) < days) {
        return NoDay;
    }
    // The last day whose count up to day - 1 reaches days.
    DayNumber low = FirstValidDay;
    auto high = static_cast<DayNumber>(week.Select(start - holidays));
    while (low < high) {
        const DayNumber middle = high - (high - low) / 2;
        if (counter.Count(middle, day - 1) >= days) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The part of a holiday list that lies in first..last.
std::span<const DayNumber> Within(std::span<const DayNumber> days, DayNumber first, DayNumber last) {
    const auto begin = std::lower_bound(days.begin(), days.end(), first);
    const auto end = std::upper_bound(begin, days.end(), last);
    return {begin, end};
}

}  // namespace

ExtraHolidayList::ExtraHolidayList(std::vector<DayNumber> days) : days_(std::move(days)) {
    std::erase_if(days_, [](DayNumber day) { return !IsValidDay(day); });
    std::sort(days_.begin(), days_.end());
    days_.erase(std::unique(days_.begin(), days_.end()), days_.end());
    categories_.resize(days_.size());
    blocks_.resize(IndexBlocks(days_.size()));
    IndexDays(days_, IsNationalHoliday, categories_, blocks_);
}

bool IsHolidayIn(const BusinessCalendar& calendar, DayNumber day) {
    return (calendar.nationalHolidays && IsNationalHoliday(day)) ||
           (calendar.extra && calendar.extra->Index().Contains(day));
}

std::u16string_view HolidayNameIn(const BusinessCalendar& calendar, DayNumber day, HolidayLanguage language) {
    return calendar.nationalHolidays ? HolidayKindName(NationalHolidayOf(day), language) : std::u16string_view{};
}

bool IsBusinessDayIn(const BusinessCalendar& calendar, DayNumber day) {
    return IsValidDay(day) && (static_cast<uint32_t>(calendar.weekend) >> (WeekdayOfDay(day) - 1) & 1u) == 0 &&
           !IsHolidayIn(calendar, day);
}

DayNumber BusinessDayAfter(const BusinessCalendar& calendar, DayNumber day, int32_t days) {
    if (!IsValidDay(day)) {
        return NoDay;
    }
    if (days == 0) {
        return day;
    }
    const BusinessCounter counter(calendar);
    if (counter.Week().PerWeek() == 0) {
        return NoDay;
    }
    return days > 0 ? Forward(counter, day, days) : Backward(counter, day, -int64_t{days});
}

int32_t BusinessDaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last) {
    if (first > last) {
        return -BusinessDaysBetween(calendar, last, first);
    }
    return BusinessCounter(calendar).Count(std::max(first, FirstValidDay), std::min(last, LastValidDay));
}

HolidaysBetween::HolidaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last) {
    if (first > last) {
        std::swap(first, last);
    }
    if (calendar.nationalHolidays) {
        national_ = Within(NationalHolidayIndex().Days(), first, last);
    }
    if (calendar.extra) {
        extra_ = Within(calendar.extra->Days(), first, last);
    }
}

DayNumber HolidaysBetween::Next() {
    if (national_.empty() && extra_.empty()) {
        return NoDay;
    }
    const DayNumber day = extra_.empty() || (!national_.empty() && national_.front() <= extra_.front())
                              ? national_.front()
                              : extra_.front();
    if (!national_.empty() && national_.front() == day) {
        national_ = national_.subspan(1);
    }
    if (!extra_.empty() && extra_.front() == day) {
        extra_ = extra_.subspan(1);
    }
    return day;
}

}  // namespace kalvor
