#include "engine/business_days.h"

#include <algorithm>
#include <utility>

namespace kalvor {

namespace {

constexpr uint32_t AllWeekdays = 127;
constexpr uint32_t AllRanks = (1u << DayRanks) - 1;
// Steps of the estimate from whole weeks before a binary search takes over (only long runs of closed days
// need more).
constexpr int32_t EstimateRounds = 8;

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

    // The nth business weekday after day (before it when direction < 0), for n >= 1 and PerWeek() > 0;
    // NoDay when it lies outside 0100-01-01..9999-12-31.
    DayNumber Beyond(DayNumber day, int64_t n, int32_t direction) const {
        const int64_t k = direction > 0 ? Before(day + 1) + n - 1 : Before(day) - n;
        if (k < Before(FirstValidDay) || k >= Before(LastValidDay + 1)) {
            return NoDay;
        }
        return static_cast<DayNumber>(k / perWeek_ * 7 + offsets_[k % perWeek_]);
    }

private:
    uint32_t business_;
    int32_t perWeek_ = 0;
    int32_t before_[7] = {};
    int32_t offsets_[7] = {};
};

// Counts over days inside 0100-01-01..9999-12-31: the business weekdays, less the days on them that the
// calendar closes and the extra holidays on them that it leaves open, plus the extra workdays that are
// otherwise closed, and the extra holidays that are workdays too.
class BusinessCounter {
public:
    explicit BusinessCounter(const BusinessCalendar& calendar)
        : calendar_(calendar),
          week_(calendar.weekend),
          closed_(RankedCategories(week_.Business(), ClosedRanks(calendar.holidays))),
          open_(RankedCategories(week_.Business(), OpenRanks(calendar.holidays))),
          reopened_(RankedCategories(~week_.Business(), AllRanks) | closed_) {
        if (calendar.company) {
            holidays_ = calendar.company->Holidays().Index();
            workdays_ = calendar.company->Workdays().Index();
            both_ = calendar.company->Both().Index();
        }
    }

    const WeekPattern& Week() const { return week_; }

    // The business days in first..last; 0 when first > last.
    int32_t Count(DayNumber first, DayNumber last) const {
        if (first > last) {
            return 0;
        }
        const auto weekdays = static_cast<int32_t>(week_.Before(last + 1) - week_.Before(first));
        return weekdays - CalendarHolidayIndex().Count(first, last, closed_) - holidays_.Count(first, last, open_) +
               workdays_.Count(first, last, reopened_) + both_.Count(first, last, open_);
    }

    bool IsBusiness(DayNumber day) const { return IsBusinessDayIn(calendar_, day); }
    std::span<const DayNumber> Workdays() const { return workdays_.Days(); }

private:
    const BusinessCalendar& calendar_;
    WeekPattern week_;
    uint32_t closed_;    // business weekdays that the calendar closes
    uint32_t open_;      // business weekdays that it leaves open
    uint32_t reopened_;  // weekend days, and business weekdays that the calendar closes
    DayIndex holidays_;
    DayIndex workdays_;
    DayIndex both_;
};

// The days-th business day after day (before it when direction < 0), for days > 0. Each estimate takes
// the business weekdays beyond the last one as business days; without extra workdays it never passes
// the answer, and it is the answer once its count comes out right. Where the workdays make it pass the
// answer, or the rounds run out, a binary search between the last two bounds finds it.
DayNumber Step(const BusinessCounter& counter, DayNumber day, int64_t days, int32_t direction) {
    if (counter.Week().PerWeek() == 0) {
        // No business weekday: the business days are the workdays, found by their place in the list.
        const std::span<const DayNumber> workdays = counter.Workdays();
        const auto next = direction > 0 ? std::upper_bound(workdays.begin(), workdays.end(), day)
                                        : std::lower_bound(workdays.begin(), workdays.end(), day);
        const int64_t at = (next - workdays.begin()) + (direction > 0 ? days - 1 : -days);
        return at >= 0 && at < static_cast<int64_t>(workdays.size()) ? workdays[static_cast<size_t>(at)] : NoDay;
    }
    const auto counted = [&](DayNumber x) {
        return direction > 0 ? counter.Count(day + 1, x) : counter.Count(x, day - 1);
    };
    DayNumber near = day;   // fewer than days business days up to it
    int64_t found = 0;      // those days
    DayNumber far = NoDay;  // at least days business days up to it
    for (int32_t round = 0; round < EstimateRounds; ++round) {
        const DayNumber estimate = counter.Week().Beyond(near, days - found, direction);
        if (estimate == NoDay) {
            break;
        }
        const int32_t count = counted(estimate);
        if (count >= days) {
            if (count == days && counter.IsBusiness(estimate)) {
                return estimate;
            }
            far = estimate;
            break;
        }
        near = estimate;
        found = count;
    }
    if (far == NoDay) {
        far = direction > 0 ? LastValidDay : FirstValidDay;
        if (counted(far) < days) {
            return NoDay;
        }
    }
    // The day nearest to near whose count reaches days.
    while (far - near > 1 || near - far > 1) {
        const DayNumber middle = near + (far - near) / 2;
        if (counted(middle) >= days) {
            far = middle;
        } else {
            near = middle;
        }
    }
    return far;
}

// The part of a list of days that lies in first..last.
std::span<const DayNumber> Within(std::span<const DayNumber> days, DayNumber first, DayNumber last) {
    const auto begin = std::lower_bound(days.begin(), days.end(), first);
    const auto end = std::upper_bound(begin, days.end(), last);
    return {begin, end};
}

bool IsSameMonth(DayNumber a, DayNumber b) {
    const CivilDate x = CivilFromDay(a);
    const CivilDate y = CivilFromDay(b);
    return x.year == y.year && x.month == y.month;
}

}  // namespace

ExtraDayList::ExtraDayList(std::vector<DayNumber> days, std::span<const NamedDay> names) : days_(std::move(days)) {
    std::erase_if(days_, [](DayNumber day) { return !IsValidDay(day); });
    std::sort(days_.begin(), days_.end());
    days_.erase(std::unique(days_.begin(), days_.end()), days_.end());
    categories_.resize(days_.size());
    for (size_t i = 0; i < days_.size(); ++i) {
        categories_[i] = static_cast<uint8_t>(ClosingRank(days_[i]));
    }
    blocks_.resize(IndexBlocks(days_.size()));
    IndexDays(days_, categories_, blocks_);

    // The first name of each day, in the order the names came.
    std::vector<NamedDay> named;
    for (const NamedDay& n : names) {
        if (!n.name.empty() && Contains(n.day)) {
            named.push_back(n);
        }
    }
    if (named.empty()) {
        return;
    }
    std::stable_sort(named.begin(), named.end(), [](const NamedDay& a, const NamedDay& b) { return a.day < b.day; });
    nameEnds_.resize(days_.size());
    auto next = named.begin();
    for (size_t i = 0; i < days_.size(); ++i) {
        if (next != named.end() && next->day == days_[i]) {
            nameText_.append(next->name);
            while (next != named.end() && next->day == days_[i]) {
                ++next;
            }
        }
        nameEnds_[i] = static_cast<uint32_t>(nameText_.size());
    }
}

std::u16string_view ExtraDayList::Name(DayNumber day) const {
    const auto found = std::lower_bound(days_.begin(), days_.end(), day);
    if (nameEnds_.empty() || found == days_.end() || *found != day) {
        return {};
    }
    const auto i = static_cast<size_t>(found - days_.begin());
    const uint32_t begin = i == 0 ? 0 : nameEnds_[i - 1];
    return std::u16string_view(nameText_).substr(begin, nameEnds_[i] - begin);
}

CompanyDays::CompanyDays(ExtraDayList holidays, ExtraDayList workdays)
    : holidays_(std::move(holidays)), workdays_(std::move(workdays)) {
    std::vector<DayNumber> both;
    std::set_intersection(holidays_.Days().begin(), holidays_.Days().end(), workdays_.Days().begin(),
                          workdays_.Days().end(), std::back_inserter(both));
    both_ = ExtraDayList(std::move(both));
}

bool IsHolidayIn(const BusinessCalendar& calendar, DayNumber day) {
    return IsClosedBy(calendar.holidays, day) || (calendar.company && calendar.company->Holidays().Contains(day));
}

std::u16string_view HolidayNameIn(const BusinessCalendar& calendar, DayNumber day, HolidayLanguage language) {
    if (IsClosedBy(calendar.holidays, day)) {
        const HolidayKind national = NationalHolidayOf(day);
        return national != HolidayKind::None ? HolidayKindName(national, language) : YearEndName(language);
    }
    return calendar.company ? calendar.company->Holidays().Name(day) : std::u16string_view{};
}

bool IsBusinessDayIn(const BusinessCalendar& calendar, DayNumber day) {
    if (!IsValidDay(day)) {
        return false;
    }
    if (calendar.company && calendar.company->Workdays().Contains(day)) {
        return true;
    }
    return (static_cast<uint32_t>(calendar.weekend) >> (WeekdayOfDay(day) - 1) & 1u) == 0 &&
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
    return days > 0 ? Step(counter, day, days, 1) : Step(counter, day, -int64_t{days}, -1);
}

int32_t BusinessDaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last) {
    if (first > last) {
        return -BusinessDaysBetween(calendar, last, first);
    }
    return BusinessCounter(calendar).Count(std::max(first, FirstValidDay), std::min(last, LastValidDay));
}

bool IsRoll(int32_t roll) {
    return roll >= static_cast<int32_t>(Roll::None) && roll <= static_cast<int32_t>(Roll::ModifiedPreceding);
}

DayNumber RollBusinessDay(const BusinessCalendar& calendar, DayNumber day, Roll roll) {
    if (!IsValidDay(day) || !IsRoll(static_cast<int32_t>(roll))) {
        return NoDay;
    }
    if (roll == Roll::None || IsBusinessDayIn(calendar, day)) {
        return day;
    }
    switch (roll) {
        case Roll::Following: return BusinessDayAfter(calendar, day, 1);
        case Roll::Preceding: return BusinessDayAfter(calendar, day, -1);
        default: break;
    }
    const int32_t first = roll == Roll::ModifiedFollowing ? 1 : -1;
    const DayNumber nearer = BusinessDayAfter(calendar, day, first);
    if (nearer != NoDay && IsSameMonth(nearer, day)) {
        return nearer;
    }
    const DayNumber other = BusinessDayAfter(calendar, day, -first);
    return other != NoDay ? other : nearer;
}

HolidaysBetween::HolidaysBetween(const BusinessCalendar& calendar, DayNumber first, DayNumber last)
    : holidays_(calendar.holidays) {
    if (first > last) {
        std::swap(first, last);
    }
    if (calendar.holidays != HolidayCalendar::None) {
        closed_ = Within(CalendarHolidayIndex().Days(), first, last);
    }
    if (calendar.company) {
        extra_ = Within(calendar.company->Holidays().Days(), first, last);
    }
}

DayNumber HolidaysBetween::Next() {
    while (!closed_.empty() && !IsClosedBy(holidays_, closed_.front())) {
        closed_ = closed_.subspan(1);
    }
    if (closed_.empty() && extra_.empty()) {
        return NoDay;
    }
    const DayNumber day =
        extra_.empty() || (!closed_.empty() && closed_.front() <= extra_.front()) ? closed_.front() : extra_.front();
    if (!closed_.empty() && closed_.front() == day) {
        closed_ = closed_.subspan(1);
    }
    if (!extra_.empty() && extra_.front() == day) {
        extra_ = extra_.subspan(1);
    }
    return day;
}

}  // namespace kalvor
