// The getters answer from facts worked out once per change: after every kind of change, one object that
// went through all of them must answer exactly as a new object put straight into the same state.
#include "tests/object/object_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The value and the six settings, enough to put a new object into the same state. The VARIANT is
// copied as it stands, which is enough here because the changes below store only dates and Null,
// with nothing to free.
struct State {
    VARIANT value;
    qrvMonthConst firstMonth;
    qrvWeekdayConst startOfWeek;
    qrvWeekPatternConst weekPattern;
    qrvHour12ModeConst hour12Mode;
    qrvMidnightModeConst midnightMode;
    qrvEraSystemConst eraSystem;
};

// Reads the state back from the object instead of repeating what a change put, so a change of the
// time or the date alone is taken together with whatever the object made of the rest.
State StateOf(IQuorvel2* q) {
    State s{};
    EXPECT_EQ(q->get_Value(&s.value), S_OK);
    EXPECT_EQ(q->get_FirstMonth(&s.firstMonth), S_OK);
    EXPECT_EQ(q->get_StartOfWeek(&s.startOfWeek), S_OK);
    EXPECT_EQ(q->get_WeekPattern(&s.weekPattern), S_OK);
    EXPECT_EQ(q->get_Hour12Mode(&s.hour12Mode), S_OK);
    EXPECT_EQ(q->get_MidnightMode(&s.midnightMode), S_OK);
    EXPECT_EQ(q->get_EraSystem(&s.eraSystem), S_OK);
    return s;
}

// No getter is read between the puts, so the new object meets its first question in its final
// state. A failed ASSERT leaves this function only; the caller still goes on to compare the
// answers.
void PutState(IQuorvel2* q, const State& s) {
    ASSERT_EQ(q->put_FirstMonth(s.firstMonth), S_OK);
    ASSERT_EQ(q->put_StartOfWeek(s.startOfWeek), S_OK);
    ASSERT_EQ(q->put_WeekPattern(s.weekPattern), S_OK);
    ASSERT_EQ(q->put_Hour12Mode(s.hour12Mode), S_OK);
    ASSERT_EQ(q->put_MidnightMode(s.midnightMode), S_OK);
    ASSERT_EQ(q->put_EraSystem(s.eraSystem), S_OK);
    ASSERT_EQ(q->put_Value(s.value), S_OK);
}

// Every getter of the value, each as "name=answer", so that a difference names the getter.
std::vector<std::string> Answers(IQuorvel2* q) {
    std::vector<std::string> answers;
    // The HRESULT is part of the answer, so a getter that fails in one object alone is noticed
    // even if the numbers agree.
    auto number = [&](const char* name, HRESULT hr, long long value) {
        answers.push_back(std::string(name) + "=" + std::to_string(value) + " hr " + std::to_string(hr));
    };
    auto text = [&](const std::string& name, HRESULT hr, BSTR value) {
        std::string narrow;
        // Characters are written as their codes, so Japanese names compare and print without a
        // narrow encoding: U+5E73 becomes "24179,". A null string gives no characters.
        for (const OLECHAR* c = value; c && *c; ++c)
            narrow += std::to_string(*c) + ",";
        answers.push_back(name + "=" + narrow + " hr " + std::to_string(hr));
        SysFreeString(value);
    };
    short s = 0;
    LONG l = 0;
    VARIANT_BOOL b = 0;
    BSTR t = nullptr;
    VARIANT v;
    number("Day", q->get_Day(&s), s);
    number("Century", q->get_Century(&s), s);
    // The enumeration getters write through a pointer to a LONG, which needs the enumerations to
    // be 32 bits wide.
    number("Weekday", q->get_Weekday(reinterpret_cast<qrvWeekdayConst*>(&l)), l);
    number("IsLeapYear", q->get_IsLeapYear(&b), b);
    number("JulianDate", q->get_JulianDate(&l), l);
    number("PosInMonth", q->get_PosInMonth(reinterpret_cast<qrvPosInMonthConst*>(&l)), l);
    number("AMPM", q->get_AMPM(reinterpret_cast<qrvAMPMConst*>(&l)), l);
    number("Hour", q->get_Hour(&s), s);
    number("Hour24", q->get_Hour24(&s), s);
    number("Minute", q->get_Minute(&s), s);
    number("Second", q->get_Second(&s), s);
    number("Year", q->get_Year(&s), s);
    number("Month", q->get_Month(reinterpret_cast<qrvMonthConst*>(&l)), l);
    number("Half", q->get_Half(reinterpret_cast<qrvHalfConst*>(&l)), l);
    number("Quarter", q->get_Quarter(reinterpret_cast<qrvQuarterConst*>(&l)), l);
    number("FiscalYear", q->get_FiscalYear(&s), s);
    number("FiscalMonth", q->get_FiscalMonth(reinterpret_cast<qrvMonthConst*>(&l)), l);
    number("FiscalHalf", q->get_FiscalHalf(reinterpret_cast<qrvHalfConst*>(&l)), l);
    number("FiscalQuarter", q->get_FiscalQuarter(reinterpret_cast<qrvQuarterConst*>(&l)), l);
    number("Era", q->get_Era(reinterpret_cast<qrvEraConst*>(&l)), l);
    number("EraYear", q->get_EraYear(&s), s);
    number("FiscalEra", q->get_FiscalEra(reinterpret_cast<qrvEraConst*>(&l)), l);
    number("FiscalEraYear", q->get_FiscalEraYear(&s), s);
    number("ValueIsNull", q->get_ValueIsNull(&b), b);
    number("IsoWeek", q->get_IsoWeek(&s), s);
    number("IsoYear", q->get_IsoYear(&s), s);
    // Walks the name forms by number, which relies on their values being consecutive between these
    // two.
    for (int form = qrvEraKanji; form <= qrvEraEnglishShort; ++form) {
        text("EraName" + std::to_string(form), q->get_EraName(static_cast<qrvEraNameConst>(form), &t), t);
        text("FiscalEraName" + std::to_string(form), q->get_FiscalEraName(static_cast<qrvEraNameConst>(form), &t), t);
    }
    // Reads the indexes 0 and 41 only; the next step, 82, ends the loop.
    for (short index = 0; index <= 41; index += 41) {
        number("MonthTable", q->get_MonthTable(index, &s), s);
    }
    // A type other than VT_DATE is recorded with 0, since the VARIANT then holds no date to round.
    // If the call fails in one object only, that list is one entry shorter and the comparison
    // fails.
    if (q->get_DateSerial(&v) == S_OK)
        number("DateSerial", V_VT(&v), V_VT(&v) == VT_DATE ? std::llround(V_DATE(&v)) : 0);
    return answers;
}

TEST_F(Object2Test, GettersAfterEveryChangeAnswerAsANewObject) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each change is applied on top of those before it, so the order is part of the test. Several
    // dates lie at the edge of an era: 2019-04-30 is the last day of Heisei, 2019-05-01 the first
    // of Reiwa and 1989-01-07 the last of Showa. The serials 3.5e6 and -7e5 lie outside
    // 0100..9999, whose ends are -657434 and 2958465.
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> changes = {
        {"Value 2019-04-30 23:30", [&] { return q2->put_Value(DateArg(Serial(2019, 4, 30, 23, 30))); }},
        {"EraSystem current", [&] { return q2->put_EraSystem(qrvCurrentEras); }},
        {"DateSerial 2019-05-01", [&] { return q2->put_DateSerial(DateArg(Serial(2019, 5, 1))); }},
        {"FirstMonth 6", [&] { return q2->put_FirstMonth(qrvJune); }},
        {"TimeSerial 12:00", [&] { return q2->put_TimeSerial(DateArg(0.5)); }},
        {"StartOfWeek Monday", [&] { return q2->put_StartOfWeek(qrvMonday); }},
        {"WeekPattern full", [&] { return q2->put_WeekPattern(qrvFullWeek); }},
        {"Hour12Mode 0", [&] { return q2->put_Hour12Mode(static_cast<qrvHour12ModeConst>(0)); }},
        {"MidnightMode 24", [&] { return q2->put_MidnightMode(qrvMidnightAs24); }},
        {"Value 1989-01-07 midnight", [&] { return q2->put_Value(DateArg(Serial(1989, 1, 7))); }},
        {"FirstMonth 1", [&] { return q2->put_FirstMonth(qrvJanuary); }},
        {"EraSystem classic", [&] { return q2->put_EraSystem(qrvClassicEras); }},
        {"Value NaN", [&] { return q2->put_Value(DateArg(nan)); }},
        {"Value past 9999", [&] { return q2->put_Value(DateArg(3.5e6)); }},
        {"EraSystem current, past 9999", [&] { return q2->put_EraSystem(qrvCurrentEras); }},
        {"Value before 0100", [&] { return q2->put_Value(DateArg(-7e5)); }},
        {"Null", [&] { return q2->put_Value(NullArg()); }},
        {"TimeSerial on Null", [&] { return q2->put_TimeSerial(DateArg(0.25)); }},
        {"Null again", [&] { return q2->put_Value(NullArg()); }},
        {"DateSerial on Null", [&] { return q2->put_DateSerial(DateArg(Serial(2088, 1, 1))); }},
        {"EraSystem classic, 2088", [&] { return q2->put_EraSystem(qrvClassicEras); }},
        {"FirstMonth 4", [&] { return q2->put_FirstMonth(qrvApril); }},
        {"Value 9999-12-31 23:59:59", [&] { return q2->put_Value(DateArg(Serial(9999, 12, 31, 23, 59, 59))); }},
    };
    Answers(q2.Get());  // the first read works the facts out before anything changes
    for (const auto& [name, change] : changes) {
        // Stops at the first change that is refused, because the later ones build on it.
        ASSERT_EQ(change(), S_OK) << name;
        const State state = StateOf(q2.Get());
        ComRef<IQuorvel2> fresh;
        CQuorvel* made = new CQuorvel(host);
        ASSERT_EQ(made->QueryInterface(IID_IQuorvel2, fresh.PutVoid()), S_OK);
        // QueryInterface gave fresh its own reference, so the one from new is dropped here. The
        // object then ends with fresh on each pass, as TearDown's count of live objects needs.
        made->Release();
        PutState(fresh.Get(), state);
        // The new object has no earlier state to remember, so a fact that q2 failed to renew shows
        // up as a difference: the message names the change, and the entry names the getter.
        EXPECT_EQ(Answers(q2.Get()), Answers(fresh.Get())) << "after " << name;
    }
}

}  // namespace
