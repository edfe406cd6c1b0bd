// Business days: the days of 0100-01-01..9999-12-31 that a company works. A business day is one of the
// company's extra workdays, or else a day that is no weekend day, not closed by the holiday calendar and
// none of the company's extra holidays. Counts and steps cost the same for a week as for the whole range,
// whatever the lists: whole weeks are counted arithmetically and the listed days through their indexes.
#pragma once

#include "engine/calendar.h"
#include "engine/day_index.h"
#include "engine/holiday_calendars.h"
#include "engine/holidays.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

inline constexpr int32_t DefaultWeekend = 65;  // Sunday and Saturday

// A day and the name it was given; empty for none.
struct NamedDay {
    DayNumber day;
    std::u16string_view name;
};

// A company's list of days: sorted, unique, each with a name or none, indexed by weekday and by its
// ClosingRank, so that each day is counted under any calendar without being taken off twice.
class ExtraDayList {
public:
    ExtraDayList() = default;
    // Any days in any order: duplicates merge, and days outside 0100-01-01..9999-12-31 are left out, as no
    // business-day question reaches them. names, in the order given: a day of the list takes the first
    // name that is not empty. Throws std::bad_alloc when memory runs out.
    explicit ExtraDayList(std::vector<DayNumber> days, std::span<const NamedDay> names = {});

    std::span<const DayNumber> Days() const { return days_; }
    DayIndex Index() const { return {days_, categories_, blocks_}; }
    bool Contains(DayNumber day) const { return Index().Contains(day); }
    // Empty when the day has no name or is not in the list.
    std::u16string_view Name(DayNumber day) const;

private:
    std::vector<DayNumber> days_;
    std::vector<uint8_t> categories_;
    std::vector<CategoryCounts> blocks_;
    std::vector<uint32_t> nameEnds_;  // one per day, the end of its name in nameText_; empty when none is named
    std::u16string nameText_;
};

// A company's own days: its extra holidays (closing days) and its extra workdays (days it works whatever
// else they are), and the days that are in both, which the counts need.
class CompanyDays {
public:
    CompanyDays() = default;
    // Throws std::bad_alloc when memory runs out.
    CompanyDays(ExtraDayList holidays, ExtraDayList workdays);

    const ExtraDayList& Holidays() const { return holidays_; }
    const ExtraDayList& Workdays() const { return workdays_; }
    const ExtraDayList& Both() const { return both_; }

private:
    ExtraDayList holidays_;
    ExtraDayList workdays_;
    ExtraDayList both_;
};

struct BusinessCalendar {
    HolidayCalendar holidays = HolidayCalendar::National;
    int32_t weekend = DefaultWeekend;      // bit 2^(w-1) for weekday w, 1 Sunday .. 7 Saturday; others ignored
    const CompanyDays* company = nullptr;  // none when null
};

// A day closed by the holiday calendar or an extra holiday; weekend days are not holidays by themselves,
// and extra workdays play no part. False outside 0100-01-01..9999-12-31, like every question below.
bool IsHolidayIn(const BusinessCalendar& calendar, DayNumber day);

// The national holiday's name when the calendar closes national holidays; else the year-end days' name
// when the calendar closes the day; else the extra holiday's name; else empty.
std::u16string_view HolidayNameIn(const BusinessCalendar& calendar, DayNumber day, HolidayLanguage language);

bool IsBusinessDayIn(const BusinessCalendar& calendar, DayNumber day);

// The business day that lies days business days after day (before it when days < 0), not counting day
// itself; 0 gives day itself, business day or not. NoDay when day lies outside 0100-01-01..9999-12-31 or
// fewer than |days| business days lie between it and the end of the range in that direction.
DayNumber BusinessDayAfter(const BusinessCalendar& calendar, DayNumber day, int32_t days);

// The business days from first to last, both included, within 0100-01-01..9999-12-31; negated when
// first > last, so that (a, b) is -(b, a) and (d, d) is 1 or 0.
int32_t BusinessDaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last);

// How a day that is no business day moves to one (the values of qrvRollConst).
enum class Roll : int32_t { None = 0, Following = 1, Preceding = 2, ModifiedFollowing = 3, ModifiedPreceding = 4 };

bool IsRoll(int32_t roll);

// A business day gives itself; otherwise Following the next business day, Preceding the previous one,
// ModifiedFollowing the next when it lies in the day's month, else the previous, else the next (NoDay
// when there is none), ModifiedPreceding the same the other way round, None the day itself. NoDay when the
// rule finds no business day within 0100-01-01..9999-12-31, or for a day outside it or a roll outside Roll.
DayNumber RollBusinessDay(const BusinessCalendar& calendar, DayNumber day, Roll roll);

// The holidays (as IsHolidayIn) from first to last, taken in either order, ascending, each once.
class HolidaysBetween {
public:
    HolidaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last);
    DayNumber Next();  // NoDay once they are done

private:
    HolidayCalendar holidays_;
    std::span<const DayNumber> closed_;  // holds days that the calendar leaves open, which Next skips
    std::span<const DayNumber> extra_;
};

}  // namespace kalvor
