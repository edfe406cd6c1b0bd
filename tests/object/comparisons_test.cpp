// Compare, Match and InRange over dates given as arguments.
#include "tests/object/object_fixture.h"

namespace {

// Checks how dates passed as arguments are ordered, matched field by field and tested against a
// range. Each test walks a table of serials, hands them through DateArg to the fixture's object
// and compares the answer with the row. Results start at a number no row expects, so a call that
// returns S_OK without writing its result still fails.
TEST_F(ObjectTest, CompareOrdersDateAndTimeAtFullPrecision) {
    static const struct {
        double first, second;
        LONG expected;
    } cases[] = {
        {Serial(2003, 9, 12, 12), Serial(2003, 9, 12, 12, 0, 0.2), qrvSmaller},
        {Serial(2003, 9, 12, 12, 0, 0.2), Serial(2003, 9, 12, 12), qrvGreater},
        {Serial(2003, 9, 12, 12), Serial(2003, 9, 12, 12), qrvEqual},
        {-1.5, -1.25, qrvSmaller},  // numeric order, though 12:00 is later than 06:00 that day
        {Serial(9999, 12, 31), Serial(100, 1, 1), qrvGreater},
    };
    for (const auto& row : cases) {
        LONG result = -99;
        ASSERT_EQ(q->Compare(DateArg(row.first), DateArg(row.second), reinterpret_cast<qrvCompareConst*>(&result)),
                  S_OK);
        EXPECT_EQ(result, row.expected) << row.first << " against " << row.second;
    }
    // With the value at 12 September, leaving out the first date and passing 13 September must
    // give smaller.
    SetValue(Serial(2003, 9, 12));
    LONG result = -99;
    ASSERT_EQ(q->Compare(Omitted(), DateArg(Serial(2003, 9, 13)), reinterpret_cast<qrvCompareConst*>(&result)), S_OK);
    EXPECT_EQ(result, qrvSmaller) << "an omitted date is the value";
}

TEST_F(ObjectTest, MatchReportsTheEqualFields) {
    // Numbers are sums of one bit per equal field: 1 second, 8 day, 16 month, 32 year, with 2 and
    // 4 for minute and hour. 15 May and 16 June 2003, both at midnight, give 32 + 4 + 2 + 1 = 39.
    // Fields are taken at whole seconds, so 0.2 s makes no difference here, unlike in Compare.
    static const struct {
        double first, second;
        LONG expected;
    } cases[] = {
        {Serial(2003, 9, 12, 12), Serial(2003, 9, 12, 12, 0, 0.2), qrvAllmatched},
        {Serial(2003, 5, 15, 10, 20, 30), Serial(2004, 6, 15, 10, 20, 31), 14},
        {Serial(2003, 5, 15), Serial(2003, 6, 16), 39},
        {Serial(2003, 5, 15, 1, 2, 3), Serial(2004, 6, 16, 4, 5, 6), qrvNomatch},
        {Serial(2003, 5, 15, 1, 2, 3), Serial(2003, 5, 15, 1, 2, 4), 62},
        {-1.25, Serial(1899, 12, 29, 6), qrvAllmatched},
        {Serial(2000, 1, 1, 23, 59, 59.6), Serial(2000, 1, 1), qrvAllmatched},  // the second rounds to midnight
    };
    for (const auto& row : cases) {
        LONG result = -99;
        ASSERT_EQ(q->Match(DateArg(row.first), DateArg(row.second), reinterpret_cast<qrvDateMatchConst*>(&result)),
                  S_OK);
        EXPECT_EQ(result, row.expected) << row.first << " against " << row.second;
    }
}

TEST_F(ObjectTest, InRangeIsInclusiveInEitherOrder) {
    // Both ends count: 1 June 00:00:00 lies in a range ending there, one second later does not.
    static const struct {
        double date, start, end;
        VARIANT_BOOL expected;
    } cases[] = {
        {Serial(2003, 5, 15), Serial(2003, 6, 1), Serial(2003, 5, 1), VARIANT_TRUE},
        {Serial(2003, 5, 1), Serial(2003, 5, 1), Serial(2003, 6, 1), VARIANT_TRUE},
        {Serial(2003, 6, 1), Serial(2003, 5, 1), Serial(2003, 6, 1), VARIANT_TRUE},
        {Serial(2003, 6, 1, 0, 0, 1), Serial(2003, 5, 1), Serial(2003, 6, 1), VARIANT_FALSE},
        {Serial(2003, 4, 30, 23, 59, 59), Serial(2003, 6, 1), Serial(2003, 5, 1), VARIANT_FALSE},
        {-1.3, -1.25, -1.5, VARIANT_TRUE},
    };
    for (const auto& row : cases) {
        VARIANT_BOOL result = 7;
        ASSERT_EQ(q->InRange(DateArg(row.date), DateArg(row.start), DateArg(row.end), &result), S_OK);
        EXPECT_EQ(result, row.expected) << row.date << " in " << row.start << ".." << row.end;
    }
}

}  // namespace
