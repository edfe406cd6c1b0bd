// ns per call of the engine's conversions, weekday, ISO week and period functions over a sweep of valid
// days, beside reference conversions, and the time of one civil round trip of every valid day.
#include "bench/engine/references.h"
#include "engine/calendar.h"
#include "engine/iso_weeks.h"

#include <benchmark/benchmark.h>

namespace kalvor::bench {
namespace {

constexpr int32_t ValidDays = LastValidDay - FirstValidDay + 1;  // 3615900

// Reports the mean time of one call, given how many calls each iteration made.
void CountCalls(benchmark::State& state, int64_t callsPerIteration) {
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(callsPerIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <CivilDate (*Convert)(DayNumber)>
void CivilFrom(benchmark::State& state) {
    for (auto _ : state) {
        for (DayNumber day = FirstValidDay; day <= LastValidDay; day += 7) {
            benchmark::DoNotOptimize(Convert(day));
        }
    }
    CountCalls(state, (ValidDays + 6) / 7);
}

template <DayNumber (*Convert)(CivilDate)>
void DayFrom(benchmark::State& state) {
    for (auto _ : state) {
        int64_t calls = 0;
        for (int16_t y = 100; y <= 9999; y += 3) {
            for (int16_t m = 1; m <= 12; ++m) {
                for (int16_t d = 1; d <= 28; d += 9) {
                    benchmark::DoNotOptimize(Convert({y, m, d}));
                    ++calls;
                }
            }
        }
        benchmark::DoNotOptimize(calls);
    }
    CountCalls(state, static_cast<int64_t>((9999 - 100) / 3 + 1) * 12 * 4);
}

// A getter of one day over the sweep of valid days that CivilFrom takes.
template <auto Getter>
void DaySweep(benchmark::State& state) {
    for (auto _ : state) {
        for (DayNumber day = FirstValidDay; day <= LastValidDay; day += 7) {
            benchmark::DoNotOptimize(Getter(day));
        }
    }
    CountCalls(state, (ValidDays + 6) / 7);
}

// The day of a week date for weeks and weekdays spread over every ISO year of the range.
void DayFromIsoWeekDateSweep(benchmark::State& state) {
    for (auto _ : state) {
        for (int16_t y = 100; y <= 9999; ++y) {
            for (int16_t w = 1; w <= 52; w += 3) {
                benchmark::DoNotOptimize(DayFromIsoWeekDate({y, w, static_cast<int16_t>(w % 7 + 1)}));
            }
        }
    }
    CountCalls(state, (9999 - 100 + 1) * 18);
}

void PeriodOfDaySweep(benchmark::State& state) {
    for (auto _ : state) {
        for (DayNumber day = FirstValidDay; day <= LastValidDay; day += 7) {
            benchmark::DoNotOptimize(PeriodOfDay(day, PeriodKind::Quarter, 4));
        }
    }
    CountCalls(state, (ValidDays + 6) / 7);
}

void WeekInPeriodSweep(benchmark::State& state) {
    for (auto _ : state) {
        for (DayNumber day = FirstValidDay + 400; day <= LastValidDay; day += 7) {
            benchmark::DoNotOptimize(WeekInPeriod(day, InfoQuarter, 4, 2));
        }
    }
    CountCalls(state, (ValidDays - 400 + 6) / 7);
}

void WeeksInPeriodSweep(benchmark::State& state) {
    for (auto _ : state) {
        for (DayNumber day = FirstValidDay + 400; day <= LastValidDay - 400; day += 7) {
            benchmark::DoNotOptimize(WeeksInPeriod(day, PeriodYear, 4, 1, false));
        }
    }
    CountCalls(state, (ValidDays - 800 + 6) / 7);
}

// Every valid day to its civil date and back: one iteration is the whole range.
void FullRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        DayNumber sum = 0;
        for (DayNumber day = FirstValidDay; day <= LastValidDay; ++day) {
            sum += DayFromCivil(CivilFromDay(day)) - day;
        }
        benchmark::DoNotOptimize(sum);
    }
    CountCalls(state, 2 * static_cast<int64_t>(ValidDays));
}

BENCHMARK(CivilFrom<CivilFromDay>)->Name("CivilFromDay");
BENCHMARK(CivilFrom<HinnantCivilFromDay>)->Name("CivilFromDay/Hinnant");
BENCHMARK(CivilFrom<ChronoCivilFromDay>)->Name("CivilFromDay/chrono");
BENCHMARK(DayFrom<DayFromCivil>)->Name("DayFromCivil");
BENCHMARK(DayFrom<HinnantDayFromCivil>)->Name("DayFromCivil/Hinnant");
BENCHMARK(DayFrom<ChronoDayFromCivil>)->Name("DayFromCivil/chrono");
BENCHMARK(DaySweep<WeekdayOfDay>)->Name("WeekdayOfDay");
BENCHMARK(DaySweep<IsoWeekdayOfDay>)->Name("IsoWeekdayOfDay");
BENCHMARK(DaySweep<IsoWeekDateOfDay>)->Name("IsoWeekDateOfDay");
BENCHMARK(DaySweep<[](DayNumber day) { return IsoWeeksInYear(IsoWeekDateOfDay(day).year); }>)
    ->Name("IsoWeeksInYearOfDay");
BENCHMARK(DayFromIsoWeekDateSweep)->Name("DayFromIsoWeekDate");
BENCHMARK(PeriodOfDaySweep)->Name("PeriodOfDay");
BENCHMARK(WeekInPeriodSweep)->Name("WeekInPeriod");
BENCHMARK(WeeksInPeriodSweep)->Name("WeeksInPeriod");
BENCHMARK(FullRoundTrip)->Name("FullSweepCivilAndBack")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvor::bench

BENCHMARK_MAIN();
