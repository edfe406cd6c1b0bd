// Feeds patterns and texts, random and built from the tokens' pieces, to the date-text engine with
// any valid date and era table. The sanitizers catch out-of-bounds access for any input; every text
// that a round-trip pattern writes must name its day again.
#include "engine/calendar.h"
#include "engine/date_text.h"
#include "engine/eras.h"
#include "tests/engine/registry_bytes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace kalvor;

// Aborts instead of using assert, so the check also holds in builds with NDEBUG; libFuzzer takes
// the abort as a crash and keeps the input that caused it.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "date_text_fuzz: %s\n", what);
        std::abort();
    }
}

// Besides whole tokens the table holds lone quotes, brackets and backslashes, digits of several
// scripts and era names, so that joined pieces give well-formed as well as broken patterns and
// texts.
constexpr std::u16string_view Pieces[] = {
    u"g",        u"gg",       u"ggg",      u"gggg",     u"e",       u"ee",
    u"y",        u"yy",       u"yyyy",     u"m",        u"mm",      u"mmm",
    u"mmmm",     u"d",        u"dd",       u"ddd",      u"dddd",    u"aaa",
    u"aaaa",     u"h",        u"hh",       u"n",        u"nn",      u"s",
    u"ss",       u"AM/PM",    u"am/pm",    u"A/P",      u"a/p",     u"午前/午後",
    u"[DBNum1]", u"[DBNum3]", u"[Gannen]", u"[Fiscal]", u"[$-411]", u"[$-ja-JP-x-gannen]",
    u"\"",       u"\\",       u"[",        u"]",        u"年",      u"月",
    u"日",       u"元",       u"十",       u"百",       u"千",      u"〇",
    u"二",       u"九",       u"令和",     u"平成",     u"R",       u"H",
    u"西暦",     u"(",        u")",        u"金",       u"曜日",    u"Fri",
    u".",        u"/",        u"-",        u":",        u" ",       u"　",
    u"１",       u"㋿",      u"ー",       u"0",        u"1",       u"2",
    u"5",        u"9",        u"x",        u"a",        u"\0"};

// The order matters: the fuzz entry point picks out the two patterns without an era by their
// indexes 4 and 5, so a pattern added before them must move those indexes too.
constexpr std::u16string_view RoundTripPatterns[] = {
    u"ggge年m月d日", u"[Gannen]ggge年m月d日", u"[DBNum1]ggge年m月d日",
    u"gee.mm.dd",    u"yyyy/mm/dd",           u"[DBNum3]yyyy年m月d日",
};

// Any 16-bit unit can come up, lone surrogates and NUL included. The loop stops when the input is
// used up, because the provider would then go on returning zeros.
std::u16string RandomUnits(FuzzedDataProvider& input, size_t maxUnits) {
    std::u16string text;
    const size_t n = input.ConsumeIntegralInRange<size_t>(0, maxUnits);
    for (size_t i = 0; i < n && input.remaining_bytes() > 0; ++i) {
        text += static_cast<char16_t>(input.ConsumeIntegral<uint16_t>());
    }
    return text;
}

// The limit counts pieces, not units: the longest piece has 18 units, so 300 pieces can make 5400
// units.
std::u16string FromPieces(FuzzedDataProvider& input, size_t maxPieces) {
    std::u16string text;
    const size_t n = input.ConsumeIntegralInRange<size_t>(0, maxPieces);
    for (size_t i = 0; i < n && input.remaining_bytes() > 0; ++i) {
        // Both ends of the provider's range are inclusive, hence the size less one.
        text += Pieces[input.ConsumeIntegralInRange<size_t>(0, std::size(Pieces) - 1)];
    }
    return text;
}

// An era list from the input's bytes: any first days, any names up to the list's limits.
EraList RandomList(FuzzedDataProvider& input) {
    EraList list;
    const int n = input.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < n && input.remaining_bytes() > 0; ++i) {
        char name[16];
        // Ten characters, such as "1868 09 08". Days stop at 28, so the date exists in every
        // month.
        std::snprintf(name, sizeof name, "%04d %02d %02d", input.ConsumeIntegralInRange<int>(100, 9999),
                      input.ConsumeIntegralInRange<int>(1, 12), input.ConsumeIntegralInRange<int>(1, 28));
        const std::u16string name16(name, name + 10);
        // No piece contains an underscore, so the value has exactly four fields; a field is empty
        // when no piece was drawn for it.
        const std::u16string names = FromPieces(input, 4) + u"_" + FromPieces(input, 2) + u"_" + FromPieces(input, 3) +
                                     u"_" + FromPieces(input, 2);
        list.Add(name16, EraListStringType, Bytes(names));
    }
    return list;
}

// NoDay is a proper answer for a text that names no day; a number outside the valid range is not.
void CheckDay(DayNumber day, const char* what) { Require(day == NoDay || IsValidDay(day), what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static std::array<char16_t, MaxFormattedUnits> out;
    const DayNumber day = input.ConsumeIntegralInRange<DayNumber>(FirstValidDay, LastValidDay);
    // Below 1 even at its largest, 86399999/86400000, so the time cannot carry the serial into the
    // next day.
    const double fraction = input.ConsumeIntegralInRange<int32_t>(0, 86399999) / 86400000.0;  // to the millisecond
    const auto fm = input.ConsumeIntegralInRange<int16_t>(1, 12);
    const auto mode = input.ConsumeBool() ? ParseMode::Strict : ParseMode::Lenient;
    const double midnight = SerialFromDay(day);
    // Before 1899-12-30 the time is taken away from the negative day: day -1 at 06:00 is -1.25,
    // which still truncates to -1.
    const double serial = midnight >= 0 ? midnight + fraction : midnight - fraction;
    Require(IsValidSerial(serial), "serial");

    // Every round-trip pattern writes a text that names the day again.
    const CivilDate civil = CivilFromDay(day);
    // Packed as yyyymmdd, this is 1868-09-08, the first day that the current eras cover.
    const bool hasEra = PackedFromCivil(civil) >= 18680908;
    for (const std::u16string_view pattern : RoundTripPatterns) {
        const FormattedDate r = FormatDateText(pattern, midnight, CurrentEras(), fm, out);
        const bool eraFree = pattern == RoundTripPatterns[4] || pattern == RoundTripPatterns[5];
        // For a day in 1800 the four era patterns must answer NoEra, while the two with a western
        // year are still written.
        Require(r.outcome == (hasEra || eraFree ? FormatOutcome::Written : FormatOutcome::NoEra), "round-trip outcome");
        if (r.outcome == FormatOutcome::Written) {
            const std::u16string_view text(out.data(), r.length);
            // The text is a view into the shared output buffer, so it must be parsed before the
            // next FormatDateText call overwrites it.
            Require(ParseDateText(text, CurrentEras(), false, ParseMode::Strict) == day, "strict round trip");
            Require(ParseDateText(text, CurrentEras(), false, ParseMode::Lenient) == day, "lenient round trip");
        }
    }

    const EraList list = RandomList(input);
    const EraTable listTable = list.Table();
    // The bool is drawn before the list is looked at, so the bytes that follow keep their meaning
    // whether or not the list came out empty.
    const bool useList = input.ConsumeBool() && !listTable.eras.empty();
    const EraTable table = useList ? listTable : CurrentEras();

    const std::u16string pattern = input.ConsumeBool() ? FromPieces(input, 300) : RandomUnits(input, 1100);
    const bool valid = IsValidDatePattern(pattern);
    const FormattedDate r = FormatDateText(pattern, serial, table, fm, out);
    Require(valid || r.outcome == FormatOutcome::Invalid, "an invalid pattern writes nothing");
    // With names from a list even a valid pattern may end as Invalid, so this check covers only
    // the built-in table.
    Require(!valid || r.outcome != FormatOutcome::Invalid || useList, "a valid pattern fits with built-in names");
    Require(r.outcome == FormatOutcome::Written || r.length == 0, "length without a text");
    Require(r.length <= MaxFormattedUnits, "length bound");
    // An arbitrary pattern may leave out the year or repeat a field, so its text need not name the
    // same day; only the range of the answer is checked.
    if (r.outcome == FormatOutcome::Written) {
        const std::u16string_view written(out.data(), r.length);
        CheckDay(ParseDateText(written, table, useList, mode), "day of a written text");
    }

    const std::u16string text = input.ConsumeBool() ? FromPieces(input, 120) : RandomUnits(input, 300);
    const DayNumber parsed = ParseDateText(text, table, useList, mode);
    CheckDay(parsed, "day of a text");
    Require(text.size() <= MaxParseUnits || parsed == NoDay, "text length bound");
    // The rule runs one way: lenient parsing may accept texts that strict parsing refuses, but
    // must not read a strict text as another day.
    if (parsed != NoDay && mode == ParseMode::Strict) {
        Require(ParseDateText(text, table, useList, ParseMode::Lenient) == parsed, "strict days are lenient days");
    }
    return 0;
}
