/*
 * Checks the engine's date formatter, pattern validator and parser against tables of expected
 * texts and dates, and against each other. A format row goes through Format, which turns each
 * outcome into text, so that CheckFormats can compare results and refusals alike; a parse row goes
 * through CheckParses, which compares day numbers. Rows name their era table by a tag, and TableOf
 * exchanges it for the built-in table or for one of the platform lists, built on first use. The
 * round-trip tests feed what the formatter wrote straight back to the parser, in strict and
 * lenient mode.
 */
#include "engine/date_text.h"

#include "engine/calendar.h"
#include "engine/eras.h"
#include "expected_date_texts.h"
#include "tests/engine/civil_day.h"
#include "tests/engine/registry_bytes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

using namespace std::literals;

// UTF-16 text as a failing check prints it.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate with a unit after it is joined with that unit into one code point, and
        // ++i consumes the second unit so that the loop doesn't print it again. 😀 is D83D DE00:
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate that ends the text has no
        // partner and is written as a three-byte sequence of its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // The limits are where UTF-8 grows by a byte; the lead byte carries the length and the top
        // bits, and each later byte six more bits. 令 is U+4EE4, which takes the third branch and
        // becomes E4 BB A4.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Platform era lists as a registry would hold them.
struct ListEra {
    // The era's first day as year, month and day with spaces between, for example "2019 05 01".
    std::u16string_view name;
    // Four names joined by underscores: the full name, its one-character short form, the English
    // name and the English abbreviation. The rows for ggg, gg, gggg and g expect them in that
    // order.
    std::u16string_view data;
};

// Adds the eras one by one in the order given. A refused entry is reported as a failure of the
// test that first asked for the list, and the loop goes on, so the list then lacks that era and
// later rows may fail as a consequence.
EraList MakeList(std::initializer_list<ListEra> eras) {
    EraList list;
    for (const ListEra& era : eras) {
        EXPECT_TRUE(list.Add(era.name, EraListStringType, Bytes(era.data))) << Utf8(era.data);
    }
    return list;
}

const EraList& WindowsList() {  // the five eras that Windows ships
    // A function's static is built once, at the first call, and lives to the end of the run, so a
    // table taken from the list can't outlast it. Meiji starts on January 1 here and on September
    // 8 in the built-in table: 1868-01-01 is 明治1 under this list and has no era under the other.
    static const EraList list = MakeList({{u"1868 01 01", u"明治_明_Meiji_M"},
                                          {u"1912 07 30", u"大正_大_Taisho_T"},
                                          {u"1926 12 25", u"昭和_昭_Showa_S"},
                                          {u"1989 01 08", u"平成_平_Heisei_H"},
                                          {u"2019 05 01", u"令和_令_Reiwa_R"}});
    return list;
}

const EraList& LaterEraList() {  // a made-up era after Reiwa
    // Kowa gives Reiwa an end, which the built-in table doesn't have. That bounds Reiwa's years in
    // both parse modes: 2031-04-01 written as Reiwa 13 is read leniently but not strictly, and
    // Reiwa 23 is refused, while the built-in table reads it as 2041.
    static const EraList list = MakeList({{u"1868 09 08", u"明治_明_Meiji_M"},
                                          {u"1912 07 30", u"大正_大_Taisho_T"},
                                          {u"1926 12 25", u"昭和_昭_Showa_S"},
                                          {u"1989 01 08", u"平成_平_Heisei_H"},
                                          {u"2019 05 01", u"令和_令_Reiwa_R"},
                                          {u"2031 04 01", u"光和_光_Kowa_K"}});
    return list;
}

const EraList& AmbiguousList() {  // two eras bear Reiwa's names; an English name that begins another
    // S, Sh, Showa and Shin all begin alike, so a parser that stopped at the first name that fits
    // would take the S of "Sh2.1.1" and stumble over the h. Meiji and Taisho are left out, so no
    // row under this list can use them.
    static const EraList list = MakeList({{u"1926 12 25", u"昭和_昭_Showa_S"},
                                          {u"1989 01 08", u"平成_平_Heisei_H"},
                                          {u"2019 05 01", u"令和_令_Reiwa_R"},
                                          {u"2031 04 01", u"令和_令_Reiwa_R"},
                                          {u"2050 01 01", u"新元_新_Shin_Sh"}});
    return list;
}

const EraList& LongNameList() {  // names of hundreds of units
    // The 240 units stand in the last field, the abbreviation, so it is the single g that writes
    // them all. The string is static like the list, which keeps the view handed to MakeList valid
    // for as long as the list exists.
    static const std::u16string data = u"令和_令_Reiwa_" + std::u16string(240, u'X');
    static const EraList list = MakeList({{u"2019 05 01", data}});
    return list;
}

// Case rows hold this tag and not an era table, so the static arrays of cases can be set up
// without building every list.
enum class Table { Current, Windows, Later, Ambiguous, LongNames };

// Called anew for each row; the lists behind it are built once, so repeated calls cost little.
EraTable TableOf(Table table) {
    switch (table) {
        case Table::Current: return CurrentEras();
        case Table::Windows: return WindowsList().Table();
        case Table::Later: return LaterEraList().Table();
        case Table::Ambiguous: return AmbiguousList().Table();
        case Table::LongNames: return LongNameList().Table();
    }
    // Reached only by a value that is none of the enumerators, since the switch returns for each
    // of them.
    return CurrentEras();
}

// Gives the OLE serial of a date and time: whole days from the epoch, with the time of day as the
// fraction. The seconds are a double, so a row can ask for 59.5 and test the rounding.
double Serial(int16_t y, int16_t m, int16_t d, int32_t h = 0, int32_t mi = 0, double s = 0) {
    // Built by hand, not from the engine's joining of day and seconds, so that fractions of seconds get in.
    const double date = Day(y, m, d) - OleEpochDay;
    // The fraction of a day: 6:00 is 21600 / 86400 = 0.25.
    const double time = (h * 3600 + mi * 60 + s) / 86400.0;
    // In an OLE date the fraction counts forward from midnight whatever the sign, so before the
    // epoch it is taken away from the negative day. 1899-12-29 06:00 is -1 - 0.25 = -1.25; adding
    // would give -0.75, which means 18:00 on the same day, as the whole part would then be 0 and
    // name December 30.
    return date >= 0 ? date + time : date - time;
}

// The text written, or <invalid> / <no era>.
std::u16string Format(std::u16string_view pattern, double serial, Table table = Table::Current, int16_t fm = 4) {
    // One buffer serves every call, and each call overwrites it. This is harmless to callers
    // because the text is copied into a string before the function returns.
    static std::array<char16_t, MaxFormattedUnits> out;
    const FormattedDate r = FormatDateText(pattern, serial, TableOf(table), fm, out);
    switch (r.outcome) {
        // Refusals come back as marker texts so that a table can expect them like any other
        // result. They stay distinct from an empty text, which is what the empty pattern is
        // expected to write.
        case FormatOutcome::Invalid: return u"<invalid>";
        case FormatOutcome::NoEra: return u"<no era>";
        // The length comes from the result and not from a terminator, so a zero unit inside the
        // text survives; the row with d on both sides of a zero relies on it.
        case FormatOutcome::Written: return {out.data(), r.length};
    }
    // Reached only by an outcome outside the three above. No row expects this text, so such an
    // outcome fails the comparison.
    return u"<?>";
}

// One row of a format table. Most rows give the first three fields and take the built-in eras and
// a fiscal year from April.
struct FormatCase {
    std::u16string_view pattern;
    double serial;
    // Either the exact text or one of the markers that Format returns.
    std::u16string_view expected;
    Table table = Table::Current;
    // The first month of the fiscal year. The rows that set it all use [Fiscal]: 2020-03-31
    // belongs to fiscal 2019 when the year starts in April, but to fiscal 2020 when it starts in
    // January.
    int16_t fm = 4;
};

// Uses EXPECT and not ASSERT, so one wrong row doesn't hide the rows after it.
void CheckFormats(std::span<const FormatCase> cases) {
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Utf8(Format(c.pattern, c.serial, c.table, c.fm)), Utf8(c.expected))
            << "pattern " << Utf8(c.pattern) << ", serial " << c.serial << ", first month " << c.fm;
        // Validity belongs to the pattern alone, so a row that expects <no era> must still have a
        // valid pattern. A valid pattern whose text is refused for its length can't be a row here,
        // since its <invalid> would contradict this line; the Bounds test therefore calls Format
        // itself.
        EXPECT_EQ(IsValidDatePattern(c.pattern), c.expected != u"<invalid>") << Utf8(c.pattern);
    }
}

// The hour is past noon, so the 24-hour and 12-hour forms differ (13 and 1), and the minute and
// second have one digit, so padding shows (5 and 05).
const double Friday = Serial(2026, 12, 25, 13, 5, 9);  // Reiwa 8
// Month 1 and minute 4 differ, so a row tells at once whether m was taken for the month or the
// minute. Month, day and hour have one digit and the year ends in 05, which shows where zeros are
// kept or added.
const double January = Serial(2005, 1, 5, 3, 4, 5);    // a Wednesday, Heisei 17

// Cases that combine several features in one pattern; the tests after it take the features one at
// a time. The row at 23:59:59.6 rounds up to midnight and so must show the 26th. The fiscal rows
// follow the rule described at the Switches test.
TEST(FormatDateText, WorkedExamples) {
    static const FormatCase cases[] = {
        {u"ggge年m月d日", Serial(2026, 12, 25), u"令和8年12月25日"},
        {u"[Gannen]ggge年m月d日(aaa)", Serial(2019, 5, 1), u"令和元年5月1日(水)"},
        {u"[DBNum1]ggge年m月d日", Serial(2026, 12, 25), u"令和八年十二月二十五日"},
        {u"gee.mm.dd", Serial(2026, 12, 25), u"R08.12.25"},
        {u"[DBNum3]gee.mm.dd", Serial(2026, 12, 25), u"R０８.１２.２５"},
        {u"yyyy/mm/dd hh:mm:ss AM/PM", Friday, u"2026/12/25 01:05:09 PM"},
        {u"午前/午後h時mm分", Serial(2026, 12, 25, 0, 30), u"午前0時30分"},
        {u"[Fiscal]ggge年度", Serial(2020, 1, 15), u"令和1年度"},
        {u"[DBNum1]yyyy年m月d日", Serial(2026, 12, 25), u"二〇二六年十二月二十五日"},
        {u"gggg e", Serial(9999, 12, 31), u"Reiwa 7981"},
        {u"ggg", Serial(1868, 9, 7), u"<no era>"},
        {u"yyyy年", Serial(2026, 12, 25), u"2026年"},
        {u"d \"days\"", Serial(2026, 12, 25), u"25 days"},
        {u"d days", Serial(2026, 12, 25), u"<invalid>"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(2026, 12, 25, 23, 59, 59.6), u"2026/12/26 00:00:00"},
        // Fiscal years as the government named them.
        {u"[Gannen][Fiscal]ggge年度", Serial(2019, 4, 1), u"令和元年度"},
        {u"[Fiscal]ggge年度", Serial(2019, 4, 1), u"令和1年度"},
        {u"[Fiscal]ggge年度", Serial(1988, 4, 1), u"昭和63年度"},
        {u"[Fiscal]ggge年度", Serial(1989, 3, 31), u"昭和63年度"},
        {u"[Gannen][Fiscal]ggge年度", Serial(1989, 4, 1), u"平成元年度"},
        {u"[Fiscal]ggge年度", Serial(2027, 3, 31), u"令和8年度"},
        {u"[Fiscal]yyyy", Serial(100, 1, 1), u"0099"},
    };
    CheckFormats(cases);
}

// The number of equal letters picks the form and their case doesn't matter. An era year is the
// calendar year less the era's first year plus one: 9999 - 2019 + 1 = 7981. Two letters pad but
// never cut, so ee writes 1000 for the year 3018. A single era token is enough to turn the whole
// text into <no era> when the date lies before the first era, as "yyyy e" shows.
TEST(FormatDateText, EveryToken) {
    static const FormatCase cases[] = {
        {u"g", Friday, u"R"},
        {u"gg", Friday, u"令"},
        {u"ggg", Friday, u"令和"},
        {u"gggg", Friday, u"Reiwa"},
        {u"GgGg", Friday, u"Reiwa"},
        {u"e", Friday, u"8"},
        {u"ee", Friday, u"08"},
        {u"E", Friday, u"8"},
        {u"y", Friday, u"26"},
        {u"yy", Friday, u"26"},
        {u"yyy", Friday, u"2026"},
        {u"YYYY", Friday, u"2026"},
        {u"y", January, u"05"},
        {u"yyyy", Serial(100, 1, 1), u"0100"},
        {u"yy", Serial(100, 1, 1), u"00"},
        {u"m", Friday, u"12"},
        {u"mm", Friday, u"12"},
        {u"m", January, u"1"},
        {u"mm", January, u"01"},
        {u"mmm", Friday, u"Dec"},
        {u"mmmm", Friday, u"December"},
        {u"mmm mmmm", Serial(2026, 9, 1), u"Sep September"},
        {u"d", Friday, u"25"},
        {u"dd", Friday, u"25"},
        {u"d", January, u"5"},
        {u"dd", January, u"05"},
        {u"ddd", Friday, u"Fri"},
        {u"dddd", Friday, u"Friday"},
        {u"ddd dddd", January, u"Wed Wednesday"},
        {u"aaa", Friday, u"金"},
        {u"aaaa", Friday, u"金曜日"},
        {u"aaa aaaa", Serial(2026, 12, 27), u"日 日曜日"},
        {u"aaa aaaa", Serial(2026, 12, 26), u"土 土曜日"},
        {u"h", Friday, u"13"},
        {u"hh", Friday, u"13"},
        {u"h", January, u"3"},
        {u"hh", January, u"03"},
        {u"n", Friday, u"5"},
        {u"nn", Friday, u"05"},
        {u"N", Friday, u"5"},
        {u"s", Friday, u"9"},
        {u"ss", Friday, u"09"},
        {u"ss", Serial(2026, 12, 25, 13, 5, 40), u"40"},
        {u"g gg ggg gggg e", Serial(1868, 9, 8), u"M 明 明治 Meiji 1"},
        {u"g gg ggg gggg e", Serial(1912, 7, 30), u"T 大 大正 Taisho 1"},
        {u"g gg ggg gggg e", Serial(1926, 12, 25), u"S 昭 昭和 Showa 1"},
        {u"g gg ggg gggg e", Serial(1989, 1, 7), u"S 昭 昭和 Showa 64"},
        {u"g gg ggg gggg e", Serial(1989, 1, 8), u"H 平 平成 Heisei 1"},
        {u"g gg ggg gggg e", Serial(2019, 4, 30), u"H 平 平成 Heisei 31"},
        {u"gggg ee", Serial(3018, 1, 1), u"Reiwa 1000"},
        {u"gggg ee", Serial(9999, 12, 31), u"Reiwa 7981"},
        {u"ee", Serial(2019, 5, 1), u"01"},
        // Without a token, a date before Meiji has everything but an era.
        {u"yyyy/mm/dd hh:nn:ss dddd aaaa", Serial(100, 1, 1), u"0100/01/01 00:00:00 Friday 金曜日"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(9999, 12, 31, 23, 59, 59), u"9999/12/31 23:59:59"},
        {u"e", Serial(1868, 9, 7), u"<no era>"},
        {u"yyyy e", Serial(100, 1, 1), u"<no era>"},
        {u"", Friday, u""},
    };
    CheckFormats(cases);
}

// An m or mm is the minute when the nearest token before it is an hour or the nearest one after it
// is a second, and otherwise the month. Literals, switches and half-day markers don't count as
// tokens here. In "h mm mm" the first mm follows h and gives minute 04; the second has mm before
// it and no second after it, so it gives month 01. The token n is the minute wherever it stands.
TEST(FormatDateText, MinuteRule) {
    static const FormatCase cases[] = {
        {u"h:m", January, u"3:4"},
        {u"h:mm", January, u"3:04"},
        {u"hh:mm", January, u"03:04"},
        {u"m:ss", January, u"4:05"},
        {u"mm:ss", January, u"04:05"},
        {u"mm:s", January, u"04:5"},
        {u"ms", January, u"45"},
        {u"yyyy/mm/dd", January, u"2005/01/05"},
        {u"m/d h", January, u"1/5 3"},         // after h, not before it
        {u"h d m", January, u"3 5 1"},         // the nearest token before is d
        {u"m d s", January, u"1 5 5"},         // the nearest token after is d
        {u"h\"x\"m", January, u"3x4"},         // literal text passed over
        {u"h\\:m", January, u"3:4"},           // an escaped character too
        {u"h[DBNum3]mm", January, u"３０４"},  // a switch too
        {u"h AM/PM mm", January, u"3 AM 04"},  // a half-day marker too
        {u"h 午前/午後 mm", January, u"3 午前 04"},
        {u"mm A/P ss", January, u"04 A 05"},
        {u"h mmm", January, u"3 Jan"},  // a month name stays the month
        {u"mmm ss", January, u"Jan 05"},
        {u"h mm mm", January, u"3 04 01"},  // the nearest token before the second is mm
        {u"mm mm ss", January, u"01 04 05"},
        {u"[DBNum1]h時m分s秒", Serial(2026, 1, 1), u"〇時〇分〇秒"},
        {u"hh:mm:ss", Serial(2026, 12, 25, 23, 59, 59.4), u"23:59:59"},
        {u"hh:mm:ss", Serial(2026, 12, 25, 10, 20, 29.5), u"10:20:30"},
    };
    CheckFormats(cases);
}

// A marker changes the hour wherever it stands in the pattern. AM/PM counts 12, 1 to 11, so
// midnight is 12 AM, while 午前/午後 counts 0 to 11, so noon is 午後0; with both present the second
// count applies. In the rows of mixed case the marker's first letter sets the case of what is
// written: "Am/pM" gives PM, "aM/Pm" gives am.
TEST(FormatDateText, HalfDayMarkers) {
    static const FormatCase cases[] = {
        {u"h AM/PM", Serial(2026, 12, 25, 0, 0), u"12 AM"},
        {u"h AM/PM", Serial(2026, 12, 25, 0, 59), u"12 AM"},
        {u"h AM/PM", Serial(2026, 12, 25, 1, 0), u"1 AM"},
        {u"h AM/PM", Serial(2026, 12, 25, 11, 59), u"11 AM"},
        {u"h AM/PM", Serial(2026, 12, 25, 12, 0), u"12 PM"},
        {u"h AM/PM", Serial(2026, 12, 25, 13, 0), u"1 PM"},
        {u"hh AM/PM", Serial(2026, 12, 25, 23, 0), u"11 PM"},
        {u"h am/pm", Friday, u"1 pm"},
        {u"h Am/pM", Friday, u"1 PM"},
        {u"h aM/Pm", Serial(2026, 12, 25, 9, 0), u"9 am"},
        {u"h A/P", Friday, u"1 P"},
        {u"h a/p", Serial(2026, 12, 25, 9, 0), u"9 a"},
        {u"h a/P", Friday, u"1 p"},
        {u"A/P", Serial(2026, 12, 25, 9, 0), u"A"},  // no hour: the marker still writes
        {u"午前/午後h時", Serial(2026, 12, 25, 0, 0), u"午前0時"},
        {u"午前/午後h時", Serial(2026, 12, 25, 11, 0), u"午前11時"},
        {u"午前/午後h時", Serial(2026, 12, 25, 12, 0), u"午後0時"},
        {u"午前/午後hh時", Serial(2026, 12, 25, 23, 0), u"午後11時"},
        {u"h AM/PM 午前/午後", Serial(2026, 12, 25, 12, 0), u"0 PM 午後"},  // both: 0..11
        {u"h AM/PM 午前/午後", Serial(2026, 12, 25, 0, 0), u"0 AM 午前"},
        {u"[DBNum1]午前/午後h時", Serial(2026, 12, 25, 0, 0), u"午前〇時"},
        {u"午前/午後h", Serial(2026, 12, 25, 23, 59, 59.5), u"午前0"},  // carried into the next day
        {u"午前h", Friday, u"午前13"},                                  // not a marker: literal text
        {u"AM/PM", Serial(2026, 12, 25, 11, 59, 59.5), u"PM"},
    };
    CheckFormats(cases);
}

// [DBNum1] writes numbers by place, without 一 before 十, 百 or 千 (4007 is Reiwa 1989, 千九百八十九), but
// calendar years digit by digit. Under [Fiscal] the era is that of the fiscal year's last day, and
// where this would give year 0 the era before it is used. For 2019-04-30 with first month 12, the
// year runs from December 2018 to November 2019; it ends in Reiwa, but 2018 would be Reiwa 0, so
// the label is 平成30. Month and day tokens keep the date itself.
TEST(FormatDateText, Switches) {
    static const FormatCase cases[] = {
        // Kanji numerals by place, year tokens digit by digit.
        {u"[DBNum1]e", Serial(2019, 5, 1), u"一"},
        {u"[DBNum1]ee", Friday, u"八"},
        {u"[DBNum1]e", Serial(2028, 1, 1), u"十"},
        {u"[DBNum1]e", Serial(2029, 1, 1), u"十一"},
        {u"[DBNum1]e", Serial(2043, 1, 1), u"二十五"},
        {u"[DBNum1]e", Serial(2128, 1, 1), u"百十"},
        {u"[DBNum1]e", Serial(3019, 1, 1), u"千一"},
        {u"[DBNum1]e", Serial(4018, 1, 1), u"二千"},
        {u"[DBNum1]e", Serial(4007, 1, 1), u"千九百八十九"},
        {u"[DBNum1]e", Serial(9999, 12, 31), u"七千九百八十一"},
        {u"[DBNum1]e", Serial(2118, 1, 1), u"百"},
        {u"[DBNum1]mm/dd", January, u"一/五"},
        {u"[DBNum1]hh:nn:ss", Serial(2026, 12, 25, 20, 10, 59), u"二十:十:五十九"},
        {u"[DBNum1]yy yyy", January, u"〇五 二〇〇五"},
        {u"[DBNum1]yyyy", Serial(100, 1, 1), u"〇一〇〇"},
        {u"[DBNum1]mmm ddd aaa", Friday, u"Dec Fri 金"},
        {u"[dbnum1]d", Friday, u"二十五"},
        {u"d[DBNUM1]", Friday, u"二十五"},  // acts on the whole pattern wherever it stands
        {u"[DBNum1][DBNum1]d", Friday, u"二十五"},
        // Full-width digits, padded; literal digits stay.
        {u"[DBNum3]yyyy\"12\"3 e", Friday, u"２０２６123 ８"},
        {u"[DBNum3]yy/m/d h:nn:ss", January, u"０５/１/５ ３:０４:０５"},
        {u"[dbnum3]ee", Serial(2019, 5, 1), u"０１"},
        // 元年 in every number style.
        {u"[Gannen]e", Serial(2019, 5, 1), u"元"},
        {u"[Gannen]ee", Serial(2019, 5, 1), u"元"},
        {u"[Gannen][DBNum1]ee", Serial(2019, 12, 31), u"元"},
        {u"[Gannen][DBNum3]ee", Serial(2019, 12, 31), u"元"},
        {u"[Gannen]ee", Serial(2020, 1, 1), u"02"},
        {u"e[GANNEN]", Serial(1989, 1, 8), u"元"},
        {u"[$-ja-JP-x-gannen]ggge", Serial(1926, 12, 31), u"昭和元"},
        {u"[$-JA-jp-X-Gannen]ggge", Serial(1926, 12, 31), u"昭和元"},
        {u"[$-411]ggge", Serial(1926, 12, 31), u"昭和1"},
        {u"[$-ja-JP]ggge", Serial(1926, 12, 31), u"昭和1"},
        {u"[$-411][$-ja-jp]yyyy", Friday, u"2026"},
        {u"[Gannen]yyyy", Serial(2019, 5, 1), u"2019"},
        // The fiscal year: year tokens, and one era label for the year.
        {u"[Fiscal]yyyy yy mm", Serial(2020, 3, 31), u"2019 19 03"},
        {u"[Fiscal]yyyy yy mm", Serial(2020, 4, 1), u"2020 20 04"},
        {u"[Fiscal]yyyy", Serial(2020, 3, 31), u"2020", Table::Current, 1},
        {u"[Fiscal]yyyy", Serial(2020, 9, 30), u"2019", Table::Current, 10},
        {u"[Fiscal]yy", Serial(100, 3, 31), u"99"},
        {u"[Fiscal]yyyy ggge", Serial(9999, 12, 31), u"9999 令和7981"},  // its last day is past the range
        {u"[fiscal]ggge", Serial(1868, 9, 7), u"明治1"},                 // its last day is Meiji
        {u"[Fiscal]ggge", Serial(1868, 3, 31), u"<no era>"},
        {u"[Fiscal]yyyy", Serial(1868, 3, 31), u"1867"},
        {u"[Fiscal]ggge", Serial(2019, 1, 15), u"令和1", Table::Current, 1},
        {u"[Fiscal]ggge", Serial(1912, 7, 29), u"大正1", Table::Current, 1},
        {u"[Fiscal]ggge mm/dd", Serial(1926, 12, 24), u"昭和1 12/24", Table::Current, 1},
        {u"[Fiscal]ggge", Serial(1989, 1, 7), u"平成1", Table::Current, 1},
        {u"[Fiscal]ggge", Serial(1989, 1, 7), u"昭和63", Table::Current, 2},
        {u"[Fiscal]ggge", Serial(2019, 6, 1), u"令和1", Table::Current, 6},
        {u"[Fiscal]ggge", Serial(2019, 4, 30), u"平成30", Table::Current, 5},
        {u"[Fiscal]ggge", Serial(2019, 4, 30), u"令和1", Table::Current, 4},
        {u"[Fiscal]ggge", Serial(2019, 4, 30), u"平成30", Table::Current, 12},  // fiscal 2018: Reiwa 0
        {u"[Fiscal]ggge", Serial(2019, 12, 1), u"令和1", Table::Current, 12},
        {u"[Fiscal]ggge", Serial(2018, 11, 30), u"平成29", Table::Current, 12},
    };
    CheckFormats(cases);
}

// Quotes and backslashes must be closed by what follows them, or the pattern is invalid. The
// zero-unit row needs the sv suffix, because a plain literal would be cut at the zero when it
// becomes a view. Its expected text is split into two literals, since \0 followed directly by 25
// would be read as the single octal escape \025.
TEST(FormatDateText, QuotesEscapesAndLiterals) {
    static const FormatCase cases[] = {
        {u"\"yyyy\"", Friday, u"yyyy"},
        {u"\"a\\b\"d", Friday, u"a\\b25"},  // a backslash inside quotes is ordinary
        {u"\"\"d\"\"", Friday, u"25"},
        {u"\\y\\\\d", Friday, u"y\\25"},
        {u"\\\"d", Friday, u"\"25"},
        {u"\\[d", Friday, u"[25"},
        {u"d]", Friday, u"25]"},
        {u"\\😀d", Friday, u"😀25"},  // the whole character, both units
        {u"年月日.:/- 令和", Friday, u"年月日.:/- 令和"},
        {u"d\0d"sv, Friday,
         u"25\0"
         u"25"sv},
        {u"午前/午", Friday, u"午前/午"},
        {u"\"d", Friday, u"<invalid>"},
        {u"d\\", Friday, u"<invalid>"},
        {u"\\", Friday, u"<invalid>"},
        {u"\"", Friday, u"<invalid>"},
    };
    CheckFormats(cases);
}

TEST(FormatDateText, InvalidPatterns) {
    // The limit itself is accepted and one unit more is refused. Dots are literal text, so nothing
    // but the length can make these two patterns differ.
    const std::u16string longest(MaxPatternUnits, u'.');
    const std::u16string tooLong(MaxPatternUnits + 1, u'.');
    // The switch takes 8 units, so the whole pattern is exactly as long as allowed, and its
    // refusal must come from the run of d and not from the length.
    const std::u16string longestTokens = u"[DBNum1]" + std::u16string(MaxPatternUnits - 8, u'd');
    EXPECT_TRUE(IsValidDatePattern(longest));
    EXPECT_FALSE(IsValidDatePattern(tooLong));
    EXPECT_EQ(Format(tooLong, Friday), u"<invalid>");
    EXPECT_EQ(Format(std::u16string(MaxPatternUnits + 1, u'y'), Friday), u"<invalid>");
    EXPECT_EQ(Format(longestTokens, Friday), u"<invalid>");  // one run of d far too long

    // Letters that form no token must be quoted or escaped, so a stray one spoils the pattern, as
    // does a run longer than its token allows. Switches must match whole, without spaces inside.
    // [DBNum1] and [DBNum3] exclude each other in any order, although the same switch may be given
    // twice.
    static const std::u16string_view invalid[] = {
        u"[",
        u"[Gannen",
        u"d [Gannen",
        u"[]",
        u"[Foo]",
        u"[DBNum2]",
        u"[DBNum1 ]",
        u"[ Fiscal]",
        u"[$-412]",
        u"[$-ja-JP-x-gannen2]",
        u"[DBNum1][DBNum3]",
        u"[DBNum3]d[dbnum1]",
        u"a",
        u"aa",
        u"aaaaa",
        u"d a",
        u"ggggg",
        u"eee",
        u"yyyyy",
        u"mmmmm",
        u"ddddd",
        u"hhh",
        u"nnn",
        u"sss",
        u"SSS",
        u"b",
        u"c",
        u"f",
        u"i",
        u"j",
        u"k",
        u"l",
        u"o",
        u"p",
        u"q",
        u"r",
        u"t",
        u"u",
        u"v",
        u"w",
        u"x",
        u"z",
        u"Z",
        u"AM/P",
        u"A/",
        u"AMPM",
        u"aaa/p",
        u"dd days",
        u"\"a\" \"b",
        u"yyyy\\",
    };
    for (const std::u16string_view pattern : invalid) {
        // The validator and the formatter are asked separately, so that they can't drift apart on
        // what a valid pattern is.
        EXPECT_FALSE(IsValidDatePattern(pattern)) << Utf8(pattern);
        EXPECT_EQ(Format(pattern, Friday), u"<invalid>") << Utf8(pattern);
        // Invalid whatever the date: also where the date has no era.
        EXPECT_EQ(Format(pattern, Serial(100, 1, 1)), u"<invalid>") << Utf8(pattern);
    }
}

// The era's names, its first day and the fiscal fallback must all come from the table passed in.
// With first month 5, 2031-04-01 lies in fiscal 2030, which ends on 2031-04-30 in Kowa; 2030 would
// be Kowa 0, so the label is 令和12.
TEST(FormatDateText, OtherEraTables) {
    static const FormatCase cases[] = {
        {u"g gg ggg gggg e", Serial(2031, 4, 1), u"K 光 光和 Kowa 1", Table::Later},
        {u"ggge", Serial(2031, 3, 31), u"令和13", Table::Later},
        {u"[Fiscal]ggge", Serial(2031, 3, 31), u"令和12", Table::Later},
        {u"[Fiscal]ggge", Serial(2031, 4, 1), u"光和1", Table::Later},
        {u"[Fiscal][Gannen]ggge", Serial(2032, 3, 31), u"光和元", Table::Later},
        {u"[Fiscal]ggge", Serial(2031, 4, 1), u"令和12", Table::Later, 5},  // Kowa 0
        {u"ggge", Serial(1868, 1, 1), u"明治1", Table::Windows},            // Windows starts Meiji on January 1
        {u"ggge", Serial(1868, 1, 1), u"<no era>"},
        {u"gggg ee", Serial(9999, 12, 31), u"Kowa 7969", Table::Later},
    };
    CheckFormats(cases);
}

// Room for what any valid pattern writes: the most a unit writes with the built-in eras is five units
// ([DBNum1] era year and second, seven and three units for two). Only names of hundreds of units from
// a platform list can need more, and such a text is refused.
TEST(FormatDateText, Bounds) {
    std::u16string widest = u"[DBNum1]";
    // Adds pairs only while a whole pair still fits, so the pattern never passes the limit and
    // ends on a complete "es".
    while (widest.size() + 2 <= MaxPatternUnits) {
        widest += u"es";
    }
    // This moment gives both tokens their longest kanji: era year 7981 is seven units and second
    // 59 is three.
    const std::u16string written = Format(widest, Serial(9999, 12, 31, 23, 59, 59));
    // The switch writes nothing and each pair of pattern units writes 10, hence the 8 taken off
    // and the division by 2. If the limit were odd, the loop would leave one unit unused and the
    // integer division would drop it too.
    EXPECT_EQ(written.size(), (MaxPatternUnits - 8) / 2 * 10);
    EXPECT_EQ(Utf8(written.substr(0, 10)), Utf8(u"七千九百八十一五十九"));

    std::u16string names;
    while (names.size() + 2 <= MaxPatternUnits) {
        // The dot keeps the tokens apart; without it the letters would join into one run, and a
        // run of more than four g is invalid. Each pair now writes 241 units.
        names += u"g.";
    }
    // Here the outcome comes from the size of the text and not from the pattern: the next line has
    // the same tokens in a short pattern and expects them to be written.
    EXPECT_EQ(Format(names, Friday, Table::LongNames), u"<invalid>");
    EXPECT_EQ(Format(u"g.g", Friday, Table::LongNames).size(), 2 * 240 + 1);
}

// Rounding comes before the fields are read, so a carry past midnight must move the date, weekday,
// era and fiscal year together: 2019-04-30 23:59:59.7 is already 令和1. The carry also has to work
// on negative serials, where the fraction points away from zero, and from December 29 into the
// epoch day. At the end of the range there is no next day, so the last second stays at 59.
TEST(FormatDateText, TimeRoundsToTheNearestSecondAndCarries) {
    static const FormatCase cases[] = {
        {u"yyyy/mm/dd hh:nn:ss", Serial(2026, 12, 31, 23, 59, 59.5), u"2027/01/01 00:00:00"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(2026, 12, 31, 23, 59, 59.49), u"2026/12/31 23:59:59"},
        {u"ggge", Serial(2019, 4, 30, 23, 59, 59.7), u"令和1"},
        {u"[Fiscal]yyyy", Serial(2020, 3, 31, 23, 59, 59.7), u"2020"},
        {u"ddd aaa", Serial(2026, 12, 25, 23, 59, 59.7), u"Sat 土"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(1899, 12, 29, 23, 59, 59.7), u"1899/12/30 00:00:00"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(1899, 12, 30, 23, 59, 59.7), u"1899/12/31 00:00:00"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(1899, 12, 29, 6, 0, 0), u"1899/12/29 06:00:00"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(100, 1, 1, 12, 0, 0.6), u"0100/01/01 12:00:01"},
        // The range's last second does not carry past it.
        {u"yyyy/mm/dd hh:nn:ss", Serial(9999, 12, 31, 23, 59, 59.5), u"9999/12/31 23:59:59"},
        {u"yyyy/mm/dd hh:nn:ss", Serial(9999, 12, 31, 23, 59, 59.999), u"9999/12/31 23:59:59"},
    };
    CheckFormats(cases);
}

// The round-trip patterns for the days around every era's start and end, computed independently.
TEST(FormatDateText, RoundTripPatternsAroundEraBoundaries) {
    for (const ExpectedDateTexts& row : ExpectedRoundTripTexts) {
        const DayNumber day = Day(row.year, row.month, row.day);
        // Each row holds one text per round-trip pattern, matched by index, so the order of the
        // patterns and that of the generated texts must agree.
        for (size_t i = 0; i < std::size(RoundTripPatterns); ++i) {
            // A null text marks a pattern that needs an era on a day that has none; there is then
            // nothing to parse back.
            const std::u16string expected = row.texts[i] ? row.texts[i] : u"<no era>";
            const std::u16string written = Format(RoundTripPatterns[i], SerialFromDay(day));
            ASSERT_EQ(Utf8(written), Utf8(expected)) << Utf8(RoundTripPatterns[i]);
            if (row.texts[i]) {
                for (const ParseMode mode : {ParseMode::Lenient, ParseMode::Strict}) {
                    // ASSERT ends the test at the first mismatch. The text has to give the same
                    // day under the built-in eras and under the Windows list, although the two
                    // disagree on when Meiji starts.
                    ASSERT_EQ(ParseDateText(written, CurrentEras(), false, mode), day) << Utf8(written);
                    ASSERT_EQ(ParseDateText(written, WindowsList().Table(), true, mode), day) << Utf8(written);
                }
            }
        }
    }
}

// The expected labels vary both the date and the first month of the fiscal year. As in the
// round-trip rows, a null label stands for a date without an era.
TEST(FormatDateText, FiscalLabelsAcross1989And2019) {
    for (const ExpectedFiscalLabel& row : ExpectedFiscalLabels) {
        const std::u16string expected = row.label ? row.label : u"<no era>";
        EXPECT_EQ(Utf8(Format(u"[Fiscal]ggge", Serial(row.year, row.month, row.day), Table::Current, row.firstMonth)),
                  Utf8(expected))
            << CivilDate{row.year, row.month, row.day} << " first month " << row.firstMonth;
    }
}

// Every day of the range through the two patterns that hold for every date, and every day with an era
// through the others; each parses back in both modes.
TEST(FormatDateText, EveryDayRoundTrips) {
    // The formatter is called directly and the parser reads the text in place, so the loop over
    // every valid day needs no string for each pattern.
    std::array<char16_t, MaxFormattedUnits> out;
    const DayNumber meiji = Day(1868, 9, 8);
    for (DayNumber day = FirstValidDay; day <= LastValidDay; ++day) {
        const double serial = SerialFromDay(day);
        for (const std::u16string_view pattern : RoundTripPatterns) {
            const FormattedDate r = FormatDateText(pattern, serial, CurrentEras(), 4, out);
            // Only days before Meiji may be skipped for want of an era; from 1868-09-08 on, the
            // same outcome reaches the assertion below and fails.
            if (day < meiji && r.outcome == FormatOutcome::NoEra) {
                continue;
            }
            ASSERT_EQ(r.outcome, FormatOutcome::Written) << CivilFromDay(day) << ' ' << Utf8(pattern);
            // The view looks into the shared buffer, so both parses have to be done before the
            // next pattern is formatted over it.
            const std::u16string_view text(out.data(), r.length);
            ASSERT_EQ(ParseDateText(text, CurrentEras(), false, ParseMode::Strict), day) << Utf8(text);
            ASSERT_EQ(ParseDateText(text, CurrentEras(), false, ParseMode::Lenient), day) << Utf8(text);
        }
    }
}

// Under a platform list with an era after Reiwa, the era patterns round-trip across its start.
TEST(FormatDateText, RoundTripsAcrossALaterEra) {
    std::array<char16_t, MaxFormattedUnits> out;
    const EraTable table = LaterEraList().Table();
    // Starts over a year before 2031-04-01 and ends over a year after it, so Reiwa's last days,
    // Kowa's first and a full second year are all covered. Every day here has an era, so no
    // outcome but Written is accepted.
    for (DayNumber day = Day(2030, 1, 1); day <= Day(2032, 12, 31); ++day) {
        for (const std::u16string_view pattern : RoundTripPatterns) {
            const FormattedDate r = FormatDateText(pattern, SerialFromDay(day), table, 4, out);
            ASSERT_EQ(r.outcome, FormatOutcome::Written) << CivilFromDay(day) << ' ' << Utf8(pattern);
            const std::u16string_view text(out.data(), r.length);
            ASSERT_EQ(ParseDateText(text, table, true, ParseMode::Strict), day) << Utf8(text);
            ASSERT_EQ(ParseDateText(text, table, true, ParseMode::Lenient), day) << Utf8(text);
        }
    }
}

// ---- ParseDateText ----

struct ParseCase {
    std::u16string_view text;
    CivilDate expected;  // {0, 0, 0}: names no date
    // Strict takes an era date only inside the era. Lenient also takes years that run on past the
    // era's end, up to a limit shown in the EraNames test.
    ParseMode mode = ParseMode::Lenient;
    // The tag also tells CheckParses whether to present the table to the parser as a platform
    // list.
    Table table = Table::Current;
};

// A value that is no calendar date, so it can't be confused with an expected one.
constexpr CivilDate None{0, 0, 0};
constexpr CivilDate Christmas{2026, 12, 25};

void CheckParses(std::span<const ParseCase> cases) {
    for (const ParseCase& c : cases) {
        // Every table but the built-in one counts as a platform list. The flag matters for the
        // seven-digit form, whose first digit may go beyond 5 only under such a list.
        const bool system = c.table != Table::Current;
        // None has to be turned into NoDay here, since 0-0-0 isn't a date that could be converted.
        const DayNumber expected = c.expected == None ? NoDay : DayFromCivil(c.expected);
        const DayNumber got = ParseDateText(c.text, TableOf(c.table), system, c.mode);
        // The message shows the parsed day as a date; NoDay is printed as 0-0-0 and is never
        // passed to CivilFromDay.
        EXPECT_EQ(got, expected) << Utf8(c.text) << (c.mode == ParseMode::Strict ? " strict" : " lenient") << ": "
                                 << (got == NoDay ? CivilDate{0, 0, 0} : CivilFromDay(got));
    }
}

// One row or more for each rule that the tests below take apart. A weekday in brackets must agree
// with the date, so (木) on a Friday refuses the whole text, and the two separators must be the
// same, so "R8.12/25" names no date.
TEST(ParseDateText, WorkedExamples) {
    static const ParseCase cases[] = {
        {u"R8.12.25", Christmas},
        {u"令和8年12月25日", Christmas},
        {u"Ｒ８．１２．２５", Christmas},
        {u"令和八年十二月二十五日", Christmas},
        {u"2026/12/25", Christmas},
        {u"20261225", Christmas},
        {u"5081225", Christmas},
        {u"令和8年12月25日(金)", Christmas},
        {u" reiwa 8-12-25 ", Christmas},
        {u"㋿8年12月25日", Christmas},
        {u"2026ー12ー25", Christmas},
        {u"令和元年5月1日", {2019, 5, 1}},
        {u"H31.4.30", {2019, 4, 30}},
        {u"令和8年12月25日(木)", None},
        {u"R1.4.30", None},
        {u"26/12/25", None},
        {u"2026/12/25 10:00", None},
        {u"R8.12/25", None},
        {u"H31.5.1", {2019, 5, 1}},
        {u"H31.5.1", None, ParseMode::Strict},
        {u"4310430", {2019, 4, 30}},
        {u"平成31年5月1日", {2019, 5, 1}},
        {u"H32.1.1", {2020, 1, 1}},
        {u"S64.1.8", {1989, 1, 8}},
        {u"H40.12.31", {2028, 12, 31}},
        {u"H41.1.1", None},
        {u"S550.1.1", None},
        {u"R081225", None},
        {u"S.55.10.10", None},
        {u"令和8年12月25日金", None},
    };
    CheckParses(cases);
}

// Eight digits are year, month and day. Seven are an era digit, a two-digit era year, month and
// day: 5081225 is Reiwa 8, December 25. "2026125" is therefore read as Taisho 2, month 61, and
// refused. Digits 1 to 5 stand for Meiji to Reiwa with their built-in first days even under the
// Windows list, so 1010101 is refused there while M1.1.1 is read.
TEST(ParseDateText, DigitForms) {
    static const ParseCase cases[] = {
        {u"01000101", {100, 1, 1}},
        {u"99991231", {9999, 12, 31}},
        {u"００９９１２３１", None},
        {u"20260230", None},
        {u"20261301", None},
        {u"20261200", None},
        {u"２０２６１２２５", Christmas},
        {u" 20261225\t", Christmas},
        {u"202612250", None},
        {u"2026125", None},  // seven digits: Taisho 2, month 61
        {u"123456", None},
        {u"1", None},
        {u"2026 1225", None},
        {u"1010908", {1868, 9, 8}},
        {u"1010907", None},
        {u"1450729", {1912, 7, 29}},
        {u"1450730", {1912, 7, 30}},
        {u"1450730", None, ParseMode::Strict},
        {u"1541231", {1921, 12, 31}},
        {u"1550101", None},
        {u"2010730", {1912, 7, 30}},
        {u"2151224", {1926, 12, 24}},
        {u"3010101", None},
        {u"3641231", {1989, 12, 31}},
        {u"3641231", None, ParseMode::Strict},
        {u"3640107", {1989, 1, 7}, ParseMode::Strict},
        {u"4010108", {1989, 1, 8}, ParseMode::Strict},
        {u"4401231", {2028, 12, 31}},
        {u"4410101", None},
        {u"4310501", {2019, 5, 1}},
        {u"4310501", None, ParseMode::Strict},
        {u"5010501", {2019, 5, 1}, ParseMode::Strict},
        {u"5010430", None},
        {u"5991231", {2117, 12, 31}, ParseMode::Strict},
        {u"5000501", None},
        {u"0081225", None},
        {u"6081225", None},
        {u"9081225", None},
        // The built-in first days, whatever the table: Windows starts Meiji on January 1.
        {u"1010101", None, ParseMode::Lenient, Table::Windows},
        {u"M1.1.1", {1868, 1, 1}, ParseMode::Lenient, Table::Windows},
        {u"5081225", Christmas, ParseMode::Strict, Table::Windows},
        {u"6081225", None, ParseMode::Lenient, Table::Windows},
        // Eras after Reiwa take 6 to 9 under a platform list.
        {u"6010401", {2031, 4, 1}, ParseMode::Strict, Table::Later},
        {u"6010331", None, ParseMode::Lenient, Table::Later},
        {u"5130331", {2031, 3, 31}, ParseMode::Strict, Table::Later},
        {u"5130401", None, ParseMode::Strict, Table::Later},
        {u"5130401", {2031, 4, 1}, ParseMode::Lenient, Table::Later},
        {u"5221231", {2040, 12, 31}, ParseMode::Lenient, Table::Later},
        {u"5230101", None, ParseMode::Lenient, Table::Later},
        {u"5230101", {2041, 1, 1}},  // the built-in table: Reiwa has no end
        {u"7010101", None, ParseMode::Lenient, Table::Later},
        {u"6010401", None},
    };
    CheckParses(cases);
}

// An era's first day binds in both modes, but in lenient mode its years may run on to the end of
// the ninth year after the one in which the next era began. Showa began in 1926, so Taisho is read
// up to 1935, which is Taisho 24, and T25.1.1 is refused. Names ignore case and may be followed by
// white space but not contain it. An era year may have up to four digits, leading zeros included.
TEST(ParseDateText, EraNames) {
    static const ParseCase cases[] = {
        {u"令和8.12.25", Christmas},
        {u"令8.12.25", Christmas},
        {u"Reiwa8.12.25", Christmas},
        {u"REIWA 8.12.25", Christmas},
        {u"r8.12.25", Christmas},
        {u"R 8.12.25", Christmas},
        {u"令和　8年12月25日", Christmas},
        {u"令 8年12月25日", Christmas},
        {u"令 和8年12月25日", None},
        {u"Rei wa8.12.25", None},
        {u"Re8.12.25", None},
        {u"Reiwax8.12.25", None},
        {u"㍻31年4月30日", {2019, 4, 30}},
        {u"㍼64.1.7", {1989, 1, 7}},
        {u"㍽15.12.24", {1926, 12, 24}},
        {u"㍾45.7.29", {1912, 7, 29}},
        {u"明治元年9月8日", {1868, 9, 8}},
        {u"明治元年9月7日", None},
        {u"M1.9.8", {1868, 9, 8}},
        {u"Meiji 45.7.29", {1912, 7, 29}},
        {u"大正1.7.30", {1912, 7, 30}},
        {u"T1.7.29", None},
        {u"T15.12.25", {1926, 12, 25}},
        {u"T15.12.25", None, ParseMode::Strict},
        {u"T24.12.31", {1935, 12, 31}},  // ten years into Showa
        {u"T25.1.1", None},
        {u"M54.12.31", {1921, 12, 31}},
        {u"M55.1.1", None},
        {u"Showa 1.12.25", {1926, 12, 25}},
        {u"S1.12.24", None},
        {u"S64.1.7", {1989, 1, 7}, ParseMode::Strict},
        {u"S64.1.8", None, ParseMode::Strict},
        {u"平1.1.8", {1989, 1, 8}},
        {u"H1.1.7", None},
        {u"Heisei31.4.30", {2019, 4, 30}, ParseMode::Strict},
        {u"R1.5.1", {2019, 5, 1}, ParseMode::Strict},
        {u"R元.5.1", {2019, 5, 1}},
        {u"R0.5.1", None},
        {u"R7981.12.31", {9999, 12, 31}, ParseMode::Strict},
        {u"R7982.1.1", None},
        {u"R0008.12.25", Christmas},
        {u"R00008.12.25", None},
        {u"R2.2.29", {2020, 2, 29}},
        {u"R8.2.29", None},
        // A platform list: its names, its eras' ends.
        {u"光和1.4.1", {2031, 4, 1}, ParseMode::Strict, Table::Later},
        {u"K1年4月1日", {2031, 4, 1}, ParseMode::Strict, Table::Later},
        {u"光和1.3.31", None, ParseMode::Lenient, Table::Later},
        {u"R13.4.1", {2031, 4, 1}, ParseMode::Lenient, Table::Later},
        {u"R13.4.1", None, ParseMode::Strict, Table::Later},
        {u"R22.12.31", {2040, 12, 31}, ParseMode::Lenient, Table::Later},
        {u"R23.1.1", None, ParseMode::Lenient, Table::Later},
        {u"R23.1.1", {2041, 1, 1}},
        {u"光和1.4.1", None},
        {u"M1.1.1", {1868, 1, 1}, ParseMode::Strict, Table::Windows},
        {u"M1.1.1", None},
        // A name two eras bear names no date; the longest name that matches is the one read.
        {u"R8.12.25", None, ParseMode::Lenient, Table::Ambiguous},
        {u"令和8年12月25日", None, ParseMode::Lenient, Table::Ambiguous},
        {u"H31.4.30", {2019, 4, 30}, ParseMode::Lenient, Table::Ambiguous},
        {u"S2.1.1", {1927, 1, 1}, ParseMode::Lenient, Table::Ambiguous},
        {u"Sh2.1.1", {2051, 1, 1}, ParseMode::Lenient, Table::Ambiguous},
        {u"Shin2.1.1", {2051, 1, 1}, ParseMode::Lenient, Table::Ambiguous},
        {u"Showa2.1.1", {1927, 1, 1}, ParseMode::Lenient, Table::Ambiguous},
        {u"SH 2.1.1", {2051, 1, 1}, ParseMode::Lenient, Table::Ambiguous},
    };
    CheckParses(cases);
}

// The western year needs four digits when written in digits, and 年 calls for 月 and 日 as well. A
// kanji number is read either by place (十二) or digit by digit (一二); mixing the two, as in 〇十二, or
// mixing kanji with digits, as in 2六, names no date. Places must fall from left to right, so 十二百
// is refused. 九十九年 is well formed but lies before the year 100, where the range starts.
TEST(ParseDateText, NumbersSeparatorsAndUnits) {
    static const ParseCase cases[] = {
        {u"2026.12.25", Christmas},
        {u"2026-12-25", Christmas},
        {u"2026年12月25日", Christmas},
        {u"2026/1/5", {2026, 1, 5}},
        {u"2026/01/05", {2026, 1, 5}},
        {u"0100/01/01", {100, 1, 1}},
        {u"0099/12/31", None},
        {u"9999/12/31", {9999, 12, 31}},
        {u"10000/1/1", None},
        {u"026/12/25", None},
        {u"2026/001/05", None},
        {u"2026/1/005", None},
        {u"2026/12-25", None},
        {u"2026.12/25", None},
        {u"2026年12月25", None},
        {u"2026/12/25日", None},
        {u"2026年12/25", None},
        {u"2026年12月25日日", None},
        {u"2026//12/25", None},
        {u"2026/12/", None},
        {u"2026/12", None},
        {u"2026", None},
        {u"西暦2026年12月25日", Christmas},
        {u"西暦 2026/12/25", Christmas},
        {u"西暦R8.12.25", None},
        {u"西 暦2026年12月25日", None},
        // White space around separators and units, nowhere else.
        {u"2026 / 12 / 25", Christmas},
        {u"令和 8 年 12 月 25 日", Christmas},
        {u"　令和８年１２月２５日　", Christmas},
        {u"\u00a0R8.12.25\r\n", Christmas},
        {u"\t2026-12-25 ", Christmas},
        {u"20 26/12/25", None},
        {u"2026/1 2/25", None},
        {u"2026/12/2 5", None},
        // Kanji numerals by place and digit by digit.
        {u"二〇二六年十二月二十五日", Christmas},
        {u"二○二六年一二月二五日", Christmas},
        {u"二零二六年十二月二十五日", Christmas},
        {u"千九百八十九年一月八日", {1989, 1, 8}},
        {u"一千九百八十九年一月八日", {1989, 1, 8}},
        {u"百年一月一日", {100, 1, 1}},
        {u"一〇〇年一月一日", {100, 1, 1}},
        {u"九十九年一月一日", None},
        {u"九九年一月一日", None},
        {u"九千九百九十九年十二月三十一日", {9999, 12, 31}},
        {u"令和〇八年十二月二十五日", Christmas},
        {u"令和一〇年一月一日", {2028, 1, 1}},
        {u"令和十年一月一日", {2028, 1, 1}},
        {u"令和千年一月一日", {3018, 1, 1}},
        {u"令和千一年一月一日", {3019, 1, 1}},
        {u"令和七千九百八十一年十二月三十一日", {9999, 12, 31}},
        {u"平成三十一年四月三十日", {2019, 4, 30}},
        {u"令和八.十二.二十五", Christmas},
        {u"令和2六年12月25日", None},
        {u"令和8年十2月25日", None},
        {u"令和8年1二月25日", None},
        {u"令和8年〇十二月25日", None},
        {u"令和8年十十月1日", None},
        {u"令和8年二十五月1日", None},
        {u"令和8年一二三月1日", None},
        {u"令和8年十二月二十五五日", None},
        {u"令和一二三四五年1月1日", None},
        {u"令和八十八十年1月1日", None},
        {u"二〇二六〇年一月一日", None},
        {u"令和十二百年1月1日", None},
        {u"令和〇年5月1日", None},
    };
    CheckParses(cases);
}

// The weekday is optional, but once given it is checked against the date and can't be cut short or
// repeated. Kanji may stand alone or with 曜 or 曜日, English names have three letters or are
// complete, and both plain and full-width brackets are accepted.
TEST(ParseDateText, Weekdays) {
    static const ParseCase cases[] = {
        {u"令和8年12月25日(金曜日)", Christmas},
        {u"令和8年12月25日(金曜)", Christmas},
        {u"令和8年12月25日（金曜日）", Christmas},
        {u"令和8年12月25日 ( 金 ) ", Christmas},
        {u"2026/12/25(Fri)", Christmas},
        {u"2026/12/25 (friday)", Christmas},
        {u"2026/12/25(FRI)", Christmas},
        {u"2026/12/26(土)", {2026, 12, 26}},
        {u"2026/12/27(Sun)", {2026, 12, 27}},
        {u"2026/12/23(Wednesday)", {2026, 12, 23}},
        {u"2026/12/25(Thu)", None},
        {u"2026/12/25(Fr)", None},
        {u"2026/12/25(Fridays)", None},
        {u"2026/12/25(金曜日日)", None},
        {u"2026/12/25(金", None},
        {u"2026/12/25()", None},
        {u"2026/12/25(金)(金)", None},
        {u"2026/12/25 Fri", None},
        {u"2026/12/25(曜日)", None},
    };
    CheckParses(cases);
}

// The text must be a date from end to end: missing parts, signs, a second date and trailing units,
// a zero among them, all refuse it. One row does name a date, to show that the short era letter
// goes with 年月日 as well.
TEST(ParseDateText, TextsThatNameNoDate) {
    static const ParseCase cases[] = {
        {u"", None},
        {u"   ", None},
        {u"R8.12.25\0"sv, None},
        {u"令和", None},
        {u"R", None},
        {u"R8", None},
        {u"R8.12", None},
        {u"R8年12月25日", Christmas},
        {u"R8.12.25.", None},
        {u"R8.12.25 R8.12.25", None},
        {u"2026/12/25x", None},
        {u"x2026/12/25", None},
        {u"+2026/12/25", None},
        {u"-2026/12/25", None},
        {u"2026/-12/25", None},
    };
    CheckParses(cases);
    // The date takes 8 units, so this text is exactly as long as allowed. Leading white space is
    // otherwise ignored, so the single space added in the second check can only matter through the
    // length.
    const std::u16string longest = std::u16string(MaxParseUnits - 8, u' ') + u"R8.12.25";
    EXPECT_EQ(ParseDateText(longest, CurrentEras(), false, ParseMode::Lenient), Day(2026, 12, 25));
    EXPECT_EQ(ParseDateText(u" " + longest, CurrentEras(), false, ParseMode::Lenient), NoDay);
    // Folding may double a text; only its length before folding counts.
    const std::u16string squares = std::u16string(MaxParseUnits - 7, u' ') + u"㋿8.1.1";
    EXPECT_EQ(ParseDateText(squares, CurrentEras(), false, ParseMode::Lenient), Day(2026, 1, 1));
}

}  // namespace
}  // namespace kalvor
