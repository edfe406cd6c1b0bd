// The date text of an invoice line: an era date written by "ggge年m月d日" and read back from its text, as
// the object's FormatDate and ParseDate call the engine; for profiles of the text code.
#include "engine/date_text.h"

#include <array>

#include <benchmark/benchmark.h>

namespace kalvor::bench {
namespace {

constexpr double Christmas2026 = 46381;  // 2026-12-25 as an OLE Automation date

void FormatEraDate(benchmark::State& state) {
    std::array<char16_t, MaxFormattedUnits> text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsValidDatePattern(u"ggge年m月d日"));
        benchmark::DoNotOptimize(FormatDateText(u"ggge年m月d日", Christmas2026, CurrentEras(), 4, text));
    }
}

void ParseEraDate(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseDateText(u"令和8年12月25日", CurrentEras(), false, ParseMode::Lenient));
    }
}

BENCHMARK(FormatEraDate);
BENCHMARK(ParseEraDate);

}  // namespace
}  // namespace kalvor::bench
