// Business-day steps of 1 and 5 days and across the whole range 0100..9999, counts over one day, one week
// and the whole range, rolls and payment dates; under the national and the bank calendar; without extra
// days, with 100,000 extra holidays (spread over the range, or in one run from 2027-01-04 that the weekly
// estimate keeps falling short of), and with 100,000 extra workdays spread over the range besides the
// spread holidays; beside a plain day-by-day walk of 300 days for scale.
#include "engine/business_days.h"
#include "engine/payment_dates.h"

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace kalvor::bench {
namespace {

constexpr DayNumber Christmas2026 = 2461400;  // a Friday
constexpr int32_t LongList = 100000;
constexpr int32_t ValidDays = LastValidDay - FirstValidDay + 1;

enum Extra { NoExtra, Spread, Run, SpreadWithWorkdays };

std::vector<DayNumber> SpreadDays(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<DayNumber> days(LongList);
    for (DayNumber& day : days) {
        day = std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
    }
    return days;
}

const CompanyDays& ExtraLists(int64_t kind) {
    static const CompanyDays none;
    static const CompanyDays spread(ExtraDayList(SpreadDays(LongList)), {});
    static const CompanyDays run = [] {
        std::vector<DayNumber> days(LongList);
        for (DayNumber i = 0; i < LongList; ++i) {
            days[i] = Christmas2026 + 10 + i;
        }
        return CompanyDays(ExtraDayList(days), {});
    }();
    static const CompanyDays withWorkdays(ExtraDayList(SpreadDays(LongList)), ExtraDayList(SpreadDays(LongList + 1)));
    switch (kind) {
        case Spread: return spread;
        case Run: return run;
        case SpreadWithWorkdays: return withWorkdays;
        default: return none;
    }
}

// range(0) the calendar, range(1) the extra lists.
BusinessCalendar Calendar(const benchmark::State& state) {
    return {static_cast<HolidayCalendar>(state.range(0)), DefaultWeekend, &ExtraLists(state.range(1))};
}

// A step of range(2) business days from a Friday.
void Step(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const auto days = static_cast<int32_t>(state.range(2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BusinessDayAfter(calendar, Christmas2026, days));
    }
}

// From the first day of the range to its last business day, or back.
void StepWholeRange(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const int32_t days = BusinessDaysBetween(calendar, FirstValidDay + 1, LastValidDay);
    const bool back = state.range(2) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? BusinessDayAfter(calendar, LastValidDay, -days)
                                      : BusinessDayAfter(calendar, FirstValidDay, days));
    }
}

// The business days of a span of range(2) days from a Friday, or of the whole range.
void Count(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const auto span = static_cast<DayNumber>(state.range(2));
    const DayNumber first = span == ValidDays ? FirstValidDay : Christmas2026;
    const DayNumber last = first + span - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BusinessDaysBetween(calendar, first, last));
    }
}

// What a step costs when it looks at every day: 300 days, one question each.
void WalkThreeHundredDays(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    for (auto _ : state) {
        int32_t count = 0;
        for (DayNumber day = Christmas2026; day < Christmas2026 + 300; ++day) {
            count += IsBusinessDayIn(calendar, day) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
}

// A roll by range(2) of a Sunday at the end of January, 2027-01-31, and of a business day.
void RollSunday(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const auto roll = static_cast<Roll>(state.range(2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollBusinessDay(calendar, Christmas2026 + 37, roll));
    }
}

void RollBusinessDayItself(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollBusinessDay(calendar, Christmas2026, Roll::Following));
    }
}

// 末締め翌月末払い of a sale on 2026-12-25: paid 2027-01-31, a Sunday, rolled on.
void Payment(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const PaymentTerms terms{MonthEnd, 1, MonthEnd, Roll::Following};
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaymentDayOf(calendar, Christmas2026, terms));
    }
}

const std::vector<int64_t> NationalAndBank = {static_cast<int64_t>(HolidayCalendar::National),
                                              static_cast<int64_t>(HolidayCalendar::Bank)};
const std::vector<int64_t> AllExtraLists = {NoExtra, Spread, Run, SpreadWithWorkdays};

BENCHMARK(Step)
    ->Name("BusinessDayAfter")
    ->ArgNames({"calendar", "extra", "days"})
    ->ArgsProduct({NationalAndBank, AllExtraLists, {1, 5}});
BENCHMARK(StepWholeRange)
    ->Name("BusinessDayAfter/0100..9999")
    ->ArgNames({"calendar", "extra", "back"})
    ->ArgsProduct({NationalAndBank, AllExtraLists, {0, 1}});
BENCHMARK(Count)
    ->Name("BusinessDaysBetween")
    ->ArgNames({"calendar", "extra", "span"})
    ->ArgsProduct({NationalAndBank, AllExtraLists, {1, 7, ValidDays}});
BENCHMARK(RollSunday)
    ->Name("RollBusinessDay/Sunday")
    ->ArgNames({"calendar", "extra", "roll"})
    ->ArgsProduct({NationalAndBank, AllExtraLists, {1, 2, 3}});
BENCHMARK(RollBusinessDayItself)
    ->Name("RollBusinessDay/BusinessDay")
    ->ArgNames({"calendar", "extra"})
    ->ArgsProduct({NationalAndBank, AllExtraLists});
BENCHMARK(Payment)
    ->Name("PaymentDayOf/0,1,0")
    ->ArgNames({"calendar", "extra"})
    ->ArgsProduct({NationalAndBank, AllExtraLists});
BENCHMARK(WalkThreeHundredDays)
    ->Name("IsBusinessDayIn/300days")
    ->ArgNames({"calendar", "extra"})
    ->ArgsProduct({NationalAndBank, AllExtraLists});

}  // namespace
}  // namespace kalvor::bench
