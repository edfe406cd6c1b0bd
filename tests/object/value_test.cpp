// The value as a whole, its date and time parts, and the five settings.
#include "tests/object/object_fixture.h"

#include <cmath>

namespace {

// Brackets the constructor between two clock readings, so the test holds even when a second or a
// day passes in between.
TEST_F(ObjectTest, NewObjectHoldsNowToTheSecondAndTheDefaultSettings) {
    SYSTEMTIME before;
    GetLocalTime(&before);
    const ComRef<IQuorvel> fresh(new CQuorvel(host));
    SYSTEMTIME after;
    GetLocalTime(&after);
    VARIANT value;
    ASSERT_EQ(fresh->get_Value(&value), S_OK);
    ASSERT_EQ(V_VT(&value), VT_DATE);
    const double low = Serial(before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute, before.wSecond);
    const double high = Serial(after.wYear, after.wMonth, after.wDay, after.wHour, after.wMinute, after.wSecond);
    // 1e-9 of a day is about 0.09 milliseconds: enough for rounding in the conversion, far too
    // little to hide a second.
    EXPECT_GE(V_DATE(&value), low - 1e-9);
    EXPECT_LE(V_DATE(&value), high + 1e-9);
    // A double near 40000 resolves about 7e-12 of a day, or 6e-7 seconds, so whole seconds come
    // out well within 1e-4, while a single kept millisecond would miss by 1e-3.
    const double seconds = (V_DATE(&value) - std::floor(V_DATE(&value))) * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-4) << "milliseconds are dropped";

    // Starts as true, so a getter that wrote nothing could not pass for VARIANT_FALSE.
    VARIANT_BOOL isNull = 1;
    qrvMonthConst firstMonth{};
    qrvWeekPatternConst pattern{};
    qrvHour12ModeConst hour12{};
    qrvMidnightModeConst midnight{};
    EXPECT_EQ(fresh->get_ValueIsNull(&isNull), S_OK);
    EXPECT_EQ(isNull, VARIANT_FALSE);
    EXPECT_EQ(fresh->get_FirstMonth(&firstMonth), S_OK);
    EXPECT_EQ(firstMonth, qrvApril);
    EXPECT_EQ(fresh->get_WeekPattern(&pattern), S_OK);
    EXPECT_EQ(pattern, qrvRow);
    EXPECT_EQ(fresh->get_Hour12Mode(&hour12), S_OK);
    EXPECT_EQ(hour12, qrvHour0As12);
    EXPECT_EQ(fresh->get_MidnightMode(&midnight), S_OK);
    EXPECT_EQ(midnight, qrvMidnightAs0);
}

// A clock that passes midnight between any two readings: 2003-09-14 23:59:59, then 2003-09-15 00:00:00.
int clockReadings = 0;
// The function has no state of its own, so the count lives outside it, where the test can reset
// and check it. Even readings give the last second of the 14th, odd ones the first second of the
// 15th.
kalvor::LocalMoment ClockAtMidnight() {
    // A Julian day number: day 0 of the serial dates, 1899-12-30, is 2415019, and 2003-09-14 is
    // serial 37878, which adds up to 2452897.
    constexpr kalvor::DayNumber September14 = 2452897;
    const int reading = clockReadings++;
    return reading % 2 == 0 ? kalvor::LocalMoment{September14, 86399} : kalvor::LocalMoment{September14 + 1, 0};
}

// Date and time from two readings would give 2003-09-14 00:00:00, almost a day early.
TEST_F(ObjectTest, NewValueIsOneReadingOfTheClock) {
    // The count outlives the test, so in a repeated run an odd count would start the clock on the
    // wrong side of midnight.
    clockReadings = 0;
    const ComRef<IQuorvel> fresh(new CQuorvel(host, nullptr, ClockAtMidnight));
    VARIANT value;
    ASSERT_EQ(fresh->get_Value(&value), S_OK);
    ASSERT_EQ(V_VT(&value), VT_DATE);
    EXPECT_DOUBLE_EQ(V_DATE(&value), Serial(2003, 9, 14, 23, 59, 59));
    short day = 0, second = 0;
    ASSERT_EQ(fresh->get_Day(&day), S_OK);
    ASSERT_EQ(fresh->get_Second(&second), S_OK);
    EXPECT_EQ(day, 14);
    EXPECT_EQ(second, 59);
    // Checked last, so it also proves that reading Value, Day and Second does not go back to the
    // clock.
    EXPECT_EQ(clockReadings, 1);
}

// Value put, then what Value, DateSerial and TimeSerial read back.
TEST_F(ObjectTest, ValueSplitsIntoDateAndTimeParts) {
    // A negative serial is not split by rounding down: -1.25 is day -1 plus a quarter day forward,
    // so the parts are -1.0 and 0.25, not -2 and 0.75. In the second row 59.7 seconds round up to
    // 86400, which wraps to time 0.0 and does not carry into 2 January.
    static const struct {
        double put;
        double date;
        double time;
    } cases[] = {
        {-1.25, -1.0, 0.25},                                          // 1899-12-29 06:00
        {Serial(2000, 1, 1, 23, 59, 59.7), Serial(2000, 1, 1), 0.0},  // rounds to midnight, same day
        {Serial(2003, 9, 15, 14, 30), Serial(2003, 9, 15), 14.5 / 24},
        {0.5, 0.0, 0.5},
    };
    for (const auto& row : cases) {
        SetValue(row.put);
        VARIANT date, time;
        ASSERT_EQ(q->get_DateSerial(&date), S_OK);
        ASSERT_EQ(q->get_TimeSerial(&time), S_OK);
        // Only the parts are rounded to seconds. Value must return the same double, so the
        // comparison is exact and the 59.7 seconds survive.
        EXPECT_EQ(ValueSerial(), row.put) << "the value is kept exactly as put";
        EXPECT_EQ(V_VT(&date), VT_DATE);
        EXPECT_EQ(V_DATE(&date), row.date) << row.put;
        EXPECT_EQ(V_VT(&time), VT_DATE);
        EXPECT_NEAR(V_DATE(&time), row.time, 1e-12) << row.put;
    }
}

TEST_F(ObjectTest, NullValueReadsAsNullEverywhere) {
    SetNull();
    VARIANT value, date, time;
    VARIANT_BOOL isNull = 0;
    // A NULL value is a normal result: the calls succeed and the VARIANT type carries the answer.
    ASSERT_EQ(q->get_Value(&value), S_OK);
    ASSERT_EQ(q->get_DateSerial(&date), S_OK);
    ASSERT_EQ(q->get_TimeSerial(&time), S_OK);
    ASSERT_EQ(q->get_ValueIsNull(&isNull), S_OK);
    EXPECT_EQ(V_VT(&value), VT_NULL);
    EXPECT_EQ(V_VT(&date), VT_NULL);
    EXPECT_EQ(V_VT(&time), VT_NULL);
    EXPECT_EQ(isNull, VARIANT_TRUE);
}

TEST_F(ObjectTest, DateSerialAndTimeSerialReplaceOnePart) {
    // Holds both a day and a time, so each put below shows that it takes its own part and ignores
    // the other.
    const double at = Serial(2003, 9, 15, 14, 30);
    SetNull();
    ASSERT_EQ(q->put_DateSerial(DateArg(at)), S_OK);
    EXPECT_EQ(ValueSerial(), Serial(2003, 9, 15)) << "a NULL object gets midnight";
    SetNull();
    ASSERT_EQ(q->put_TimeSerial(DateArg(at)), S_OK);
    EXPECT_EQ(ValueSerial(), Serial(1899, 12, 30, 14, 30)) << "a NULL object gets 1899-12-30";

    // The date put drops its own 08:00 and keeps the 14:30 already there. The time put then rounds
    // 8:00:00.6 to 8:00:01.
    SetValue(at);
    ASSERT_EQ(q->put_DateSerial(DateArg(Serial(2004, 1, 1, 8, 0))), S_OK);
    EXPECT_DOUBLE_EQ(ValueSerial(), Serial(2004, 1, 1, 14, 30));
    ASSERT_EQ(q->put_TimeSerial(DateArg(Serial(2004, 1, 1, 8, 0, 0.6))), S_OK);
    EXPECT_DOUBLE_EQ(ValueSerial(), Serial(2004, 1, 1, 8, 0, 1));

    // Omitted stands for the value itself: only the fraction of a second goes.
    SetValue(Serial(2004, 1, 1, 8, 0, 0.6));
    ASSERT_EQ(q->put_DateSerial(Omitted()), S_OK);
    EXPECT_DOUBLE_EQ(ValueSerial(), Serial(2004, 1, 1, 8, 0, 1));

    // NULL for one part makes the whole value NULL; the date does not survive on its own.
    ASSERT_EQ(q->put_TimeSerial(NullArg()), S_OK);
    VARIANT_BOOL isNull = 0;
    ASSERT_EQ(q->get_ValueIsNull(&isNull), S_OK);
    EXPECT_EQ(isNull, VARIANT_TRUE);
    // Omitted on a NULL object is NULL: no part is filled in.
    ASSERT_EQ(q->put_DateSerial(Omitted()), S_OK);
    ASSERT_EQ(q->put_TimeSerial(Omitted()), S_OK);
    ASSERT_EQ(q->get_ValueIsNull(&isNull), S_OK);
    EXPECT_EQ(isNull, VARIANT_TRUE);
    // A real date ends the NULL state, but its 01:02:03 is dropped and the time becomes midnight,
    // as there was no time to keep.
    ASSERT_EQ(q->put_DateSerial(DateArg(Serial(2005, 6, 7, 1, 2, 3))), S_OK);
    EXPECT_EQ(ValueSerial(), Serial(2005, 6, 7));
    ASSERT_EQ(q->put_DateSerial(NullArg()), S_OK);
    ASSERT_EQ(q->get_ValueIsNull(&isNull), S_OK);
    EXPECT_EQ(isNull, VARIANT_TRUE);
}

// Scripts put a variable by reference; a variable that holds NULL makes the value NULL.
TEST_F(ObjectTest, PutsOfAReferenceToNullMakeTheValueNull) {
    static const struct {
        const char* name;
        // Calling through a pointer to a virtual member still dispatches through the interface, so
        // one loop can run all three puts.
        HRESULT (STDMETHODCALLTYPE IQuorvel::*put)(VARIANT);
    } puts[] = {{"Value", &IQuorvel::put_Value},
                {"DateSerial", &IQuorvel::put_DateSerial},
                {"TimeSerial", &IQuorvel::put_TimeSerial}};
    for (const auto& row : puts) {
        // Each row starts from a real date; otherwise the NULL left by the row before would let a
        // put that does nothing pass.
        SetValue(Serial(2003, 9, 15, 14, 30));
        VARIANT variable = NullArg();
        EXPECT_EQ((q->*row.put)(RefArg(&variable)), S_OK) << row.name;
        VARIANT_BOOL isNull = 0;
        ASSERT_EQ(q->get_ValueIsNull(&isNull), S_OK);
        EXPECT_EQ(isNull, VARIANT_TRUE) << row.name;
        // Filled with an integer first, so the getter has to overwrite the type itself to give
        // VT_NULL.
        VARIANT value = I4Arg(77);
        ASSERT_EQ(q->get_Value(&value), S_OK);
        EXPECT_EQ(V_VT(&value), VT_NULL) << row.name;
    }
    // A reference to a date is read through as before.
    VARIANT variable = DateArg(Serial(2004, 1, 1, 8, 0));
    ASSERT_EQ(q->put_Value(RefArg(&variable)), S_OK);
    EXPECT_EQ(ValueSerial(), Serial(2004, 1, 1, 8, 0));
}

// A member that puts Value on itself must reach it through the interface, not the code behind it.
struct RecordingQuorvel : CQuorvel {
    using CQuorvel::CQuorvel;
    int valuePuts = 0;
    // Counts and then forwards, so the object behaves as usual. A call made through the virtual
    // function lands here, while one qualified as CQuorvel::put_Value would go past the counter.
    HRESULT STDMETHODCALLTYPE put_Value(VARIANT v) override {
        ++valuePuts;
        return CQuorvel::put_Value(v);
    }
};

TEST(ObjectParts, PuttingAPartToNullGoesThroughTheValueOfTheInterface) {
    // Declared before q and so destroyed after it: the host must still exist when q releases the
    // object.
    TestHost host;
    // The plain pointer is only for reading the counter and is valid as long as q holds the
    // object.
    auto* object = new RecordingQuorvel(host);
    const ComRef<IQuorvel> q(object);
    EXPECT_EQ(q->put_DateSerial(NullArg()), S_OK);
    EXPECT_EQ(q->put_TimeSerial(NullArg()), S_OK);
    EXPECT_EQ(q->put_TimeSerial(DateArg(0.5)), S_OK);
    // Two, not three: both NULL puts pass through put_Value, while the put of a real time stores
    // its result without it.
    EXPECT_EQ(object->valuePuts, 2);
}

TEST_F(ObjectTest, ValueAcceptsDatesNumbersAndDayCountsAndRejectsTheRest) {
    static const struct {
        const wchar_t* text;
        HRESULT hr;
        double value;
    } texts[] = {
        {L"2003-09-15", S_OK, 37879.0},      {L"37879", S_OK, 37879.0},  // a plain number in text: a count of days
        {L"3000000", QRV_E_INVALIDVALUE, 0},  // a count of days past 9999-12-31 stays an integer
        {L"no date", QRV_E_INVALIDVALUE, 0}, {L"", QRV_E_INVALIDVALUE, 0},
    };
    for (const auto& row : texts) {
        // 1000.5 equals none of the expected results, so the later comparison tells a stored value
        // from an untouched one. A rejected put must leave it in place.
        SetValue(1000.5);
        TextArg text(row.text);
        EXPECT_EQ(q->put_Value(text.v), row.hr) << row.text;
        EXPECT_EQ(ValueSerial(), row.hr == S_OK ? row.value : 1000.5) << row.text;
        EXPECT_STREQ(V_BSTR(&text.v), row.text) << "the caller's text is left alone";
    }
    // Numbers count days, and VARIANT_TRUE is -1, which makes a true Boolean 1899-12-29. 3000000
    // lies past the last day, 2958465. An omitted argument is refused here, although DateSerial
    // and TimeSerial take it as the current value.
    static const struct {
        VARIANT arg;
        HRESULT hr;
        double value;
    } others[] = {
        {I2Arg(2), S_OK, 2.0},     {I4Arg(-7), S_OK, -7.0},     {I4Arg(3000000), QRV_E_INVALIDVALUE, 0},
        {R8Arg(1.75), S_OK, 1.75}, {BoolArg(true), S_OK, -1.0}, {Omitted(), QRV_E_INVALIDVALUE, 0},
    };
    for (const auto& row : others) {
        SetValue(1000.5);
        EXPECT_EQ(q->put_Value(row.arg), row.hr) << V_VT(&row.arg);
        EXPECT_EQ(ValueSerial(), row.hr == S_OK ? row.value : 1000.5) << V_VT(&row.arg);
    }
}

TEST_F(ObjectTest, SettingsAcceptTheirRangeOnly) {
    // Both limits are inclusive. The row order must match the case numbers in put and get below,
    // since all three are indexed by the same number.
    static const struct {
        const char* name;
        int low, high;
    } ranges[] = {{"FirstMonth", 1, 12},
                  {"StartOfWeek", 1, 7},
                  {"WeekPattern", 0, 1},
                  {"Hour12Mode", 0, 1},
                  {"MidnightMode", 0, 1}};
    auto put = [this](int which, LONG v) -> HRESULT {
        switch (which) {
            case 0: return q->put_FirstMonth(static_cast<qrvMonthConst>(v));
            case 1: return q->put_StartOfWeek(static_cast<qrvWeekdayConst>(v));
            case 2: return q->put_WeekPattern(static_cast<qrvWeekPatternConst>(v));
            case 3: return q->put_Hour12Mode(static_cast<qrvHour12ModeConst>(v));
            default: return q->put_MidnightMode(static_cast<qrvMidnightModeConst>(v));
        }
    };
    auto get = [this](int which) -> LONG {
        // -99 lies outside every range, so a getter that reports success without writing is
        // noticed.
        LONG v = -99;
        HRESULT hr = E_FAIL;
        switch (which) {
            case 0: hr = q->get_FirstMonth(reinterpret_cast<qrvMonthConst*>(&v)); break;
            case 1: hr = q->get_StartOfWeek(reinterpret_cast<qrvWeekdayConst*>(&v)); break;
            case 2: hr = q->get_WeekPattern(reinterpret_cast<qrvWeekPatternConst*>(&v)); break;
            case 3: hr = q->get_Hour12Mode(reinterpret_cast<qrvHour12ModeConst*>(&v)); break;
            default: hr = q->get_MidnightMode(reinterpret_cast<qrvMidnightModeConst*>(&v)); break;
        }
        EXPECT_EQ(hr, S_OK);
        return v;
    };
    const double value = Serial(2003, 9, 15, 14, 30);
    SetValue(value);
    for (int which = 0; which < 5; ++which) {
        const auto& range = ranges[which];
        // The upper limit goes last on purpose: it is the value still stored when the rejected
        // numbers follow, and the loop below expects to read it back.
        for (LONG v : {LONG(range.low), LONG(range.high)}) {
            EXPECT_EQ(put(which, v), S_OK) << range.name << " " << v;
            EXPECT_EQ(get(which), v) << range.name;
        }
        // 0x10000 + low would store low if only 16 bits were compared.
        for (LONG v : {LONG(range.low - 1), LONG(range.high + 1), LONG(0x10000 + range.low), LONG(-65536)}) {
            // -65536 has only zeros in its low 16 bits, so a check on those bits alone would
            // accept it as 0 for the three settings that run from 0 to 1.
            EXPECT_EQ(put(which, v), QRV_E_INVALIDVALUE) << range.name << " " << v;
            EXPECT_EQ(get(which), range.high) << range.name << " unchanged after " << v;
        }
    }
    EXPECT_EQ(ValueSerial(), value) << "settings never touch the value";
}

// Each getter must test its pointer before writing through it and answer with E_POINTER instead of
// crashing the caller.
TEST_F(ObjectTest, NullResultPointersAreRefused) {
    EXPECT_EQ(q->get_Value(nullptr), E_POINTER);
    EXPECT_EQ(q->get_DateSerial(nullptr), E_POINTER);
    EXPECT_EQ(q->get_TimeSerial(nullptr), E_POINTER);
    EXPECT_EQ(q->get_ValueIsNull(nullptr), E_POINTER);
    EXPECT_EQ(q->get_FirstMonth(nullptr), E_POINTER);
    EXPECT_EQ(q->get_StartOfWeek(nullptr), E_POINTER);
    EXPECT_EQ(q->get_WeekPattern(nullptr), E_POINTER);
    EXPECT_EQ(q->get_Hour12Mode(nullptr), E_POINTER);
    EXPECT_EQ(q->get_MidnightMode(nullptr), E_POINTER);
}

}  // namespace
