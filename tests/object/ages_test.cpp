// Age and SchoolEntryYear of IQuorvel3 called directly: the worked cases, the value for a left-out Date
// (SchoolEntryYear never reads it), NULL, a birth after the date, and a BirthDate left out.
#include "tests/object/object_fixture.h"

namespace {

// The helpers insist on S_OK, so tests that expect a refusal call q3 directly. Their start value
// of -99 differs from -1, the answer for NULL, so an output that was never written can't pass for
// one.
class AgeTest : public Object3Test {
protected:
    LONG AgeOf(VARIANT birth, VARIANT on) {
        LONG age = -99;
        EXPECT_EQ(q3->Age(birth, on, &age), S_OK);
        return age;
    }
    short EntryOf(VARIANT birth) {
        short year = -99;
        EXPECT_EQ(q3->SchoolEntryYear(birth, &year), S_OK);
        return year;
    }
};

// Completed years go by calendar day: someone born on 29 February 2000 is still 0 at 23:59 on 28
// February 2001 and turns 1 on 1 March. Times don't count, so a birth at 18:00 gives 18 at 06:00
// on the birthday.
TEST_F(AgeTest, CountsCompletedYears) {
    static const struct {
        double birth, on;
        LONG age;
    } cases[] = {
        {Serial(2000, 2, 29), Serial(2001, 2, 28, 23, 59), 0}, {Serial(2000, 2, 29), Serial(2001, 3, 1), 1},
        {Serial(2000, 2, 29), Serial(2004, 2, 28), 3},         {Serial(2000, 2, 29), Serial(2004, 2, 29), 4},
        {Serial(2008, 4, 1), Serial(2026, 3, 31), 17},         {Serial(2008, 4, 1, 18), Serial(2026, 4, 1, 6), 18},
        {Serial(1990, 12, 25), Serial(1990, 12, 25), 0},       {Serial(100, 1, 1), Serial(9999, 12, 31), 9899},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AgeOf(DateArg(c.birth), DateArg(c.on)), c.age) << c.birth << ' ' << c.on;
    }
    // The value, not today, stands for a left-out Date.
    SetValue(Serial(2026, 12, 25, 10));
    EXPECT_EQ(AgeOf(DateArg(Serial(1990, 12, 26)), Omitted()), 35);
    EXPECT_EQ(AgeOf(DateArg(Serial(1990, 12, 25)), Omitted()), 36);
    EXPECT_EQ(AgeOf(DateArg(Serial(1990, 12, 25)), NullArg()), -1);
    EXPECT_EQ(AgeOf(NullArg(), DateArg(Serial(2026, 1, 1))), -1);
    SetNull();
    EXPECT_EQ(AgeOf(DateArg(Serial(1990, 12, 25)), Omitted()), -1);
    // 3e6 lies past 9999-12-31 (2958465). As the stored value it answers -1 with S_OK; passed as
    // an argument it is refused.
    SetValue(3e6);
    EXPECT_EQ(AgeOf(DateArg(Serial(1990, 12, 25)), Omitted()), -1);
}

// Both arguments are checked before a NULL can answer: a bad date beside a NULL still gives the
// error, whichever of the two is bad.
TEST_F(AgeTest, RefusesWhatIsNoAge) {
    LONG age = 7;
    SetValue(Serial(2026, 12, 25));
    TextArg text(L"no date");
    const struct {
        const char* what;
        VARIANT birth, on;
    } cases[] = {
        {"a birth after the date", DateArg(Serial(2026, 12, 26)), DateArg(Serial(2026, 12, 25, 23))},
        {"a birth after the value", DateArg(Serial(2026, 12, 26)), Omitted()},
        {"BirthDate left out", Omitted(), DateArg(Serial(2026, 12, 25))},
        {"BirthDate left out on Null", Omitted(), NullArg()},
        {"BirthDate past 9999", DateArg(3e6), NullArg()},
        {"Date before 0100", NullArg(), DateArg(-657435)},
        {"a text", text.v, DateArg(Serial(2026, 12, 25))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(q3->Age(c.birth, c.on, &age), QRV_E_INVALIDVALUE) << c.what;
    }
    EXPECT_EQ(q3->Age(DateArg(0), DateArg(0), nullptr), E_POINTER);
}

// The year turns between 1 and 2 April: a birth on 2020-04-01, even at 23:00, gives 2020 + 6 =
// 2026, and one on 2020-04-02 gives 2027. The result is a plain number, so it may pass 9999.
TEST_F(AgeTest, SchoolEntryYearReadsOnlyTheBirth) {
    static const struct {
        double birth;
        short year;
    } cases[] = {
        {Serial(2020, 4, 1, 23), 2026}, {Serial(2020, 4, 2), 2027},   {Serial(2020, 2, 29), 2026},
        {Serial(2020, 1, 1), 2026},     {Serial(2020, 12, 31), 2027}, {Serial(9999, 12, 31), 10006},
        {Serial(100, 1, 1), 106},
    };
    SetNull();  // the value plays no part
    ASSERT_EQ(q3->put_FirstMonth(qrvApril), S_OK);
    for (const auto& c : cases) {
        EXPECT_EQ(EntryOf(DateArg(c.birth)), c.year) << c.birth;
    }
    EXPECT_EQ(EntryOf(NullArg()), -1);
    short year = 7;
    SetValue(Serial(2020, 4, 1));
    // The value set above is a valid birth, yet it doesn't stand in for the missing argument.
    EXPECT_EQ(q3->SchoolEntryYear(Omitted(), &year), QRV_E_INVALIDVALUE);
    EXPECT_EQ(q3->SchoolEntryYear(DateArg(3e6), &year), QRV_E_INVALIDVALUE);
    EXPECT_EQ(q3->SchoolEntryYear(DateArg(0), nullptr), E_POINTER);
}

}  // namespace
