// Positions, bounds and lengths of the calendar or fiscal period that contains a date.
#include "tests/object/object_fixture.h"

#include <iterator>

namespace {

constexpr LONG Normal = qrvNormalYear;
constexpr LONG Fiscal = qrvFiscalYear;

// The order matters: Call treats the methods before Start as giving a number and those from Start
// on as giving a date.
enum Method { DayInfo, WeekInfo, TotalDays, TotalWeeks, TotalFullWeeks, Start, End, Pick };

// Calls one period method on date; numbers come back as text too, so one table holds both kinds.
std::string Call(IQuorvel* q, Method method, VARIANT date, LONG yearType, LONG selector, short nth = 0) {
    const auto type = static_cast<qrvYearTypeConst>(yearType);
    // One selector serves two enumerations: DayInfo and WeekInfo read it as a kind of information,
    // the other methods as a period.
    const auto info = static_cast<qrvTypeInfoConst>(selector);
    const auto periods = static_cast<qrvPeriodsConst>(selector);
    // Differs from -1, which the methods give when there is no answer, so an unwritten result
    // shows.
    short number = -99;
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = E_FAIL;
    switch (method) {
        case DayInfo: hr = q->DayInfo(date, type, info, &number); break;
        case WeekInfo: hr = q->WeekInfo(date, type, info, &number); break;
        case TotalDays: hr = q->TotalDays(date, type, periods, &number); break;
        case TotalWeeks: hr = q->TotalWeeks(date, type, periods, VARIANT_FALSE, &number); break;
        case TotalFullWeeks: hr = q->TotalWeeks(date, type, periods, VARIANT_TRUE, &number); break;
        case Start: hr = q->StartDate(date, type, periods, &result); break;
        case End: hr = q->EndDate(date, type, periods, &result); break;
        case Pick: hr = q->PickDate(date, nth, type, periods, &result); break;
    }
    // Anything but S_OK becomes text that matches no expected value, so a failing call fails its
    // row instead of passing as a number or date.
    if (hr != S_OK) {
        return "error " + std::to_string(hr);
    }
    return method < Start ? std::to_string(number) : DateText(result);
}

struct Row {
    Method method;
    double date;
    LONG yearType, selector;
    // Only Pick uses this; the other rows carry 0.
    short nth;
    const char* expected;
};

void RunTable(IQuorvel* q, const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        // A mismatch does not stop the table, and the row's index tells which one failed.
        EXPECT_EQ(Call(q, row.method, DateArg(row.date), row.yearType, row.selector, row.nth), row.expected)
            << "row " << i;
    }
}

TEST_F(ObjectTest, PeriodMethodsInTheMiddleOfTheRange) {
    const double may15 = Serial(2003, 5, 15, 17, 45);
    // With a fiscal year from April, 15 May is day 30 + 15 = 45; in the calendar year it is 31 +
    // 28 + 31 + 30 + 15 = 135. The fiscal year holds 29 February 2004, hence 366 days, and 183 in
    // its second half. Pick takes 0 and 1 both as the first day, stops at the period's last day
    // when the number is too large and gives NULL for -1. A number of 32000 is about 87 years:
    // from 2003 that stays in the range and ends at 31 December, from 9950 it passes year 9999 and
    // gives NULL.
    static const Row rows[] = {
        {DayInfo, may15, Fiscal, qrvInfoYear, 0, "45"},
        {DayInfo, may15, Normal, qrvInfoYear, 0, "135"},
        {DayInfo, may15, Normal, qrvInfoMonth, 0, "15"},
        {DayInfo, may15, Fiscal, qrvInfoQuarter, 0, "45"},
        {Start, may15, Fiscal, qrvYear, 0, "2003-04-01"},
        {End, may15, Fiscal, qrvYear, 0, "2004-03-31"},
        {TotalDays, may15, Fiscal, qrvYear, 0, "366"},
        {TotalDays, may15, Normal, qrvYear, 0, "365"},
        {TotalDays, may15, Fiscal, qrv2ndHalf, 0, "183"},
        {Start, may15, Normal, qrvYear, 0, "2003-01-01"},
        {End, may15, Normal, qrv4thQuarter, 0, "2003-12-31"},
        {End, may15, Fiscal, qrv4thQuarter, 0, "2004-03-31"},
        {Start, may15, Fiscal, qrv4thQuarter, 0, "2004-01-01"},
        {Start, may15, Normal, qrvMonth, 0, "2003-05-01"},
        {End, may15, Fiscal, qrvMonth, 0, "2003-05-31"},
        {Pick, may15, Fiscal, qrvYear, 0, "2003-04-01"},
        {Pick, may15, Fiscal, qrvYear, 1, "2003-04-01"},
        {Pick, may15, Fiscal, qrvYear, 2, "2003-04-02"},
        {Pick, may15, Fiscal, qrvYear, 400, "2004-03-31"},
        {Pick, may15, Fiscal, qrvYear, -1, "NULL"},
        {Pick, may15, Normal, qrvMonth, -1, "NULL"},
        {Pick, may15, Normal, qrvYear, 32000, "2003-12-31"},
        {Pick, Serial(9950, 6, 1), Normal, qrvYear, 32000, "NULL"},
        {WeekInfo, may15, Fiscal, qrvInfoYear, 0, "7"},
        {TotalWeeks, may15, Normal, qrvMonth, 0, "5"},
        {TotalFullWeeks, may15, Normal, qrvMonth, 0, "5"},
    };
    // A value far from the rows' dates shows that the methods answer for their argument and not
    // for the value.
    SetValue(Serial(1950, 1, 1));
    // Set explicitly because the default follows the user's locale. From Sunday, May 2003 has the
    // rows 1-3, 4-10, 11-17, 18-24 and 25-31, which makes 5 weeks.
    ASSERT_EQ(q->put_StartOfWeek(qrvSunday), S_OK);
    RunTable(q, rows, std::size(rows));

    // Full weeks count 7-day blocks; only they know partial weeks to leave out.
    ASSERT_EQ(q->put_WeekPattern(qrvFullWeek), S_OK);
    // 31 days are four blocks of 7 and 3 days over: 5 with the partial block, 4 without it.
    EXPECT_EQ(Call(q, TotalWeeks, DateArg(may15), Normal, qrvMonth), "5");
    EXPECT_EQ(Call(q, TotalFullWeeks, DateArg(may15), Normal, qrvMonth), "4");
    // The blocks run from the 1st whatever its weekday, so the 7th closes the first and the 8th
    // opens the second.
    EXPECT_EQ(Call(q, WeekInfo, DateArg(Serial(2003, 5, 8)), Normal, qrvInfoMonth), "2");
    EXPECT_EQ(Call(q, WeekInfo, DateArg(Serial(2003, 5, 7)), Normal, qrvInfoMonth), "1");
}

TEST_F(ObjectTest, PeriodMethodsAtTheEndsOfTheRange) {
    const double top = Serial(9999, 5, 1);
    const double bottom = Serial(100, 2, 1);
    // The fiscal year around the top date ends on 31 March 10000 and the one around the bottom
    // date begins on 1 April 99, both outside the range. What depends on such a bound is NULL for
    // a date and -1 for a number, while what needs only the other bound still has an answer:
    // DayInfo at the top counts from 1 April, 30 + 1 = 31. The third fiscal quarter ends exactly
    // on the last day of the range, so the fourth has no start. Year 100 is no leap year, hence 28
    // days in February.
    static const Row rows[] = {
        {Start, top, Fiscal, qrvYear, 0, "9999-04-01"},  {End, top, Fiscal, qrvYear, 0, "NULL"},
        {TotalDays, top, Fiscal, qrvYear, 0, "-1"},      {TotalWeeks, top, Fiscal, qrvYear, 0, "-1"},
        {DayInfo, top, Fiscal, qrvInfoYear, 0, "31"},    {Pick, top, Fiscal, qrvYear, 0, "9999-04-01"},
        {Pick, top, Fiscal, qrvYear, 1, "NULL"},         {End, top, Fiscal, qrv3rdQuarter, 0, "9999-12-31"},
        {Start, top, Fiscal, qrv4thQuarter, 0, "NULL"},  {DayInfo, bottom, Fiscal, qrvInfoYear, 0, "-1"},
        {Start, bottom, Fiscal, qrvYear, 0, "NULL"},     {TotalDays, bottom, Fiscal, qrvYear, 0, "-1"},
        {DayInfo, bottom, Fiscal, qrvInfoMonth, 0, "1"}, {Start, bottom, Normal, qrvYear, 0, "0100-01-01"},
        {Pick, bottom, Normal, qrvYear, 0, "NULL"},      {Pick, bottom, Normal, qrvYear, 1, "0100-01-01"},
        {TotalDays, bottom, Fiscal, qrvMonth, 0, "28"},
    };
    RunTable(q, rows, std::size(rows));
}

// A null result pointer is allowed for these two methods and turns the call into a check of its
// arguments. The year type is checked even when the date is NULL, and text that is no date fails
// with the same code.
TEST_F(ObjectTest, OptionalResultsOfDayInfoAndTotalDaysOnlyCheckArguments) {
    EXPECT_EQ(q->DayInfo(DateArg(37000), qrvNormalYear, qrvInfoYear, nullptr), S_OK);
    EXPECT_EQ(q->TotalDays(DateArg(37000), qrvNormalYear, qrvYear, nullptr), S_OK);
    EXPECT_EQ(q->DayInfo(NullArg(), static_cast<qrvYearTypeConst>(2), qrvInfoYear, nullptr), QRV_E_INVALIDVALUE);
    EXPECT_EQ(q->TotalDays(DateArg(37000), qrvNormalYear, static_cast<qrvPeriodsConst>(8), nullptr),
              QRV_E_INVALIDVALUE);
    TextArg garbage(L"garbage");
    EXPECT_EQ(q->TotalDays(garbage.v, qrvNormalYear, qrvYear, nullptr), QRV_E_INVALIDVALUE);
}

// The same date is asked again after each change, so an answer kept from an earlier setting would
// show. With October first, May 2003 belongs to the year begun in 2002; with January first, the
// fiscal year is the calendar year.
TEST_F(ObjectTest, PeriodMethodsFollowTheSettingsWhenTheyRun) {
    const VARIANT date = DateArg(Serial(2003, 5, 14));
    ASSERT_EQ(q->put_FirstMonth(qrvOctober), S_OK);
    EXPECT_EQ(Call(q, Start, date, Fiscal, qrvYear), "2002-10-01");
    ASSERT_EQ(q->put_FirstMonth(qrvJanuary), S_OK);
    EXPECT_EQ(Call(q, Start, date, Fiscal, qrvYear), "2003-01-01");
    // May 2003 begins on a Thursday: in rows from Thursday the 14th is in the second row, in rows
    // from Friday the 1st forms a row of its own and the 14th moves to the third.
    ASSERT_EQ(q->put_StartOfWeek(qrvThursday), S_OK);
    EXPECT_EQ(Call(q, WeekInfo, date, Normal, qrvInfoMonth), "2");
    ASSERT_EQ(q->put_StartOfWeek(qrvFriday), S_OK);
    // The rows from Friday are 1, 2-8 and 9-15; those from Thursday were 1-7 and 8-14.
    EXPECT_EQ(Call(q, WeekInfo, date, Normal, qrvInfoMonth), "3");
}

}  // namespace
