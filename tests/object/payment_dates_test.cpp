// RollBusinessDay and PaymentDate of IQuorvel3 called directly: the worked cases, under the calendars and a
// company's lists; the arguments checked before the date and the value; NULL and out-of-range dates;
// results past 9999-12-31.
#include "tests/object/object_fixture.h"

#include <string>
#include <vector>

namespace {

class RollAndPaymentTest : public Object3Test {
protected:
    std::string Roll(VARIANT date, qrvRollConst roll) {
        Variant result;
        EXPECT_EQ(q3->RollBusinessDay(date, roll, result.Put()), S_OK);
        return DateText(*result.Get());
    }
    std::string Pay(VARIANT date, short closing, short months, short pay, qrvRollConst roll = qrvRollFollowing) {
        Variant result;
        EXPECT_EQ(q3->PaymentDate(date, closing, months, pay, roll, result.Put()), S_OK);
        return DateText(*result.Get());
    }
    void PutList(HRESULT (STDMETHODCALLTYPE IQuorvel3::*put)(VARIANT), std::vector<double> days) {
        SAFEARRAYBOUND bound{static_cast<ULONG>(days.size()), 0};
        SafeArrayRef array(SafeArrayCreate(VT_DATE, 1, &bound));
        {
            const SafeArrayData<double> cells(array.Get());
            std::copy(days.begin(), days.end(), cells.Cells());
        }
        VARIANT list;
        V_VT(&list) = VT_ARRAY | VT_DATE;
        V_ARRAY(&list) = array.Get();
        ASSERT_EQ((q3.Get()->*put)(list), S_OK);
    }
};

TEST_F(RollAndPaymentTest, RollsTheWorkedCases) {
    const double sunday = Serial(2027, 1, 31, 15, 30);  // the time is dropped
    EXPECT_EQ(Roll(DateArg(sunday), qrvRollFollowing), "2027-02-01");
    EXPECT_EQ(Roll(DateArg(sunday), qrvRollPreceding), "2027-01-29");
    EXPECT_EQ(Roll(DateArg(sunday), qrvRollModifiedFollowing), "2027-01-29");
    EXPECT_EQ(Roll(DateArg(sunday), qrvRollModifiedPreceding), "2027-01-29");
    EXPECT_EQ(Roll(DateArg(sunday), qrvRollNone), "2027-01-31");
    EXPECT_EQ(Roll(DateArg(Serial(2026, 8, 1)), qrvRollModifiedPreceding), "2026-08-03");
    EXPECT_EQ(Roll(DateArg(Serial(2026, 12, 25, 9)), qrvRollPreceding), "2026-12-25");
    ASSERT_EQ(q3->put_HolidayCalendar(qrvBankHolidays), S_OK);
    EXPECT_EQ(Roll(DateArg(Serial(2026, 12, 31)), qrvRollFollowing), "2027-01-04");
    EXPECT_EQ(Roll(DateArg(Serial(2026, 12, 31)), qrvRollModifiedFollowing), "2026-12-30");
    ASSERT_EQ(q3->put_HolidayCalendar(qrvGovernmentHolidays), S_OK);
    EXPECT_EQ(Roll(DateArg(Serial(2026, 12, 29)), qrvRollPreceding), "2026-12-28");

    // The value stands for a left-out date; with no business weekday only the workdays are business days.
    SetValue(sunday);
    EXPECT_EQ(Roll(Omitted(), qrvRollFollowing), "2027-02-01");
    ASSERT_EQ(q3->put_Weekend(127), S_OK);
    EXPECT_EQ(Roll(Omitted(), qrvRollFollowing), "NULL");
    EXPECT_EQ(Roll(Omitted(), qrvRollNone), "2027-01-31");
    PutList(&IQuorvel3::put_ExtraWorkdays, {Serial(2027, 1, 20), Serial(2027, 3, 3)});
    EXPECT_EQ(Roll(Omitted(), qrvRollFollowing), "2027-03-03");
    EXPECT_EQ(Roll(Omitted(), qrvRollModifiedFollowing), "2027-01-20");
    EXPECT_EQ(Roll(DateArg(Serial(9999, 12, 31)), qrvRollFollowing), "NULL");
    EXPECT_EQ(Roll(DateArg(Serial(100, 1, 1)), qrvRollModifiedPreceding), "2027-01-20");
}

TEST_F(RollAndPaymentTest, PaysTheWorkedCases) {
    static const struct {
        double sale;
        short closing, months, pay;
        qrvRollConst roll;
        const char* paid;
    } cases[] = {
        {Serial(2026, 12, 25), 0, 1, 0, qrvRollFollowing, "2027-02-01"},  // 末締め翌月末払い: the 31st a Sunday
        {Serial(2026, 12, 25), 0, 1, 0, qrvRollPreceding, "2027-01-29"},
        {Serial(2026, 12, 15), 20, 1, 10, qrvRollFollowing, "2027-01-12"},  // 20日締め翌月10日払い
        {Serial(2026, 12, 25), 20, 1, 10, qrvRollFollowing, "2027-02-10"},
        {Serial(2027, 2, 10), 15, 0, 0, qrvRollFollowing, "2027-03-01"},  // 15日締め当月末払い
        {Serial(2027, 1, 26), 25, 2, 5, qrvRollFollowing, "2027-04-05"},  // 25日締め翌々月5日払い
        {Serial(2027, 4, 10), 31, 1, 31, qrvRollNone, "2027-05-31"},
        {Serial(2028, 2, 28), 30, 0, 30, qrvRollNone, "2028-02-29"},
        {Serial(2027, 2, 20), 20, 0, 20, qrvRollPreceding, "2027-02-19"},  // paid before closing, as rolled
        {Serial(2026, 12, 25), 0, 120, 0, qrvRollNone, "2036-12-31"},
        {Serial(9999, 11, 15), 20, 1, 0, qrvRollFollowing, "9999-12-31"},
        {Serial(9999, 12, 21), 20, 0, 0, qrvRollNone, "NULL"},  // closing on 10000-01-20
        {Serial(9999, 12, 15), 20, 1, 10, qrvRollNone, "NULL"},
        {Serial(9990, 1, 1), 0, 120, 0, qrvRollNone, "NULL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pay(DateArg(c.sale), c.closing, c.months, c.pay, c.roll), c.paid)
            << c.sale << ' ' << c.closing << ' ' << c.months << ' ' << c.pay;
    }
    // Under the bank's calendar a payment on New Year's Eve moves past the year-end days.
    ASSERT_EQ(q3->put_HolidayCalendar(qrvBankHolidays), S_OK);
    EXPECT_EQ(Pay(DateArg(Serial(2026, 11, 10)), 0, 1, 0), "2027-01-04");
    EXPECT_EQ(Pay(DateArg(Serial(2026, 11, 10)), 0, 1, 0, qrvRollModifiedFollowing), "2026-12-30");
    // A company's closing day and working day.
    PutList(&IQuorvel3::put_ExtraHolidays, {Serial(2027, 2, 1)});
    EXPECT_EQ(Pay(DateArg(Serial(2026, 12, 25)), 0, 1, 0), "2027-02-02");
    PutList(&IQuorvel3::put_ExtraWorkdays, {Serial(2027, 1, 31)});
    EXPECT_EQ(Pay(DateArg(Serial(2026, 12, 25)), 0, 1, 0), "2027-01-31");
    SetValue(Serial(2026, 12, 15, 23));
    EXPECT_EQ(Pay(Omitted(), 20, 1, 10), "2027-01-12");
}

// Every refused argument gives 380 before the date and the value are looked at, and the dates' own checks.
TEST_F(RollAndPaymentTest, RefusesArgumentsFirst) {
    Variant result;
    for (const LONG roll : {-1L, 5L, 0x7FFFFFFFL}) {
        SetNull();
        EXPECT_EQ(q3->RollBusinessDay(Omitted(), static_cast<qrvRollConst>(roll), result.Put()), QRV_E_INVALIDVALUE);
        EXPECT_EQ(q3->RollBusinessDay(NullArg(), static_cast<qrvRollConst>(roll), result.Put()), QRV_E_INVALIDVALUE);
        EXPECT_EQ(q3->PaymentDate(NullArg(), 0, 1, 0, static_cast<qrvRollConst>(roll), result.Put()),
                  QRV_E_INVALIDVALUE);
    }
    static const struct {
        short closing, months, pay;
    } refused[] = {
        {-1, 1, 0},  {32, 1, 0}, {0, 1, -1},  {0, 1, 32}, {0, -1, 0}, {0, 121, 0},    {20, 0, 10},
        {20, 0, 19}, {0, 0, 30}, {31, 0, 30}, {31, 0, 1}, {1, 0, -1}, {-32768, 1, 1}, {1, 32767, 1},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(q3->PaymentDate(NullArg(), r.closing, r.months, r.pay, qrvRollFollowing, result.Put()),
                  QRV_E_INVALIDVALUE)
            << r.closing << ' ' << r.months << ' ' << r.pay;
        EXPECT_EQ(V_VT(result.Get()), VT_NULL);
    }
    // Taken: with MonthsLater 0, a pay day of 0 or at least the closing day; the month's end only with 0 or 31.
    for (const auto& t :
         {std::vector<short>{20, 0, 20}, {20, 0, 0}, {20, 0, 31}, {0, 0, 31}, {31, 0, 0}, {1, 120, 1}}) {
        EXPECT_EQ(q3->PaymentDate(NullArg(), t[0], t[1], t[2], qrvRollFollowing, result.Put()), S_OK);
        EXPECT_EQ(V_VT(result.Get()), VT_NULL);
    }
    // The dates.
    TextArg text(L"no date");
    for (VARIANT bad : {DateArg(3e6), DateArg(-657435), text.v}) {
        EXPECT_EQ(q3->RollBusinessDay(bad, qrvRollFollowing, result.Put()), QRV_E_INVALIDVALUE);
        EXPECT_EQ(q3->PaymentDate(bad, 0, 1, 0, qrvRollFollowing, result.Put()), QRV_E_INVALIDVALUE);
    }
    // A NULL value, or one outside 0100..9999, is no date: Null, with S_OK.
    for (const double value : {3e6, -1e6}) {
        SetValue(value);
        EXPECT_EQ(q3->RollBusinessDay(Omitted(), qrvRollFollowing, result.Put()), S_OK);
        EXPECT_EQ(V_VT(result.Get()), VT_NULL);
        EXPECT_EQ(q3->PaymentDate(Omitted(), 0, 1, 0, qrvRollFollowing, result.Put()), S_OK);
        EXPECT_EQ(V_VT(result.Get()), VT_NULL);
    }
    EXPECT_EQ(q3->RollBusinessDay(Omitted(), qrvRollFollowing, nullptr), E_POINTER);
    EXPECT_EQ(q3->PaymentDate(Omitted(), 0, 1, 0, qrvRollFollowing, nullptr), E_POINTER);
}

}  // namespace
