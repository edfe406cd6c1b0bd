// The plain model of business days that the engine's tests compare with: a flag for every valid day, set
// from the independently computed holiday tables and the extra days, counted and walked day by day.
#pragma once

#include "engine/business_days.h"
#include "expected_holidays.h"
#include "tests/engine/civil_day.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kalvor {

constexpr int32_t Weekend = DefaultWeekend;
constexpr int32_t NoBusinessWeekday = 127;
constexpr DayNumber KnownSaturday = 2451545;  // 2000-01-01
constexpr HolidayCalendar Calendars[] = {HolidayCalendar::None, HolidayCalendar::National, HolidayCalendar::Bank,
                                         HolidayCalendar::Government};

// A company's extra holidays alone.
inline CompanyDays Closing(std::vector<DayNumber> days) { return CompanyDays(ExtraDayList(std::move(days)), {}); }

// Business days under a holiday calendar, a weekend, extra holidays and extra workdays.
class Model {
public:
    Model(HolidayCalendar calendar, int32_t weekend, const std::vector<DayNumber>& extra,
          const std::vector<DayNumber>& workdays = {})
        : weekend_(weekend), holiday_(LastValidDay - FirstValidDay + 1), workday_(holiday_.size()) {
        if (calendar != HolidayCalendar::None) {
            for (const ExpectedHoliday& h : ExpectedHolidays) {
                holiday_[Day(h.year, h.month, h.day) - FirstValidDay] = true;
            }
        }
        for (const ExpectedYearEndDay& y : ExpectedYearEndDays) {
            if (calendar == HolidayCalendar::Government || (calendar == HolidayCalendar::Bank && y.bank)) {
                holiday_[Day(y.year, y.month, y.day) - FirstValidDay] = true;
            }
        }
        Mark(extra, holiday_);
        Mark(workdays, workday_);
        prefix_.resize(holiday_.size() + 1);
        for (DayNumber day = FirstValidDay; day <= LastValidDay; ++day) {
            prefix_[day - FirstValidDay + 1] = prefix_[day - FirstValidDay] + IsBusiness(day);
        }
    }

    bool IsHoliday(DayNumber day) const { return IsValidDay(day) && holiday_[day - FirstValidDay]; }

    bool IsBusiness(DayNumber day) const {
        if (!IsValidDay(day)) {
            return false;
        }
        const int32_t weekday = ((day - KnownSaturday) % 7 + 7 + 6) % 7 + 1;
        return workday_[day - FirstValidDay] || ((weekend_ >> (weekday - 1) & 1) == 0 && !IsHoliday(day));
    }

    int32_t Count(DayNumber first, DayNumber last) const {
        const int32_t sign = first <= last ? 1 : -1;
        if (first > last) {
            std::swap(first, last);
        }
        first = std::max(first, FirstValidDay);
        last = std::min(last, LastValidDay);
        return first > last ? 0 : sign * (prefix_[last - FirstValidDay + 1] - prefix_[first - FirstValidDay]);
    }

    // The first day beyond day whose count from the day after it reaches |days|, from the running counts.
    DayNumber Step(DayNumber day, int32_t days) const {
        if (!IsValidDay(day) || days == 0) {
            return IsValidDay(day) ? day : NoDay;
        }
        const int64_t wanted =
            days > 0 ? int64_t{prefix_[day - FirstValidDay + 1]} + days : int64_t{prefix_[day - FirstValidDay]} + days;
        if (wanted > prefix_.back() || wanted < 0) {
            return NoDay;
        }
        if (days > 0) {  // the first x with prefix_[x + 1] >= wanted
            const auto found = std::lower_bound(prefix_.begin(), prefix_.end(), wanted);
            return FirstValidDay + static_cast<DayNumber>(found - prefix_.begin()) - 1;
        }
        // The last x with prefix_[x] <= wanted, that is, the day after which wanted business days are left.
        const auto found = std::upper_bound(prefix_.begin(), prefix_.end(), wanted);
        return FirstValidDay + static_cast<DayNumber>(found - prefix_.begin()) - 1;
    }

    // The conventions written out: the nearest business day each way, and the month test.
    DayNumber Roll(DayNumber day, kalvor::Roll roll) const {
        if (roll == Roll::None || IsBusiness(day)) {
            return day;
        }
        const DayNumber next = Step(day, 1);
        const DayNumber previous = Step(day, -1);
        const auto sameMonth = [day](DayNumber other) {
            return other != NoDay && CivilFromDay(other).month == CivilFromDay(day).month &&
                   CivilFromDay(other).year == CivilFromDay(day).year;
        };
        switch (roll) {
            case Roll::Following: return next;
            case Roll::Preceding: return previous;
            case Roll::ModifiedFollowing: return sameMonth(next) ? next : previous != NoDay ? previous : next;
            case Roll::ModifiedPreceding: return sameMonth(previous) ? previous : next != NoDay ? next : previous;
            default: return NoDay;
        }
    }

    std::vector<DayNumber> Holidays(DayNumber first, DayNumber last) const {
        std::vector<DayNumber> days;
        for (DayNumber day = std::min(first, last); day <= std::max(first, last); ++day) {
            if (IsHoliday(day)) {
                days.push_back(day);
            }
        }
        return days;
    }

private:
    static void Mark(const std::vector<DayNumber>& days, std::vector<uint8_t>& flags) {
        for (const DayNumber day : days) {
            if (day >= FirstValidDay && day <= LastValidDay) {
                flags[day - FirstValidDay] = true;
            }
        }
    }

    int32_t weekend_;
    std::vector<uint8_t> holiday_;
    std::vector<uint8_t> workday_;
    std::vector<int32_t> prefix_;
};

}  // namespace kalvor
