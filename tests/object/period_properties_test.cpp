// The value classified by calendar and by fiscal year.
#include "tests/object/object_fixture.h"

namespace {

// The four enum results are kept as LONG, so the getters write them through pointer casts and -1
// can stand for "no such period". The field order is also the order of the braces in the case
// table below; moving a field shifts the expected numbers without a compile error.
struct Periods {
    short year;
    LONG month, half, quarter, era;
    short eraYear;
};

// Uses EXPECT because a function that returns a value cannot use ASSERT. After a failed getter the
// remaining fields are still read and compared.
Periods Calendar(IQuorvel* q) {
    Periods p{};
    EXPECT_EQ(q->get_Year(&p.year), S_OK);
    EXPECT_EQ(q->get_Month(reinterpret_cast<qrvMonthConst*>(&p.month)), S_OK);
    EXPECT_EQ(q->get_Half(reinterpret_cast<qrvHalfConst*>(&p.half)), S_OK);
    EXPECT_EQ(q->get_Quarter(reinterpret_cast<qrvQuarterConst*>(&p.quarter)), S_OK);
    EXPECT_EQ(q->get_Era(reinterpret_cast<qrvEraConst*>(&p.era)), S_OK);
    EXPECT_EQ(q->get_EraYear(&p.eraYear), S_OK);
    return p;
}

Periods Fiscal(IQuorvel* q) {
    Periods p{};
    EXPECT_EQ(q->get_FiscalYear(&p.year), S_OK);
    EXPECT_EQ(q->get_FiscalMonth(reinterpret_cast<qrvMonthConst*>(&p.month)), S_OK);
    EXPECT_EQ(q->get_FiscalHalf(reinterpret_cast<qrvHalfConst*>(&p.half)), S_OK);
    EXPECT_EQ(q->get_FiscalQuarter(reinterpret_cast<qrvQuarterConst*>(&p.quarter)), S_OK);
    EXPECT_EQ(q->get_FiscalEra(reinterpret_cast<qrvEraConst*>(&p.era)), S_OK);
    EXPECT_EQ(q->get_FiscalEraYear(&p.eraYear), S_OK);
    return p;
}

void ExpectPeriods(const Periods& actual, const Periods& expected) {
    EXPECT_EQ(actual.year, expected.year);
    EXPECT_EQ(actual.month, expected.month);
    EXPECT_EQ(actual.half, expected.half);
    EXPECT_EQ(actual.quarter, expected.quarter);
    EXPECT_EQ(actual.era, expected.era);
    EXPECT_EQ(actual.eraYear, expected.eraYear);
}

TEST_F(ObjectTest, CalendarAndFiscalClassification) {
    // With first month 4, 31 March 2003 is fiscal month (3 - 4 + 12) % 12 + 1 = 12 of 2002, and 1
    // April opens month 1 of 2003. The two January 1990 rows share fiscal year 1989 and month 10
    // but differ in era: the 5th expects year 64 of era 2, the 10th year 1 of era 3. That matches
    // the era of the same day in 1989, not in 1990.
    static const struct {
        double value;
        LONG firstMonth;
        // Outside the known eras both era fields are -1. February of year 100 would fall in fiscal
        // year 99, below the first year a date can have, so that year is -1 while month, half and
        // quarter are still given.
        Periods calendar, fiscal;
    } cases[] = {
        {Serial(2003, 3, 31, 23, 0), 4, {2003, 3, 1, 1, 3, 15}, {2002, 12, 2, 4, 3, 14}},
        {Serial(2003, 4, 1), 4, {2003, 4, 1, 2, 3, 15}, {2003, 1, 1, 1, 3, 15}},
        {Serial(1990, 1, 5), 4, {1990, 1, 1, 1, 3, 2}, {1989, 10, 2, 4, 2, 64}},
        {Serial(1990, 1, 10), 4, {1990, 1, 1, 1, 3, 2}, {1989, 10, 2, 4, 3, 1}},
        {Serial(1868, 9, 7), 1, {1868, 9, 2, 3, -1, -1}, {1868, 9, 2, 3, -1, -1}},
        {Serial(1868, 9, 8), 1, {1868, 9, 2, 3, 0, 1}, {1868, 9, 2, 3, 0, 1}},
        {Serial(2088, 1, 1), 1, {2088, 1, 1, 1, -1, -1}, {2088, 1, 1, 1, -1, -1}},
        {Serial(100, 2, 1), 4, {100, 2, 1, 1, -1, -1}, {-1, 11, 2, 4, -1, -1}},
        {Serial(2003, 10, 15), 10, {2003, 10, 2, 4, 3, 15}, {2003, 1, 1, 1, 3, 15}},
        {Serial(2003, 9, 30), 10, {2003, 9, 2, 3, 3, 15}, {2002, 12, 2, 4, 3, 14}},
    };
    for (const auto& row : cases) {
        SetValue(row.value);
        ASSERT_EQ(q->put_FirstMonth(static_cast<qrvMonthConst>(row.firstMonth)), S_OK);
        SCOPED_TRACE(::testing::Message() << "value " << row.value << " first month " << row.firstMonth);
        ExpectPeriods(Calendar(q), row.calendar);
        ExpectPeriods(Fiscal(q), row.fiscal);
        // A fiscal year that starts in January is the calendar year, so both sets of getters must
        // agree on every row, eras included.
        ASSERT_EQ(q->put_FirstMonth(qrvJanuary), S_OK);
        ExpectPeriods(Fiscal(q), Calendar(q));
    }
}

TEST_F(ObjectTest, ClassificationOfNullIsMinusOne) {
    SetNull();
    // NULL is not an error here: the helpers still expect S_OK from each getter, with -1 as the
    // result.
    const Periods none{-1, -1, -1, -1, -1, -1};
    ExpectPeriods(Calendar(q), none);
    ExpectPeriods(Fiscal(q), none);
}

}  // namespace
