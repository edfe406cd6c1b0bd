// The era members of IQuorvel2: the three era tables, era names, and the platform's list read from the
// registry of this build tree's Wine prefix when EraSystem is put to qrvSystemEras.
#include "com/owners.h"
#include "tests/object/object_fixture.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// One complete answer of the object for a date, compared as a unit. Years and eras of -1 with
// empty names stand for a date that has no era.
struct EraFacts {
    LONG era;
    short eraYear;
    LONG fiscalEra;
    short fiscalEraYear;
    std::wstring name;        // qrvEraEnglish
    std::wstring fiscalName;  // qrvEraEnglish
    // Compares member by member, names included, so one EXPECT_EQ covers all six answers.
    bool operator==(const EraFacts&) const = default;
};

// Lets GoogleTest print both sides when a comparison fails. The names are narrowed character by
// character, which keeps only ASCII readable; the English names compared here fit that.
std::ostream& operator<<(std::ostream& out, const EraFacts& f) {
    return out << f.era << ' ' << f.eraYear << ' ' << f.fiscalEra << ' ' << f.fiscalEraYear << " \""
               << std::string(f.name.begin(), f.name.end()) << "\" \""
               << std::string(f.fiscalName.begin(), f.fiscalName.end()) << '"';
}

class EraTest : public Object2Test {
protected:
    // Asks for everything under the value, first month and era table now set in q2. The checks are
    // not fatal, so a failing getter is reported and the others still run.
    EraFacts Facts() {
        // Zero is no sign of failure, because Meiji is era 0; the HRESULT checks have to catch a
        // getter that wrote nothing.
        EraFacts f{};
        EXPECT_EQ(q2->get_Era(reinterpret_cast<qrvEraConst*>(&f.era)), S_OK);
        EXPECT_EQ(q2->get_EraYear(&f.eraYear), S_OK);
        EXPECT_EQ(q2->get_FiscalEra(reinterpret_cast<qrvEraConst*>(&f.fiscalEra)), S_OK);
        EXPECT_EQ(q2->get_FiscalEraYear(&f.fiscalEraYear), S_OK);
        f.name = Name(qrvEraEnglish);
        f.fiscalName = FiscalName(qrvEraEnglish);
        return f;
    }
    // The calendar and the fiscal getter share one signature, so Read can serve both through a
    // pointer to member.
    std::wstring Name(qrvEraNameConst form) { return Read(&IQuorvel2::get_EraName, form); }
    std::wstring FiscalName(qrvEraNameConst form) { return Read(&IQuorvel2::get_FiscalEraName, form); }

    // An empty name is an empty string, not a null one.
    std::wstring Read(HRESULT (STDMETHODCALLTYPE IQuorvel2::*getter)(qrvEraNameConst, BSTR*), qrvEraNameConst form) {
        Bstr text;
        EXPECT_EQ((q2.Get()->*getter)(form, text.Put()), S_OK);
        EXPECT_NE(text.Get(), nullptr);
        // The length comes from the BSTR itself rather than from a search for a terminator. It is
        // 0 for a null pointer too, which is why null is checked separately above.
        return {text.Get(), SysStringLen(text.Get())};
    }
};

// Each row is one date and first month with the answers of two tables. The classic table has no
// Reiwa and goes on counting Heisei: 2026 is 2026 - 1988 = 38 there and 2026 - 2018 = Reiwa 8 in
// the current one.
TEST_F(EraTest, EachTableAnswersItsEras) {
    static const struct {
        double value;
        // The fiscal era is that of the same month and day in the fiscal year. With April,
        // 2020-01-15 belongs to fiscal 2019, so 2019-01-15 is looked up and gives Heisei 31,
        // although the date itself is Reiwa 2. With June, 2020-05-31 leads to 2019-05-31, which is
        // already Reiwa 1.
        qrvMonthConst firstMonth;
        // The tables also differ at their end: Heisei 99 is 2087, and from 2088-01-01 the classic
        // table answers no era, while Reiwa runs on to 9999. Both begin with Meiji on 1868-09-08.
        EraFacts classic, current;
    } cases[] = {
        {Serial(2019, 4, 30), qrvApril, {3, 31, 3, 31, L"Heisei", L"Heisei"}, {3, 31, 3, 31, L"Heisei", L"Heisei"}},
        {Serial(2019, 5, 1, 12), qrvApril, {3, 31, 3, 31, L"Heisei", L"Heisei"}, {4, 1, 4, 1, L"Reiwa", L"Reiwa"}},
        {Serial(2026, 12, 25), qrvApril, {3, 38, 3, 38, L"Heisei", L"Heisei"}, {4, 8, 4, 8, L"Reiwa", L"Reiwa"}},
        // Fiscal 2019 from April: Heisei, Reiwa, then Heisei again from January; fiscal 2020 is Reiwa 2.
        {Serial(2019, 4, 15), qrvApril, {3, 31, 3, 31, L"Heisei", L"Heisei"}, {3, 31, 3, 31, L"Heisei", L"Heisei"}},
        {Serial(2019, 12, 31), qrvApril, {3, 31, 3, 31, L"Heisei", L"Heisei"}, {4, 1, 4, 1, L"Reiwa", L"Reiwa"}},
        {Serial(2020, 1, 15), qrvApril, {3, 32, 3, 31, L"Heisei", L"Heisei"}, {4, 2, 3, 31, L"Reiwa", L"Heisei"}},
        {Serial(2020, 3, 31), qrvApril, {3, 32, 3, 31, L"Heisei", L"Heisei"}, {4, 2, 3, 31, L"Reiwa", L"Heisei"}},
        {Serial(2020, 4, 1), qrvApril, {3, 32, 3, 32, L"Heisei", L"Heisei"}, {4, 2, 4, 2, L"Reiwa", L"Reiwa"}},
        // Other first months around the start of Reiwa.
        {Serial(2020, 4, 30), qrvMay, {3, 32, 3, 31, L"Heisei", L"Heisei"}, {4, 2, 3, 31, L"Reiwa", L"Heisei"}},
        {Serial(2020, 5, 1), qrvMay, {3, 32, 3, 32, L"Heisei", L"Heisei"}, {4, 2, 4, 2, L"Reiwa", L"Reiwa"}},
        {Serial(2020, 5, 31), qrvJune, {3, 32, 3, 31, L"Heisei", L"Heisei"}, {4, 2, 4, 1, L"Reiwa", L"Reiwa"}},
        {Serial(2019, 12, 31), qrvOctober, {3, 31, 3, 31, L"Heisei", L"Heisei"}, {4, 1, 4, 1, L"Reiwa", L"Reiwa"}},
        {Serial(2019, 9, 30), qrvOctober, {3, 31, 3, 30, L"Heisei", L"Heisei"}, {4, 1, 3, 30, L"Reiwa", L"Heisei"}},
        {Serial(1990, 1, 5), qrvApril, {3, 2, 2, 64, L"Heisei", L"Showa"}, {3, 2, 2, 64, L"Heisei", L"Showa"}},
        {Serial(2088, 1, 1), qrvJanuary, {-1, -1, -1, -1, L"", L""}, {4, 70, 4, 70, L"Reiwa", L"Reiwa"}},
        {Serial(9999, 12, 31, 23, 59, 59),
         qrvJanuary,
         {-1, -1, -1, -1, L"", L""},
         {4, 7981, 4, 7981, L"Reiwa", L"Reiwa"}},
        {Serial(1868, 9, 7), qrvJanuary, {-1, -1, -1, -1, L"", L""}, {-1, -1, -1, -1, L"", L""}},
        {Serial(1868, 9, 8), qrvJanuary, {0, 1, 0, 1, L"Meiji", L"Meiji"}, {0, 1, 0, 1, L"Meiji", L"Meiji"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << DateText(DateArg(c.value)) << " first month " << c.firstMonth);
        SetValue(c.value);
        // The month stays in the object from row to row, so a failed put must stop the test; later
        // rows would be judged under the wrong month.
        ASSERT_EQ(q2->put_FirstMonth(c.firstMonth), S_OK);
        ASSERT_EQ(q2->put_EraSystem(qrvClassicEras), S_OK);
        EXPECT_EQ(Facts(), c.classic);
        // Only the table changes here. The value is not set again, so the new answers must come
        // from the setting alone.
        ASSERT_EQ(q2->put_EraSystem(qrvCurrentEras), S_OK);
        EXPECT_EQ(Facts(), c.current);
    }
}

TEST_F(EraTest, NamesInEveryForm) {
    SetValue(Serial(2026, 12, 25));
    ASSERT_EQ(q2->put_EraSystem(qrvCurrentEras), S_OK);
    EXPECT_EQ(Name(qrvEraKanji), L"\u4EE4\u548C");
    EXPECT_EQ(Name(qrvEraKanjiShort), L"\u4EE4");
    EXPECT_EQ(Name(qrvEraEnglish), L"Reiwa");
    EXPECT_EQ(Name(qrvEraEnglishShort), L"R");
    // No first month is put in this test. The fiscal checks below rely on the fixture's object
    // starting its fiscal year later than January, which moves this date back to fiscal 1926.
    SetValue(Serial(1927, 1, 15));
    EXPECT_EQ(Name(qrvEraKanji), L"\u662D\u548C");
    EXPECT_EQ(FiscalName(qrvEraKanjiShort), L"\u5927");  // the fiscal date 1926-01-15 lies in Taisho
    EXPECT_EQ(FiscalName(qrvEraEnglishShort), L"T");
}

TEST_F(EraTest, SettingAndFormOutsideTheirRangesFail) {
    // Starts at a number that is no setting, so the check below also shows that the getter wrote
    // its result. A new object answers the classic table.
    qrvEraSystemConst setting = static_cast<qrvEraSystemConst>(7);
    EXPECT_EQ(q2->get_EraSystem(&setting), S_OK);
    EXPECT_EQ(setting, qrvClassicEras);
    ASSERT_EQ(q2->put_EraSystem(qrvCurrentEras), S_OK);
    // -1 and 3 lie just outside the three settings. 65536 has its low 16 bits zero and would pass
    // as a valid setting if the number were cut to 16 bits.
    for (const LONG bad : {-1L, 3L, 65536L}) {
        EXPECT_EQ(q2->put_EraSystem(static_cast<qrvEraSystemConst>(bad)), QRV_E_INVALIDVALUE) << bad;
        // A refused put must leave the earlier setting in force, which is why a setting other than
        // the initial one was put first.
        EXPECT_EQ(q2->get_EraSystem(&setting), S_OK);
        EXPECT_EQ(setting, qrvCurrentEras);
    }
    EXPECT_EQ(q2->get_EraSystem(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_EraName(qrvEraKanji, nullptr), E_POINTER);
    EXPECT_EQ(q2->get_FiscalEraName(qrvEraKanji, nullptr), E_POINTER);

    // The form is checked before the value is looked at.
    for (const bool null : {false, true}) {
        null ? SetNull() : SetValue(Serial(2026, 12, 25));
        for (const LONG bad : {-1L, 4L}) {
            // A pointer that is not null, so that the check for nullptr proves the getter cleared
            // its result on failure. It stays a raw BSTR because an owner would try to free this
            // address.
            BSTR text = reinterpret_cast<BSTR>(1);
            EXPECT_EQ(q2->get_EraName(static_cast<qrvEraNameConst>(bad), &text), QRV_E_INVALIDVALUE);
            EXPECT_EQ(text, nullptr);
            text = reinterpret_cast<BSTR>(1);
            EXPECT_EQ(q2->get_FiscalEraName(static_cast<qrvEraNameConst>(bad), &text), QRV_E_INVALIDVALUE);
            EXPECT_EQ(text, nullptr);
        }
    }
}

// A NULL value has no era under any table; a value outside 0100..9999 has none either, except that the
// classic table places it as 6.0 did.
TEST_F(EraTest, NullAndOutOfRangeValues) {
    const EraFacts none{-1, -1, -1, -1, L"", L""};
    // 65536 Gregorian years after 1989-06-01: 6.0 keeps the civil year in 16 bits, so it reads 1989.
    const double beyond = Serial(1989, 6, 1) + 65536.0 * 146097 / 400;
    // The three settings share the same inputs; only the classic one may answer numbers for a
    // value out of range.
    for (const qrvEraSystemConst setting : {qrvClassicEras, qrvCurrentEras, qrvSystemEras}) {
        SCOPED_TRACE(setting);
        ASSERT_EQ(q2->put_EraSystem(setting), S_OK);
        SetNull();
        EXPECT_EQ(Facts(), none);
        // 2^32 days on, and 1e300, whose day number 6.0 takes from the low 32 bits, fall on valid days.
        for (const double outside :
             {Serial(99, 12, 31), Serial(9999, 12, 31) + 1, beyond, Serial(2026, 12, 25) + 4294967296.0, 1e300}) {
            SetValue(outside);
            // The names must be empty under every table. The numbers are compared only for the
            // other two, since the classic table may find an era for a wrapped year or day.
            EraFacts facts = Facts();
            EXPECT_EQ(facts.name, L"");
            EXPECT_EQ(facts.fiscalName, L"");
            if (setting != qrvClassicEras) {
                EXPECT_EQ(facts, none) << outside;
            }
        }
    }
    ASSERT_EQ(q2->put_EraSystem(qrvClassicEras), S_OK);
    // 65536 * 146097 / 400 is 23936532.48 days. The whole days are exactly 65536 calendar years,
    // and the .48 is just a time of day, so the wrapped date is 1989-06-01, in Heisei.
    SetValue(beyond);
    LONG era = 0;
    EXPECT_EQ(q2->get_Era(reinterpret_cast<qrvEraConst*>(&era)), S_OK);
    EXPECT_EQ(era, 3);  // as 6.0 answered it
}

// The platform's list, written into the prefix's registry as a tester would.
class SystemErasTest : public EraTest {
protected:
    static void Import(const std::wstring& lines) { PlatformEraList::Import(lines); }

    // Faster than an import for keys of thousands of values.
    static void SetText(HKEY key, const std::wstring& name, const std::wstring& text) {
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    // Windows' own eras, Reiwa first: a list read between two of these writes still ends in Reiwa.
    static void SetWindowsEras(HKEY key) {
        static const wchar_t* const eras[][2] = {{L"2019 05 01", L"\u4EE4\u548C_\u4EE4_Reiwa_R"},
                                                 {L"1989 01 08", L"\u5E73\u6210_\u5E73_Heisei_H"},
                                                 {L"1926 12 25", L"\u662D\u548C_\u662D_Showa_S"},
                                                 {L"1912 07 30", L"\u5927\u6B63_\u5927_Taisho_T"},
                                                 {L"1868 01 01", L"\u660E\u6CBB_\u660E_Meiji_M"}};
        for (const auto& era : eras) {
            SetText(key, era[0], era[1]);
        }
    }
    // Values that are no eras, named prefix and a number, which sort by their names.
    static void SetOthers(HKEY key, const std::wstring& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            SetText(key, prefix + std::to_wstring(10000 + i), L"a_b_c_d");
        }
    }

    PlatformEraList list_;
};

TEST_F(SystemErasTest, WithoutAListTheCurrentErasServe) {
    ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
    qrvEraSystemConst setting = qrvClassicEras;
    EXPECT_EQ(q2->get_EraSystem(&setting), S_OK);
    // The getter reports the setting as it was put, not the table that stands in for the missing
    // list.
    EXPECT_EQ(setting, qrvSystemEras);
    SetValue(Serial(2026, 12, 25));
    EXPECT_EQ(Facts(), (EraFacts{4, 8, 4, 8, L"Reiwa", L"Reiwa"}));
    // The day before Meiji begins in the built-in table. An answer of none shows that this table
    // is in use, as the imported list in the next test begins earlier.
    SetValue(Serial(1868, 9, 7));
    EXPECT_EQ(Facts(), (EraFacts{-1, -1, -1, -1, L"", L""}));
}

TEST_F(SystemErasTest, ATestEraIsReadWhenTheSettingIsPut) {
    Import(
        L"\"1868 01 01\"=\"\u660E\u6CBB_\u660E_Meiji_M\"\r\n"
        L"\"1912 07 30\"=\"\u5927\u6B63_\u5927_Taisho_T\"\r\n"
        L"\"1926 12 25\"=\"\u662D\u548C_\u662D_Showa_S\"\r\n"
        L"\"1989 01 08\"=\"\u5E73\u6210_\u5E73_Heisei_H\"\r\n"
        L"\"2019 05 01\"=\"\u4EE4\u548C_\u4EE4_Reiwa_R\"\r\n"
        L"\"2026 12 01\"=\"\u8A66\u9A13_\u8A66_Test_X\"\r\n"
        L"\"2027 13 01\"=\"bad_date_in_the_name\"\r\n"
        L"\"2028 01 01\"=hex(2):61,00,5f,00,62,00,5f,00,63,00,5f,00,64,00,00,00\r\n"
        L"\"2029 01 01\"=dword:00000001\r\n"
        L"\"2030 01 01\"=\"three_fields_only\"\r\n\r\n");
    ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
    SetValue(Serial(2026, 12, 25));
    EXPECT_EQ(Facts(), (EraFacts{5, 1, 5, 1, L"Test", L"Test"}));
    EXPECT_EQ(Name(qrvEraKanji), L"\u8A66\u9A13");
    EXPECT_EQ(Name(qrvEraEnglishShort), L"X");
    SetValue(Serial(2026, 11, 30));
    EXPECT_EQ(Facts(), (EraFacts{4, 8, 4, 8, L"Reiwa", L"Reiwa"}));
    SetValue(Serial(1868, 9, 7));  // Windows' list starts Meiji on 1868-01-01
    EXPECT_EQ(Facts(), (EraFacts{0, 1, 0, 1, L"Meiji", L"Meiji"}));

    // The object keeps its copy until the setting is put again.
    PlatformEraList::Remove();
    SetValue(Serial(2026, 12, 25));
    EXPECT_EQ(Facts().name, L"Test");
    ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
    EXPECT_EQ(Facts().name, L"Reiwa");
}

TEST_F(SystemErasTest, OtherSettingsIgnoreTheList) {
    // A list of a single era shows that the platform's list replaces the built-in table instead of
    // extending it: Test becomes era 0, and the day before it has no era.
    Import(L"\"2026 12 01\"=\"\u8A66\u9A13_\u8A66_Test_X\"\r\n\r\n");
    SetValue(Serial(2026, 12, 25));
    ASSERT_EQ(q2->put_EraSystem(qrvCurrentEras), S_OK);
    EXPECT_EQ(Facts().name, L"Reiwa");
    ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
    EXPECT_EQ(Facts(), (EraFacts{0, 1, 0, 1, L"Test", L"Test"}));
    EXPECT_EQ(Name(qrvEraKanjiShort), L"\u8A66");
    SetValue(Serial(2026, 11, 30));
    EXPECT_EQ(Facts(), (EraFacts{-1, -1, -1, -1, L"", L""}));
    ASSERT_EQ(q2->put_EraSystem(qrvClassicEras), S_OK);
    EXPECT_EQ(Facts(), (EraFacts{3, 38, 3, 38, L"Heisei", L"Heisei"}));
}

TEST_F(SystemErasTest, MoreThan64ErasGiveTheCurrentEras) {
    std::wstring lines;
    // The years 1100 to 1164 give 65 entries, one over the limit, each well formed so that only
    // their number can matter. If the first 64 were used, the date below would fall in era 63 with
    // the name c.
    for (int i = 0; i < 65; ++i) {
        lines += L"\"" + std::to_wstring(1100 + i) + L" 01 01\"=\"a_b_c_d\"\r\n";
    }
    Import(lines + L"\r\n");
    ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
    SetValue(Serial(2026, 12, 25));
    EXPECT_EQ(Facts(), (EraFacts{4, 8, 4, 8, L"Reiwa", L"Reiwa"}));
}

// Every value is read, however many other values the key holds and wherever they sort (Wine enumerates
// by name): the list's own Meiji 1 on 1868-09-07, which the built-in tables do not have, shows it was read.
TEST_F(SystemErasTest, ErasAmongThousandsOfOtherValuesAreRead) {
    static const struct {
        const wchar_t* prefix;  // sorting between Heisei and Reiwa, or before every era
        int count;
    } cases[] = {{L"2000 other ", 4092}, {L"0 other ", 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " other values");
        PlatformEraList::Remove();
        {
            const RegKey key = PlatformEraList::Create();
            SetWindowsEras(key.Get());
            SetOthers(key.Get(), c.prefix, c.count);
        }
        ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
        SetValue(Serial(2026, 12, 25));
        EXPECT_EQ(Facts(), (EraFacts{4, 8, 4, 8, L"Reiwa", L"Reiwa"}));
        SetValue(Serial(1868, 9, 7));
        EXPECT_EQ(Facts(), (EraFacts{0, 1, 0, 1, L"Meiji", L"Meiji"}));
    }
}

// A key deleted while it is read gives the built-in current eras, never the part read before: 2026 is in
// Reiwa whether the list or the built-in table answers.
TEST_F(SystemErasTest, AKeyDeletedWhileReadGivesNoPartOfItsList) {
    std::atomic<bool> stop = false;
    std::atomic<int> cycles = 0;
    std::thread churn([&] {
        while (!stop) {
            PlatformEraList::Remove();
            const RegKey key = PlatformEraList::Create();
            SetWindowsEras(key.Get());
            // Between Heisei and Reiwa, so that a read cut short often has Heisei as its last era.
            SetOthers(key.Get(), L"2000 other ", 300);
            ++cycles;
        }
    });
    constexpr int Puts = 400;
    int wrong = 0, fullList = 0, builtIn = 0;
    for (int put = 0; put < Puts; ++put) {
        ASSERT_EQ(q2->put_EraSystem(qrvSystemEras), S_OK);
        SetValue(Serial(2026, 12, 25));
        wrong += Name(qrvEraEnglish) == L"Reiwa" ? 0 : 1;
        SetValue(Serial(1868, 9, 7));
        (Name(qrvEraEnglish) == L"Meiji" ? fullList : builtIn) += 1;
    }
    stop = true;
    churn.join();
    std::printf("%d puts over %d deletions: %d read the key's list, %d the built-in eras, %d another era for 2026\n",
                Puts, cycles.load(), fullList, builtIn, wrong);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
