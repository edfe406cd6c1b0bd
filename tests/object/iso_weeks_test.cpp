// The ISO 8601 week-date members of IQuorvel2, early-bound: the value's week, ISO year, weekday, week
// count and text, and DateFromIsoWeek's dates, Nulls and range errors.
#include "com/owners.h"
#include "tests/object/object_fixture.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct WeekFacts {
    short week;
    short year;
    short weekday;
    short weeksInYear;
    std::wstring text;
    bool operator==(const WeekFacts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WeekFacts& f) {
    return out << f.week << ' ' << f.year << ' ' << f.weekday << ' ' << f.weeksInYear << " \""
               << std::string(f.text.begin(), f.text.end()) << '"';
}

const WeekFacts NoWeekFacts = {-1, -1, -1, -1, L""};

class IsoWeekTest : public Object2Test {
protected:
    // Every result preset to a sentinel, so that a getter that writes nothing shows.
    WeekFacts Facts() {
        WeekFacts f{7777, 7777, 7777, 7777, L"unset"};
        EXPECT_EQ(q2->get_IsoWeek(&f.week), S_OK);
        EXPECT_EQ(q2->get_IsoYear(&f.year), S_OK);
        EXPECT_EQ(q2->get_IsoWeekday(&f.weekday), S_OK);
        EXPECT_EQ(q2->get_IsoWeeksInYear(&f.weeksInYear), S_OK);
        Bstr text;
        EXPECT_EQ(q2->get_IsoWeekDate(text.Put()), S_OK);
        // An empty text is an empty string, not a null one.
        EXPECT_NE(text.Get(), nullptr);
        if (text.Get()) f.text.assign(text.Get(), SysStringLen(text.Get()));
        return f;
    }

    HRESULT FromWeek(short year, short week, short weekday, std::string& date) {
        Variant result;
        V_VT(result.Get()) = VT_I4;  // a sentinel that each answer must replace
        const HRESULT hr = q2->DateFromIsoWeek(year, week, weekday, result.Get());
        date = DateText(*result.Get());
        return hr;
    }
};

TEST_F(IsoWeekTest, WeekDatesOfTheYearEnds) {
    static const struct {
        double value;
        WeekFacts facts;
    } cases[] = {
        {Serial(2004, 12, 31), {53, 2004, 5, 53, L"2004-W53-5"}},
        {Serial(2005, 1, 1, 23, 59, 59), {53, 2004, 6, 53, L"2004-W53-6"}},
        {Serial(2026, 12, 25, 12), {52, 2026, 5, 53, L"2026-W52-5"}},
        {Serial(2027, 1, 3), {53, 2026, 7, 53, L"2026-W53-7"}},
        // 53 weeks: a year that begins on a Thursday, and a leap year that begins on a Wednesday.
        {Serial(2015, 12, 31), {53, 2015, 4, 53, L"2015-W53-4"}},
        {Serial(2020, 12, 31), {53, 2020, 4, 53, L"2020-W53-4"}},
        {Serial(1992, 12, 31), {53, 1992, 4, 53, L"1992-W53-4"}},
        {Serial(2021, 1, 3), {53, 2020, 7, 53, L"2020-W53-7"}},
        // A Monday of 29 to 31 December opens week 1 of the next year.
        {Serial(2008, 12, 29), {1, 2009, 1, 53, L"2009-W01-1"}},
        {Serial(2019, 12, 30), {1, 2020, 1, 53, L"2020-W01-1"}},
        {Serial(2018, 12, 31, 6), {1, 2019, 1, 52, L"2019-W01-1"}},
        // A Sunday of 1 to 3 January closes the previous year's last week.
        {Serial(2006, 1, 1), {52, 2005, 7, 52, L"2005-W52-7"}},
        {Serial(2011, 1, 2), {52, 2010, 7, 52, L"2010-W52-7"}},
        {Serial(2010, 1, 3), {53, 2009, 7, 53, L"2009-W53-7"}},
        {Serial(2021, 6, 15), {24, 2021, 2, 52, L"2021-W24-2"}},
        // The serial's epoch, and a date before it whose time is the fraction's magnitude.
        {0.0, {52, 1899, 6, 52, L"1899-W52-6"}},
        {Serial(1899, 12, 29, 18), {52, 1899, 5, 52, L"1899-W52-5"}},
        // The range's ends, with their last second.
        {Serial(100, 1, 1, 23, 59, 59), {53, 99, 5, 53, L"0099-W53-5"}},
        {Serial(9999, 12, 31, 23, 59, 59), {52, 9999, 5, 52, L"9999-W52-5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DateText(DateArg(c.value)));
        SetValue(c.value);
        EXPECT_EQ(Facts(), c.facts);
    }
}

// StartOfWeek, WeekPattern and FirstMonth change nothing.
TEST_F(IsoWeekTest, SettingsPlayNoPart) {
    SetValue(Serial(2008, 12, 29));
    const WeekFacts expected = Facts();
    ASSERT_EQ(q2->put_StartOfWeek(qrvSaturday), S_OK);
    ASSERT_EQ(q2->put_WeekPattern(qrvFullWeek), S_OK);
    ASSERT_EQ(q2->put_FirstMonth(qrvApril), S_OK);
    EXPECT_EQ(Facts(), expected);
}

// Each way of changing the value shows in the next answer, also back and forth through NULL.
TEST_F(IsoWeekTest, AnswersFollowEveryChangeOfTheValue) {
    SetValue(Serial(2026, 12, 25));
    ASSERT_EQ(Facts().text, L"2026-W52-5");
    ASSERT_EQ(q2->put_DateSerial(DateArg(Serial(2021, 1, 3))), S_OK);
    EXPECT_EQ(Facts().text, L"2020-W53-7");
    ASSERT_EQ(q2->put_TimeSerial(DateArg(0.75)), S_OK);
    EXPECT_EQ(Facts().text, L"2020-W53-7");
    SetNull();
    EXPECT_EQ(Facts(), NoWeekFacts);
    SetValue(Serial(2021, 1, 3, 18));
    EXPECT_EQ(Facts(), (WeekFacts{53, 2020, 7, 53, L"2020-W53-7"}));
    SetValue(Serial(2021, 1, 3, 18) + 4294967296.0);
    EXPECT_EQ(Facts(), NoWeekFacts);
    SetValue(Serial(2021, 1, 4));
    EXPECT_EQ(Facts(), (WeekFacts{1, 2021, 1, 52, L"2021-W01-1"}));
}

// A NULL value, and a stored date outside 0100..9999 (6.0 keeps a VT_DATE unchecked), give no week date.
// The serials far out are the ones whose day number wraps back into the range.
TEST_F(IsoWeekTest, NullAndValuesOutsideTheRangeHaveNoWeekDate) {
    SetNull();
    EXPECT_EQ(Facts(), NoWeekFacts);
    static const double outside[] = {
        Serial(10000, 1, 1),
        Serial(99, 12, 31, 12),
        Serial(2026, 12, 25) + 4294967296.0,
        Serial(2026, 12, 25) - 4294967296.0,
        1e300,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (const double value : outside) {
        SCOPED_TRACE(value);
        SetValue(value);
        EXPECT_EQ(Facts(), NoWeekFacts);
    }
}

TEST_F(IsoWeekTest, NullResultPointersFail) {
    SetValue(Serial(2026, 12, 25));
    EXPECT_EQ(q2->get_IsoWeek(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_IsoYear(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_IsoWeekday(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_IsoWeeksInYear(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_IsoWeekDate(nullptr), E_POINTER);
    EXPECT_EQ(q2->DateFromIsoWeek(2026, 52, 5, nullptr), E_POINTER);
}

// Every day of the range: the week date leads back to the day through DateFromIsoWeek, the text spells the
// parts, the ISO weekday is Weekday counted from Monday, and the week fits the year's count.
TEST_F(IsoWeekTest, EveryDayRoundTrips) {
    const double first = Serial(100, 1, 1);
    const double last = Serial(9999, 12, 31);
    int failures = 0;
    for (double serial = first; serial <= last && failures < 10; serial += 1.0) {
        SetValue(serial + (serial < 0 ? -0.75 : 0.75));
        WeekFacts f = Facts();
        qrvWeekdayConst weekday = static_cast<qrvWeekdayConst>(0);
        EXPECT_EQ(q2->get_Weekday(&weekday), S_OK);
        Variant date;
        EXPECT_EQ(q2->DateFromIsoWeek(f.year, f.week, f.weekday, date.Put()), S_OK);
        wchar_t text[16];
        std::swprintf(text, 16, L"%04d-W%02d-%d", f.year, f.week, f.weekday);
        const bool agrees = V_VT(date.Get()) == VT_DATE && V_DATE(date.Get()) == serial && f.text == text &&
                            f.weekday == (weekday + 5) % 7 + 1 && f.week >= 1 && f.week <= f.weeksInYear &&
                            (f.weeksInYear == 52 || f.weeksInYear == 53);
        if (!agrees) {
            ++failures;
            ADD_FAILURE() << DateText(DateArg(serial)) << ": " << f << " -> " << DateText(*date.Get());
        }
    }
}

TEST_F(IsoWeekTest, DateFromIsoWeekGivesTheDayAtMidnight) {
    static const struct {
        short year, week, weekday;
        const char* date;
    } cases[] = {
        {2020, 53, 7, "2021-01-03"},
        {2009, 1, 1, "2008-12-29"},
        {2004, 53, 6, "2005-01-01"},
        {2026, 52, 5, "2026-12-25"},
        {2026, 53, 7, "2027-01-03"},
        {2025, 1, 2, "2024-12-31"},
        {99, 53, 5, "0100-01-01"},
        {9999, 52, 5, "9999-12-31"},
        {9999, 1, 1, "9999-01-04"},
        // Valid week dates whose day lies outside 0100..9999.
        {99, 53, 4, "NULL"},
        {99, 1, 1, "NULL"},
        {9999, 52, 6, "NULL"},
        {9999, 52, 7, "NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-W" << c.week << "-" << c.weekday);
        std::string date;
        EXPECT_EQ(FromWeek(c.year, c.week, c.weekday, date), S_OK);
        EXPECT_EQ(date, c.date);
    }
    // At midnight exactly, before the epoch too.
    Variant result;
    ASSERT_EQ(q2->DateFromIsoWeek(1899, 52, 5, result.Put()), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_DATE);
    EXPECT_EQ(V_DATE(result.Get()), -1.0);
}

// Fields out of range fail with 380 whatever the value holds, and leave the value as it was; the method
// never reads the value, so a NULL one does not make its answer Null.
TEST_F(IsoWeekTest, DateFromIsoWeekRejectsFieldsOutOfRange) {
    static const struct {
        short year, week, weekday;
    } bad[] = {
        {2020, 0, 1},  {2021, 53, 1}, {2026, 54, 1},    {2020, -1, 1},    {2020, 1, 0},   {2020, 1, 8},
        {2020, 1, -1}, {98, 52, 1},   {10000, 1, 1},    {0, 1, 1},        {-32768, 1, 1}, {32767, 1, 1},
        {9999, 53, 1}, {98, 53, 7},   {2020, 32767, 1}, {2020, 1, 32767},
    };
    const double value = Serial(2026, 12, 25, 15, 30);
    for (const bool null : {false, true}) {
        null ? SetNull() : SetValue(value);
        for (const auto& c : bad) {
            SCOPED_TRACE(::testing::Message() << c.year << "-W" << c.week << "-" << c.weekday << " null " << null);
            std::string date;
            EXPECT_EQ(FromWeek(c.year, c.week, c.weekday, date), QRV_E_INVALIDVALUE);
            EXPECT_EQ(date, "NULL");
        }
        VARIANT_BOOL isNull = VARIANT_FALSE;
        ASSERT_EQ(q2->get_ValueIsNull(&isNull), S_OK);
        EXPECT_EQ(isNull, null ? VARIANT_TRUE : VARIANT_FALSE);
        if (!null) {
            EXPECT_EQ(ValueSerial(), value);
        }
        std::string date;
        EXPECT_EQ(FromWeek(2020, 53, 7, date), S_OK);
        EXPECT_EQ(date, "2021-01-03");
    }
}

}  // namespace
