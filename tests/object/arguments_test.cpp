// Argument handling shared by every method: omitted, NULL and unconvertible dates, out-of-range
// numbers, null result pointers, and the VARIANT types real clients send.
#include "tests/object/object_fixture.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Calls a method with `dates` as its date arguments (in parameter order) and a valid or an
// out-of-range numeric argument; `out` receives the results as text, written or not.
using MethodCall = std::function<HRESULT(IQuorvel*, const VARIANT* dates, bool badNumber, std::string& out)>;

// One row describes a method so that the tests can run all of them through the same loops. Results
// are compared as text because the methods return shorts, longs, booleans and variants.
struct MethodCase {
    const char* name;
    // The number of entries the call reads from its dates array; a test must supply at least that
    // many.
    int dateCount;
    bool hasNumber;  // a numeric argument with a range to check
    // The text of the result when the method has no answer, whether the call failed or a date was
    // NULL.
    const char* preset;
    MethodCall call;
};

std::string Number(LONG value) { return std::to_string(value); }

// A VARIANT result preset to NULL has only its type written: the 77 it held before stays.
std::string Result(const VARIANT& r) {
    // The results are seeded with I4Arg(77), so both the type and the data are known before the
    // call. A changed value under VT_NULL means that more than the type was written.
    return V_VT(&r) == VT_NULL && V_I4(&r) != 77 ? "NULL with its data overwritten" : DateText(r);
}

// In each call the result starts at 77, which is not the preset of any method. If a method returns
// without touching its result, the text shows 77 and the comparison with the preset fails.
const std::vector<MethodCase>& Methods() {
    static const std::vector<MethodCase> methods = {
        {"DayInfo", 1, true, "-1",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             short r = 77;
             // The bad value lies just past the accepted 0 and 1. Other rows use -1 instead, so
             // both ends of the check are tried across the methods.
             HRESULT hr = q->DayInfo(d[0], static_cast<qrvYearTypeConst>(bad ? 2 : 0), qrvInfoYear, &r);
             out = Number(r);
             return hr;
         }},
        {"WeekInfo", 1, true, "-1",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             short r = 77;
             HRESULT hr = q->WeekInfo(d[0], qrvNormalYear, static_cast<qrvTypeInfoConst>(bad ? 4 : 0), &r);
             out = Number(r);
             return hr;
         }},
        {"TotalDays", 1, true, "-1",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             short r = 77;
             // Period 7 is the last one accepted, so 8 tests the upper limit right beside a valid
             // call.
             HRESULT hr = q->TotalDays(d[0], qrvNormalYear, static_cast<qrvPeriodsConst>(bad ? 8 : 7), &r);
             out = Number(r);
             return hr;
         }},
        {"TotalWeeks", 1, true, "-1",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             short r = 77;
             HRESULT hr = q->TotalWeeks(d[0], static_cast<qrvYearTypeConst>(bad ? -1 : 1), qrvYear, VARIANT_FALSE, &r);
             out = Number(r);
             return hr;
         }},
        {"StartDate", 1, true, "NULL",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             VARIANT r = I4Arg(77);
             HRESULT hr = q->StartDate(d[0], qrvNormalYear, static_cast<qrvPeriodsConst>(bad ? -1 : 0), &r);
             out = Result(r);
             return hr;
         }},
        {"EndDate", 1, true, "NULL",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             VARIANT r = I4Arg(77);
             HRESULT hr = q->EndDate(d[0], static_cast<qrvYearTypeConst>(bad ? 2 : 0), qrvMonth, &r);
             out = Result(r);
             return hr;
         }},
        {"PickDate", 1, true, "NULL",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             VARIANT r = I4Arg(77);
             HRESULT hr = q->PickDate(d[0], 3, qrvFiscalYear, static_cast<qrvPeriodsConst>(bad ? 8 : 3), &r);
             out = Result(r);
             return hr;
         }},
        {"Compare", 2, false, "-1",
         [](IQuorvel* q, const VARIANT* d, bool, std::string& out) {
             LONG r = 77;
             // The result is received as a LONG so that Number can print the preset -1 like any
             // other value.
             HRESULT hr = q->Compare(d[0], d[1], reinterpret_cast<qrvCompareConst*>(&r));
             out = Number(r);
             return hr;
         }},
        {"Match", 2, false, "-1",
         [](IQuorvel* q, const VARIANT* d, bool, std::string& out) {
             LONG r = 77;
             HRESULT hr = q->Match(d[0], d[1], reinterpret_cast<qrvDateMatchConst*>(&r));
             out = Number(r);
             return hr;
         }},
        {"InRange", 3, false, "0",
         [](IQuorvel* q, const VARIANT* d, bool, std::string& out) {
             // 77 is neither VARIANT_TRUE nor VARIANT_FALSE. A true answer prints as "-1" and so
             // differs from the preset "0".
             VARIANT_BOOL r = 77;
             HRESULT hr = q->InRange(d[0], d[1], d[2], &r);
             out = Number(r);
             return hr;
         }},
        {"NextWeekday", 1, true, "NULL",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             VARIANT r = I4Arg(77);
             HRESULT hr = q->NextWeekday(d[0], static_cast<qrvWeekdayConst>(bad ? 8 : 3), &r);
             out = Result(r);
             return hr;
         }},
        {"PrevWeekday", 1, true, "NULL",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             VARIANT r = I4Arg(77);
             // Weekdays run from 1 to 7: this row tests 0, below the range, and NextWeekday tests
             // 8, above it.
             HRESULT hr = q->PrevWeekday(d[0], static_cast<qrvWeekdayConst>(bad ? 0 : 3), &r);
             out = Result(r);
             return hr;
         }},
        {"SinceMidnight", 1, true, "-1",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             LONG r = 77;
             HRESULT hr = q->SinceMidnight(d[0], static_cast<qrvSinceMidnightConst>(bad ? -1 : 0), &r);
             out = Number(r);
             return hr;
         }},
        {"EnumWeekdays", 2, true, "NULL -1",
         [](IQuorvel* q, const VARIANT* d, bool bad, std::string& out) {
             Variant array;
             *array.Get() = I4Arg(77);
             LONG count = 77;
             // With the standard dates, the first (37756.5) lies after the second (37700.25), so
             // this range runs backwards. It must still give something other than the preset.
             HRESULT hr = q->EnumWeekdays(d[0], d[1], array.Get(), static_cast<qrvWeekdayConst>(bad ? 8 : 6),
                                          qrvAllWeeks, &count);
             // Both results go into one text. For an array only the count is compared, not the
             // elements.
             out = (V_VT(array.Get()) != VT_NULL ? "array "
                    : V_I4(array.Get()) == 77    ? "NULL "
                                                 : "overwritten ") +
                   Number(count);
             return hr;
         }},
    };
    return methods;
}

// Valid dates for the arguments that a case does not vary: a range around the test value.
const double Dates[] = {37756.5, 37700.25, 37800.75};

// For each date position, a call with an explicit date sets the expected answer, and the special
// arguments are then tried in the same place. The other positions keep valid dates, so a
// difference can come only from the argument under test.
TEST_F(ObjectTest, EveryMethodHandlesOmittedNullAndBadDatesAlike) {
    for (const MethodCase& method : Methods()) {
        for (int position = 0; position < method.dateCount; ++position) {
            SCOPED_TRACE(::testing::Message() << method.name << " date argument " << position);
            // Builds the full argument list with one position replaced. The vector is a temporary
            // that lives until the end of the calling statement, so its data() may be used inside
            // the call but not kept. The VARIANTs are copied shallowly, and a string in them stays
            // owned by its TextArg.
            auto with = [&](const VARIANT& special) {
                std::vector<VARIANT> dates;
                for (int i = 0; i < method.dateCount; ++i) {
                    dates.push_back(i == position ? special : DateArg(Dates[i]));
                }
                return dates;
            };
            std::string explicitResult, omittedResult, out;
            // The object gets the same date that the explicit call passes, which is why an omitted
            // argument must lead to the same answer.
            SetValue(Dates[position]);
            ASSERT_EQ(method.call(q, with(DateArg(Dates[position])).data(), false, explicitResult), S_OK);
            ASSERT_EQ(method.call(q, with(Omitted()).data(), false, omittedResult), S_OK);
            EXPECT_EQ(omittedResult, explicitResult) << "an omitted date is the object's value";
            // Without this check, a method that answered its preset every time would pass the
            // comparisons with omitted dates.
            EXPECT_NE(explicitResult, method.preset) << "the valid call must produce an answer";
            // Scripts pass variables by reference: what the reference holds counts.
            VARIANT omittedVariable = Omitted();
            ASSERT_EQ(method.call(q, with(RefArg(&omittedVariable)).data(), false, out), S_OK);
            EXPECT_EQ(out, explicitResult) << "a reference to an omitted argument";

            // NULL is no error: the call succeeds and the result says that there is no answer.
            EXPECT_EQ(method.call(q, with(NullArg()).data(), false, out), S_OK);
            EXPECT_EQ(out, method.preset) << "NULL date";
            VARIANT nullVariable = NullArg();
            EXPECT_EQ(method.call(q, with(RefArg(&nullVariable)).data(), false, out), S_OK);
            EXPECT_EQ(out, method.preset) << "a reference to NULL";
            TextArg garbage(L"not a date");
            EXPECT_EQ(method.call(q, with(garbage.v).data(), false, out), QRV_E_INVALIDVALUE);
            EXPECT_EQ(out, method.preset) << "unconvertible date";
            // The range of the number must be checked before a NULL date ends the call early, or
            // the bad number would pass with S_OK.
            if (method.hasNumber) {
                EXPECT_EQ(method.call(q, with(NullArg()).data(), true, out), QRV_E_INVALIDVALUE);
                EXPECT_EQ(out, method.preset) << "an invalid number wins over a NULL date";
            }
            // This comes last because it takes away the value that the earlier calls rely on. The
            // next position sets it again.
            SetNull();
            EXPECT_EQ(method.call(q, with(Omitted()).data(), false, out), S_OK);
            EXPECT_EQ(out, method.preset) << "omitted on a NULL object";
        }
        if (method.dateCount > 1) {
            // A bad date wins over a NULL one wherever either stands.
            TextArg garbage(L"not a date");
            std::vector<VARIANT> nullFirst(method.dateCount, DateArg(Dates[0]));
            // NULL stands first and the bad text last, so a method that stopped at the first NULL
            // would return S_OK and miss the error. With three dates, the middle one stays valid.
            nullFirst.front() = NullArg();
            nullFirst.back() = garbage.v;
            std::string out;
            EXPECT_EQ(method.call(q, nullFirst.data(), false, out), QRV_E_INVALIDVALUE) << method.name;
            EXPECT_EQ(out, method.preset) << method.name;
        }
    }
}

TEST_F(ObjectTest, NullResultPointersOfMethods) {
    const VARIANT date = DateArg(37756);
    VARIANT array;
    VariantInit(&array);
    // The 5 makes the preset visible: the count must become -1 even though the call fails because
    // of the missing array pointer. Likewise, the array must turn from empty to NULL when the
    // count pointer is missing.
    LONG count = 5;
    EXPECT_EQ(q->WeekInfo(date, qrvNormalYear, qrvInfoYear, nullptr), E_POINTER);
    EXPECT_EQ(q->TotalWeeks(date, qrvNormalYear, qrvYear, VARIANT_FALSE, nullptr), E_POINTER);
    EXPECT_EQ(q->StartDate(date, qrvNormalYear, qrvYear, nullptr), E_POINTER);
    EXPECT_EQ(q->EndDate(date, qrvNormalYear, qrvYear, nullptr), E_POINTER);
    EXPECT_EQ(q->PickDate(date, 1, qrvNormalYear, qrvYear, nullptr), E_POINTER);
    EXPECT_EQ(q->Compare(date, date, nullptr), E_POINTER);
    EXPECT_EQ(q->Match(date, date, nullptr), E_POINTER);
    EXPECT_EQ(q->InRange(date, date, date, nullptr), E_POINTER);
    EXPECT_EQ(q->NextWeekday(date, qrvSunday, nullptr), E_POINTER);
    EXPECT_EQ(q->PrevWeekday(date, qrvSunday, nullptr), E_POINTER);
    EXPECT_EQ(q->SinceMidnight(date, qrvSecond, nullptr), E_POINTER);
    EXPECT_EQ(q->EnumWeekdays(date, date, nullptr, qrvSunday, qrvAllWeeks, &count), E_POINTER);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(q->EnumWeekdays(date, date, &array, qrvSunday, qrvAllWeeks, nullptr), E_POINTER);
    EXPECT_EQ(V_VT(&array), VT_NULL);
    // These getters share one signature and can stand in one list of member pointers. The ones
    // after the loop take other parameter types and are called singly.
    for (auto get : {&IQuorvel::get_Day, &IQuorvel::get_Century, &IQuorvel::get_Hour, &IQuorvel::get_Hour24,
                     &IQuorvel::get_Minute, &IQuorvel::get_Second, &IQuorvel::get_Year, &IQuorvel::get_EraYear,
                     &IQuorvel::get_FiscalYear, &IQuorvel::get_FiscalEraYear}) {
        EXPECT_EQ((q->*get)(nullptr), E_POINTER);
    }
    EXPECT_EQ(q->get_MonthTable(0, nullptr), E_POINTER);
    EXPECT_EQ(q->get_JulianDate(nullptr), E_POINTER);
    EXPECT_EQ(q->get_IsLeapYear(nullptr), E_POINTER);
    EXPECT_EQ(q->get_Weekday(nullptr), E_POINTER);
    EXPECT_EQ(q->get_FiscalQuarter(nullptr), E_POINTER);
}

// What DayInfo (day of the calendar year) makes of arguments of many types.
TEST_F(ObjectTest, ArgumentsOfTheTypesClientsSend) {
    // A date written the way this prefix's locale writes it.
    SYSTEMTIME may15 = {2003, 5, 4, 15, 0, 0, 0, 0};
    wchar_t localText[64] = {};
    // The text is made in the current locale's short format, so the test holds under any locale
    // that can read back its own dates.
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &may15, nullptr, localText, 64), 0);
    TextArg local(localText);
    TextArg withTime(L"2003-05-15 13:45:00");
    TextArg number(L"37756");  // a plain number in text is no date for a method, unlike for Value
    TextArg empty(L"");
    // The two references below point at local variables, which have to live until the calls are
    // done. The value is checked at the end to show that reading through a reference leaves it
    // alone.
    double referenced = 37756.5;
    VARIANT dateRef;
    VariantInit(&dateRef);
    V_VT(&dateRef) = VT_BYREF | VT_DATE;
    V_DATEREF(&dateRef) = &referenced;
    VARIANT inner = DateArg(37756.5);
    const VARIANT variantRef = RefArg(&inner);
    VARIANT nullDispatch;
    VariantInit(&nullDispatch);
    V_VT(&nullDispatch) = VT_DISPATCH;
    // A null object has no value to offer, so this must fail as a date rather than count as zero
    // or as omitted.
    V_DISPATCH(&nullDispatch) = nullptr;
    // VariantInit leaves VT_EMPTY, which converts to 0, the date 1899-12-30. It is not treated as
    // an omitted argument.
    VARIANT empty0;
    VariantInit(&empty0);
    VARIANT byte;
    VariantInit(&byte);
    V_VT(&byte) = VT_UI1;
    // Serial 2 is 1900-01-01, so 200 is day 199 of that year.
    V_UI1(&byte) = 200;
    VARIANT currency;
    VariantInit(&currency);
    V_VT(&currency) = VT_CY;
    // Currency is an integer in units of 1/10000, so 377565000 stands for 37756.5.
    V_CY(&currency).int64 = 377565000LL;  // 37756.5

    static const char* const names[] = {"local text",
                                        "ISO text with time",
                                        "number text",
                                        "empty text",
                                        "VT_I2",
                                        "VT_I4",
                                        "VT_R8",
                                        "VT_BOOL",
                                        "VT_EMPTY",
                                        "VT_BYREF|VT_DATE",
                                        "VT_BYREF|VT_VARIANT",
                                        "VT_DISPATCH null",
                                        "VT_UI1",
                                        "VT_CY",
                                        "VT_I4 beyond 9999",
                                        "VT_R8 1e300"};
    // Names, arguments and expected results share one index, so a new case needs an entry at the
    // same place in all three.
    const VARIANT args[] = {
        local.v, withTime.v, number.v,   empty.v,      I2Arg(366), I4Arg(37756), R8Arg(37756.99),   BoolArg(true),
        empty0,  dateRef,    variantRef, nullDispatch, byte,       currency,     I4Arg(2000000000), R8Arg(1e300)};
    // 37756 is 2003-05-15, and 31 + 28 + 31 + 30 + 15 = 135. Serial 366 is 1900-12-31, day 365.
    // True converts to -1, which is 1899-12-29, day 363. The value 37756.99 stays on day 135
    // because the time is cut off, not rounded up to the next day.
    static const struct {
        HRESULT hr;
        short dayOfYear;
    } expected[] = {{S_OK, 135},
                    {S_OK, 135},
                    {QRV_E_INVALIDVALUE, -1},
                    {QRV_E_INVALIDVALUE, -1},
                    {S_OK, 365},
                    {S_OK, 135},
                    {S_OK, 135},
                    {S_OK, 363},
                    {S_OK, 364},
                    {S_OK, 135},
                    {S_OK, 135},
                    {QRV_E_INVALIDVALUE, -1},
                    {S_OK, 199},
                    {S_OK, 135},
                    {QRV_E_INVALIDVALUE, -1},
                    {QRV_E_INVALIDVALUE, -1}};
    static_assert(std::size(names) == std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        short day = 77;
        EXPECT_EQ(q->DayInfo(args[i], qrvNormalYear, qrvInfoYear, &day), expected[i].hr) << names[i];
        EXPECT_EQ(day, expected[i].dayOfYear) << names[i];
    }
    EXPECT_STREQ(V_BSTR(&local.v), localText) << "the caller's string is not freed or changed";
    EXPECT_EQ(referenced, 37756.5);
}

// The platform's decimal, currency and 64-bit conversions check no range, and NaN converts to NaN: such a
// value is no date for any date input, which leaves the state as it was. The same types in range are dates.
TEST_F(ObjectTest, ConvertedValuesOutsideTheValidRangeAreRefusedEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Valid serials have a whole part from -657434 to 2958465. The rows hold the nearest whole
    // numbers outside, such as 2958466, beside extremes that show whether a conversion wraps
    // around into the range.
    const struct {
        const char* name;
        VARIANT arg;
    } refused[] = {
        {"decimal 1e20", DecimalArg(1e20)},
        {"decimal -1e20", DecimalArg(-1e20)},
        {"decimal 2958466 (10000-01-01)", DecimalArg(2958466.0)},
        {"decimal -657435 (0099-12-31)", DecimalArg(-657435.0)},
        {"largest currency", CurrencyArg(std::numeric_limits<LONGLONG>::max())},
        {"smallest currency", CurrencyArg(std::numeric_limits<LONGLONG>::min())},
        {"currency 2958466", CurrencyArg(29584660000LL)},
        {"largest VT_I8", I8Arg(std::numeric_limits<LONGLONG>::max())},
        {"VT_I8 -657435", I8Arg(-657435)},
        {"largest VT_UI8", UI8Arg(std::numeric_limits<ULONGLONG>::max())},
        {"VT_UI8 2958466", UI8Arg(2958466)},
        {"NaN", R8Arg(nan)},
        {"+Inf", R8Arg(infinity)},
        {"-Inf", R8Arg(-infinity)},
        {"VT_R4 NaN",
         [] {
             // R8Arg serves only to get an initialized VARIANT; its type and value are then
             // replaced by the float ones.
             VARIANT v = R8Arg(0);
             V_VT(&v) = VT_R4;
             V_R4(&v) = std::numeric_limits<float>::quiet_NaN();
             return v;
         }()},
    };
    // Value accepts a plain number as text, so a number that is out of range must be refused in
    // this form too.
    const wchar_t* const refusedTexts[] = {L"1e20", L"-1e20", L"99999999999999999999", L"NaN", L"Infinity"};
    // The two values at the limits have a time of noon. In -657434.5 the fraction counts by its
    // magnitude, so it is still the first valid day and not the day before.
    const struct {
        const char* name;
        VARIANT arg;
        double serial;
    } accepted[] = {
        {"decimal", DecimalArg(37756.5), 37756.5},
        {"decimal at 9999-12-31 noon", DecimalArg(2958465.5), 2958465.5},
        {"decimal at 0100-01-01 noon", DecimalArg(-657434.5), -657434.5},
        {"currency", CurrencyArg(377565000LL), 37756.5},
        {"VT_I8", I8Arg(37756), 37756.0},
        {"VT_UI8", UI8Arg(2958465), 2958465.0},
    };

    // The value has both a date and a time, so a refused setter that had already changed one half
    // would be noticed.
    const double before = Serial(2023, 3, 15, 10, 30);
    // Tries one argument on the three setters and then at each date position of each method. A
    // setter must leave the value alone, and a method must return its preset.
    auto expectRefusedEverywhere = [&](const VARIANT& arg, const std::string& name) {
        SCOPED_TRACE(name);
        for (auto put : {&IQuorvel::put_Value, &IQuorvel::put_DateSerial, &IQuorvel::put_TimeSerial}) {
            // Set anew for each setter, so that a change made by one cannot disturb the check of
            // the next.
            SetValue(before);
            EXPECT_EQ((q->*put)(arg), QRV_E_INVALIDVALUE);
            EXPECT_EQ(ValueSerial(), before) << "the value stays";
        }
        SetValue(before);
        for (const MethodCase& method : Methods()) {
            for (int position = 0; position < method.dateCount; ++position) {
                std::vector<VARIANT> dates;
                for (int i = 0; i < method.dateCount; ++i) {
                    dates.push_back(i == position ? arg : DateArg(Dates[i]));
                }
                std::string out;
                EXPECT_EQ(method.call(q, dates.data(), false, out), QRV_E_INVALIDVALUE)
                    << method.name << " date argument " << position;
                EXPECT_EQ(out, method.preset) << method.name << " date argument " << position;
            }
        }
    };
    for (const auto& row : refused) {
        expectRefusedEverywhere(row.arg, row.name);
    }
    for (const wchar_t* text : refusedTexts) {
        TextArg arg(text);
        // The name is narrowed character by character, which is enough because these texts are
        // plain ASCII.
        expectRefusedEverywhere(arg.v, "text " + std::string(text, text + wcslen(text)));
    }

    for (const auto& row : accepted) {
        SCOPED_TRACE(row.name);
        // Starts from a different date, so that reading back row.serial shows that put_Value
        // really stored it.
        SetValue(before);
        EXPECT_EQ(q->put_Value(row.arg), S_OK);
        EXPECT_EQ(ValueSerial(), row.serial);
        for (const MethodCase& method : Methods()) {
            // Both calls use the same serial in each position, and only the type of the first
            // argument changes. Comparing the two answers thus tests the conversion alone, even at
            // the ends of the range where an answer may be the preset.
            std::vector<VARIANT> dates(method.dateCount, DateArg(row.serial));
            std::string expected, out;
            ASSERT_EQ(method.call(q, dates.data(), false, expected), S_OK) << method.name;
            dates[0] = row.arg;
            EXPECT_EQ(method.call(q, dates.data(), false, out), S_OK) << method.name;
            EXPECT_EQ(out, expected) << method.name;
        }
    }

    // A date that arrives as a date is taken as it is, in range or not, also through a reference.
    SetValue(before);
    // Only the fraction is used: 0.5 is 12:00, which replaces 10:30 while 15 March stays. The day
    // part 3000000 lies past 9999 and does not matter here.
    EXPECT_EQ(q->put_TimeSerial(DateArg(3e6 + 0.5)), S_OK);
    EXPECT_EQ(ValueSerial(), Serial(2023, 3, 15, 12, 0));
    VARIANT farOff = DateArg(1e7);
    EXPECT_EQ(q->put_Value(RefArg(&farOff)), S_OK);
    EXPECT_EQ(ValueSerial(), 1e7);
    // The same NaN was refused above as VT_R8. As VT_DATE it needs no conversion and is stored.
    EXPECT_EQ(q->put_Value(DateArg(nan)), S_OK);
    // Starts as true, so the false below must have been written by the call. It also shows that a
    // stored NaN does not count as NULL.
    VARIANT_BOOL isNull = VARIANT_TRUE;
    EXPECT_EQ(q->get_ValueIsNull(&isNull), S_OK);
    EXPECT_EQ(isNull, VARIANT_FALSE);
}

}  // namespace
