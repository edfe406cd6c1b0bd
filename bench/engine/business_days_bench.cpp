// Business-day steps of 1 and 5 days and across the whole range 0100..9999, and counts over one day, one
// week and the whole range; without extra holidays and with 100,000 of them (spread over the range, or in
// one run from 2027-01-04 that the weekly estimate keeps falling short of); beside a plain day-by-day walk
// of 300 days for scale.
#include "engine/business_days.h"

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace kalvor::bench {
namespace {

constexpr DayNumber Christmas2026 = 2461400;  // a Friday
constexpr int32_t LongList = 100000;
constexpr int32_t ValidDays = LastValidDay - FirstValidDay + 1;

enum Extra { NoExtra, Spread, Run };

const ExtraHolidayList& ExtraList(int64_t kind) {
    static const ExtraHolidayList none;
    static const ExtraHolidayList spread = [] {
        std::mt19937 random(LongList);
        std::vector<DayNumber> days(LongList);
        for (DayNumber& day : days) {
            day = std::uniform_int_distribution<DayNumber>(FirstValidDay, LastValidDay)(random);
        }
        return ExtraHolidayList(days);
    }();
    static const ExtraHolidayList run = [] {
        std::vector<DayNumber> days(LongList);
        for (DayNumber i = 0; i < LongList; ++i) {
            days[i] = Christmas2026 + 10 + i;
        }
        return ExtraHolidayList(days);
    }();
    return kind == Spread ? spread : kind == Run ? run : none;
}

BusinessCalendar Calendar(const benchmark::State& state) { return {true, DefaultWeekend, &ExtraList(state.range(0))}; }

// A step of range(1) business days from a Friday.
void Step(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const auto days = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BusinessDayAfter(calendar, Christmas2026, days));
    }
}

// From the first day of the range to its last business day, or back.
void StepWholeRange(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const int32_t days = BusinessDaysBetween(calendar, FirstValidDay + 1, LastValidDay);
    const bool back = state.range(1) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? BusinessDayAfter(calendar, LastValidDay, -days)
                                      : BusinessDayAfter(calendar, FirstValidDay, days));
    }
}

// The business days of a span of range(1) days from a Friday, or of the whole range.
void Count(benchmark::State& state) {
    const BusinessCalendar calendar = Calendar(state);
    const auto span = static_cast<DayNumber>(state.range(1));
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

const std::vector<int64_t> AllExtraLists = {NoExtra, Spread, Run};

BENCHMARK(Step)->Name("BusinessDayAfter")->ArgNames({"extra", "days"})->ArgsProduct({AllExtraLists, {1, 5}});
BENCHMARK(StepWholeRange)
    ->Name("BusinessDayAfter/0100..9999")
    ->ArgNames({"extra", "back"})
    ->ArgsProduct({AllExtraLists, {0, 1}});
BENCHMARK(Count)
    ->Name("BusinessDaysBetween")
    ->ArgNames({"extra", "span"})
    ->ArgsProduct({AllExtraLists, {1, 7, ValidDays}});
BENCHMARK(WalkThreeHundredDays)->Name("IsBusinessDayIn/300days")->ArgNames({"extra"})->ArgsProduct({AllExtraLists});

}  // namespace
}  // namespace kalvor::bench
