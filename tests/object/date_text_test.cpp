// FormatDate and ParseDate of IQuorvel3, early-bound: what each takes as its arguments, the eras each uses
// under the three EraSystem settings (the platform's list written into the prefix's registry), and the
// worked examples end to end.
#include "com/owners.h"
#include "tests/object/allocation_refusals.h"
#include "tests/object/heap_requests.h"
#include "tests/object/object_fixture.h"
#include "tests/support/counted_dispatch.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A BSTR for a pattern or a text, which may hold a NUL.
struct Text {
    // SysAllocStringLen copies the given number of units, so a NUL inside the text does not end
    // it: three units of L"d\0d" give a BSTR of length 3.
    explicit Text(std::wstring_view text) : owner(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr owner;
    // Lends the string without giving it up, so the Text must outlive each VARIANT or call that
    // uses the pointer.
    BSTR Get() const { return owner.Get(); }
};

// The VARIANT borrows the BSTR that the Text owns. Do not pass it to VariantClear, which would
// free the string a second time, and keep the Text alive as long as the argument is in use.
VARIANT StringArg(const Text& text) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = text.Get();
    return v;
}

// Sets the type tag alone and leaves the payload unset, so it suits types that carry no payload,
// such as VT_EMPTY.
VARIANT Typed(VARTYPE type) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    return v;
}

// A text in quotes, with \uXXXX for what is not printable ASCII.
std::string Quoted(std::wstring_view text) {
    std::string quoted = "\"";
    for (const wchar_t c : text) {
        // The longest output is a backslash, u and four hex digits, six characters and the
        // terminator, which fits as a Windows wchar_t has 16 bits.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F ? "%c" : "\\u%04X", static_cast<unsigned>(c));
        quoted += escaped;
    }
    return quoted + '"';
}

// The cast matches %08lX and keeps a failure code as eight digits, so that E_POINTER reads
// 0x80004003 instead of a negative number.
std::string Code(HRESULT hr) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    return code;
}

// What a call answered: its HRESULT and its result as text, "<null>" for a null string.
struct Formatted {
    HRESULT hr;
    std::wstring text;
    // Compares both members, so a right text with a wrong HRESULT still fails a case.
    bool operator==(const Formatted&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it a mismatch would show as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Formatted& f) { return out << Code(f.hr) << ' ' << Quoted(f.text); }

struct Parsed {
    HRESULT hr;
    std::string date;  // DateText of the result
    bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Parsed& p) { return out << Code(p.hr) << ' ' << p.date; }

constexpr HRESULT Invalid = QRV_E_INVALIDVALUE;

// An object with a default value (DISPID_VALUE), or one whose default value fails, as the platform's
// conversion of an object reads it.
class DefaultValue final : public CountedDispatch {
public:
    // The variant owns this copy of the text until the destructor clears it.
    explicit DefaultValue(const wchar_t* text) : failure_(S_OK) {
        V_VT(&value_) = VT_BSTR;
        V_BSTR(&value_) = SysAllocString(text);
    }
    // The value is still made a valid empty VARIANT, because the destructor clears it whichever
    // constructor ran.
    explicit DefaultValue(HRESULT failure) : failure_(failure) { VariantInit(&value_); }
    ~DefaultValue() { VariantClear(&value_); }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        // Answers just a property read of the default value that has somewhere to put its result.
        // The configured failure is checked after this, so it is reported for that one request.
        if (id != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        if (FAILED(failure_)) return failure_;
        // VariantCopy first clears its destination, so the result must be initialised in case the
        // caller passed uninitialised memory. The copy gives the caller a string of its own, and
        // this object can be read again.
        VariantInit(result);
        return VariantCopy(result, &value_);
    }

private:
    VARIANT value_;
    HRESULT failure_;
};

class DateTextTest : public Object3Test {
protected:
    // Calls FormatDate and turns the answer into a comparable value. An empty string and a null
    // one stay distinct: the first becomes L"", the second "<null>".
    Formatted Format(VARIANT date, std::wstring_view pattern) {
        const Text given(pattern);
        BSTR result = reinterpret_cast<BSTR>(1);  // a sentinel that each answer must replace
        const HRESULT hr = q3->FormatDate(date, given.Get(), &result);
        // This test must come before the owner takes the pointer, since the owner would try to
        // free address 1.
        if (result == reinterpret_cast<BSTR>(1)) return {hr, L"<unset>"};
        const Bstr owner(result);
        // The length comes from the BSTR itself, so text after a NUL is kept for the comparison.
        return {hr, result ? std::wstring(result, SysStringLen(result)) : L"<null>"};
    }
    Formatted Format(double serial, std::wstring_view pattern) { return Format(DateArg(serial), pattern); }

    // Calls ParseDate and renders the result through DateText. A date and the lack of one are both
    // compared as text: "2026-12-25" or "NULL".
    Parsed Parse(VARIANT text, qrvParseModeConst mode = qrvParseLenient) {
        Variant result;
        V_VT(result.Get()) = VT_I4;  // a sentinel that each answer must replace
        const HRESULT hr = q3->ParseDate(text, mode, result.Get());
        // The expected texts name a day only, so a stray time of day is checked for here: 46381.5
        // would differ from its truncated value 46381.
        if (V_VT(result.Get()) == VT_DATE) {
            EXPECT_EQ(V_DATE(result.Get()), std::trunc(V_DATE(result.Get()))) << "midnight";
        }
        return {hr, DateText(*result.Get())};
    }
    // The local Text lives until the inner call has returned, which is as long as the borrowed
    // argument is needed.
    Parsed Parse(std::wstring_view text, qrvParseModeConst mode = qrvParseLenient) {
        const Text given(text);
        return Parse(StringArg(given), mode);
    }

    // A failed ASSERT inside a helper leaves the helper alone; the calling test goes on with the
    // setting it had.
    void SetEras(qrvEraSystemConst eras) { ASSERT_EQ(q3->put_EraSystem(eras), S_OK); }
};

// Success with nothing to write: the string is empty but not null.
const Formatted Empty{S_OK, L""};
// An argument that is turned down: the failure code together with a null string in place of the
// sentinel.
const Formatted Refused{Invalid, L"<null>"};
// A text that names no date is no error: the call succeeds and the result is Null. Wrong arguments
// give the failure code with the same Null.
const Parsed NoDate{S_OK, "NULL"};

TEST_F(DateTextTest, FormatDateTakesItsArguments) {
    const double christmas = Serial(2026, 12, 25, 13, 5, 9);
    // The value equals the explicit date of the first case, so the left-out date must produce the
    // same text as that case.
    SetValue(christmas);
    // A different day from the value, so a reference that was ignored in favour of the value would
    // show up.
    VARIANT byReference = DateArg(Serial(2019, 5, 1));
    const Text written(L"2019-05-01");
    const Text nonsense(L"no date");
    static const wchar_t Day[] = L"yyyy/mm/dd hh:nn:ss";
    const struct {
        const char* what;
        VARIANT date;
        const wchar_t* pattern;
        Formatted expected;
    } cases[] = {
        {"a date", DateArg(christmas), Day, {S_OK, L"2026/12/25 13:05:09"}},
        {"left out: the value", Omitted(), Day, {S_OK, L"2026/12/25 13:05:09"}},
        {"by reference", RefArg(&byReference), Day, {S_OK, L"2019/05/01 00:00:00"}},
        {"a text that converts", StringArg(written), Day, {S_OK, L"2019/05/01 00:00:00"}},
        {"a number of days", I4Arg(46381), Day, {S_OK, L"2026/12/25 00:00:00"}},
        {"Null", NullArg(), Day, Empty},
        {"an empty pattern", DateArg(christmas), L"", Empty},
        {"no era on the day", DateArg(Serial(1868, 9, 7)), L"ggg", Empty},
        {"a text that does not convert", StringArg(nonsense), Day, Refused},
        {"after 9999-12-31", DateArg(Serial(9999, 12, 31) + 1), Day, Refused},
        {"before 0100-01-01", DateArg(Serial(99, 12, 31)), Day, Refused},
        {"an invalid pattern", DateArg(christmas), L"d days", Refused},
        {"an invalid pattern, Null", NullArg(), L"d days", Refused},
        {"an invalid pattern, a bad date", StringArg(nonsense), L"\"open", Refused},
    };
    // The last cases fix the order of precedence: an invalid pattern is refused even when the date
    // is Null, which with a valid pattern would give an empty string. The number 46381 is the
    // serial of 2026-12-25 and has no fraction, hence the time 00:00:00.
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.date, c.pattern), c.expected) << c.what;
    }
    // A null string is an empty pattern; a NUL in the pattern is written as it stands.
    BSTR result = nullptr;
    ASSERT_EQ(q3->FormatDate(DateArg(christmas), nullptr, &result), S_OK);
    const Bstr owner(result);
    EXPECT_EQ(SysStringLen(result), 0u);
    // The expected literal is split after \0 because \025 would be read as one octal escape. The
    // five units are 2, 5, NUL, 2, 5.
    EXPECT_EQ(Format(christmas, std::wstring_view(L"d\0d", 3)), (Formatted{S_OK, std::wstring(L"25\0"
                                                                                              L"25",
                                                                                              5)}));
    // The temporary Text lives to the end of the full expression, so the pattern is valid
    // throughout the call.
    EXPECT_EQ(q3->FormatDate(DateArg(christmas), Text(L"d").Get(), nullptr), E_POINTER);
    // Formatting other dates must leave the control's value as it was set above.
    EXPECT_EQ(ValueSerial(), christmas);
}

// Some 2,000 units of text take 4 KB: a refused allocation gives E_OUTOFMEMORY and no string. Only the
// member's own requests are refused, and the length is checked after it, so that no string of that size
// waits in the platform's cache of freed strings.
TEST_F(DateTextTest, FormatDateReportsOutOfMemory) {
    AllocationSpy* const allocator = AllocationSpy::Instance();
    ASSERT_NE(allocator, nullptr);
    std::wstring repeated;
    // Each "dddd " becomes "Wednesday ", ten units, so 204 of them give 2040 units or 4080 bytes,
    // just over the limit of 4000 below. The pattern itself has 1020 units, 2040 bytes, and stays
    // under it.
    for (int i = 0; i < 204; ++i)
        repeated += L"dddd ";
    const Text pattern(repeated);
    const double wednesday = Serial(2019, 5, 1);
    BSTR result = reinterpret_cast<BSTR>(1);
    // The predicate answers true to refuse a request. The size limit lets smaller allocations
    // through, so the failure falls on the large result.
    allocator->Refuse([](int, SIZE_T size) { return size >= 4000; });
    const HRESULT hr = q3->FormatDate(DateArg(wednesday), pattern.Get(), &result);
    // Lifted before the checks, so that allocations made by the checks themselves are not refused.
    allocator->RefuseNothing();
    // Shows that the large request did reach the allocator, so the error can be put down to the
    // refusal.
    EXPECT_GE(allocator->Refusals(), 1);
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(result, nullptr);
    // Freed, should the member have answered a string.
    const Bstr written(result == reinterpret_cast<BSTR>(1) ? nullptr : result);
    // Confirms the size that the limit relies on: 204 times ten units. If this number changes, the
    // limit of 4000 bytes must still lie below the result's size.
    EXPECT_EQ(Format(wednesday, repeated).text.size(), 2040u);
}

// An invoice line's era date written and read back takes nothing from the heap, and from the task
// allocator only the string that FormatDate hands out.
TEST_F(DateTextTest, TextMembersAllocateOnlyTheResult) {
    // With no buffer the function returns the size needed, terminator included, and 0 if the
    // variable does not exist. So its presence is checked, not its value.
    ASSERT_NE(GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0), 0u)
        << "run with OANOCACHE=1, as ctest does: the platform's string cache answers requests itself";
    AllocationSpy* const allocator = AllocationSpy::Instance();
    ASSERT_NE(allocator, nullptr);
    SetEras(qrvCurrentEras);
    // The pattern, the text and the date are made before counting starts, so their own allocations
    // are not counted.
    const Text pattern(L"ggge年m月d日");
    const Text text(L"令和8年12月25日");
    const VARIANT christmas = DateArg(Serial(2026, 12, 25));
    constexpr int Calls = 50;
    int wrong = 0;
    int taskRequests = 0;
    // Used as a counter: it notes each request and refuses none.
    allocator->Refuse([&taskRequests](int, SIZE_T) {
        ++taskRequests;
        return false;
    });
    // No GoogleTest check stands between start and stop, as its messages could use the heap.
    // Mismatches are tallied in a plain integer and checked afterwards.
    StartCountingHeapRequests();
    for (int i = 0; i < Calls; ++i) {
        BSTR written = nullptr;
        VARIANT read;
        VariantInit(&read);
        // The order matters: a null string is caught before its length is read, and lengths are
        // compared before the units, so wmemcmp does not read past the shorter string.
        if (q3->FormatDate(christmas, pattern.Get(), &written) != S_OK || !written ||
            SysStringLen(written) != SysStringLen(text.Get()) ||
            std::wmemcmp(written, text.Get(), SysStringLen(written)) != 0)
            ++wrong;
        // SysFreeString accepts null, so a failed call needs no branch of its own.
        SysFreeString(written);
        // The type is tested before the date is read from the union. A VT_DATE owns no memory, so
        // the result needs no VariantClear.
        if (q3->ParseDate(StringArg(text), qrvParseLenient, &read) != S_OK || V_VT(&read) != VT_DATE ||
            V_DATE(&read) != V_DATE(&christmas))
            ++wrong;
    }
    const long heapRequests = StopCountingHeapRequests();
    allocator->RefuseNothing();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(heapRequests, 0);
    // One request for each FormatDate means that the 50 ParseDate calls added none.
    EXPECT_EQ(taskRequests, Calls);
}

// The value stands for a left-out date; outside 0100..9999 (6.0 stores such a date) it counts as NULL.
TEST_F(DateTextTest, FormatDateOfTheValue) {
    // The days just outside both ends and a number far beyond any date. The same two days passed
    // as an argument are refused in FormatDateTakesItsArguments; as the value they give an empty
    // string.
    for (const double outside : {Serial(99, 12, 31), Serial(9999, 12, 31) + 1, 1e300}) {
        SetValue(outside);
        EXPECT_EQ(Format(Omitted(), L"yyyy"), Empty) << outside;
        // The pattern is judged even though there is no date to write.
        EXPECT_EQ(Format(Omitted(), L"d days"), Refused) << outside;
    }
    SetNull();
    EXPECT_EQ(Format(Omitted(), L"yyyy"), Empty);
    EXPECT_EQ(Format(Omitted(), L"aaaaa"), Refused);
    // Both ends of the range belong to it, the upper one up to its last second.
    SetValue(Serial(100, 1, 1));
    EXPECT_EQ(Format(Omitted(), L"yyyy-mm-dd"), (Formatted{S_OK, L"0100-01-01"}));
    SetValue(Serial(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(Format(Omitted(), L"yyyy-mm-dd hh:nn:ss"), (Formatted{S_OK, L"9999-12-31 23:59:59"}));
}

TEST_F(DateTextTest, ParseDateTakesItsArguments) {
    SetNull();  // not read
    const Text typed(L"R8.12.25");
    BSTR typedString = typed.Get();
    VARIANT reference = StringArg(typed);
    VARIANT nullVariable = NullArg();
    VARIANT stringReference;
    // The argument holds the address of the local BSTR variable, which must therefore outlive the
    // calls.
    V_VT(&stringReference) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&stringReference) = &typedString;
    SafeArrayRef array(SafeArrayCreateVector(VT_VARIANT, 0, 1));
    VARIANT arrayArg;
    V_VT(&arrayArg) = VT_ARRAY | VT_VARIANT;
    // The array stays with its owner; the argument borrows it and must not be cleared.
    V_ARRAY(&arrayArg) = array.Get();
    const struct {
        const char* what;
        VARIANT text;
        qrvParseModeConst mode;
        Parsed expected;
    } cases[] = {
        {"a string", StringArg(typed), qrvParseLenient, {S_OK, "2026-12-25"}},
        {"strict", StringArg(typed), qrvParseStrict, {S_OK, "2026-12-25"}},
        {"a variable by reference", RefArg(&reference), qrvParseLenient, {S_OK, "2026-12-25"}},
        {"a string by reference", stringReference, qrvParseLenient, {S_OK, "2026-12-25"}},
        {"a number: its text", I4Arg(20261225), qrvParseLenient, {S_OK, "2026-12-25"}},
        {"an era code as a number", I4Arg(5081225), qrvParseStrict, {S_OK, "2026-12-25"}},
        {"a double: its text", R8Arg(20261225.0), qrvParseLenient, {S_OK, "2026-12-25"}},
        {"Null", NullArg(), qrvParseLenient, NoDate},
        {"Empty", Typed(VT_EMPTY), qrvParseLenient, NoDate},
        {"a variable holding Null", RefArg(&nullVariable), qrvParseStrict, NoDate},
        {"a number that names no date", I4Arg(2026), qrvParseLenient, NoDate},
        {"left out", Omitted(), qrvParseLenient, {Invalid, "NULL"}},
        {"an array", arrayArg, qrvParseLenient, {Invalid, "NULL"}},
        {"Mode 2", StringArg(typed), static_cast<qrvParseModeConst>(2), {Invalid, "NULL"}},
        {"Mode -1, Null", NullArg(), static_cast<qrvParseModeConst>(-1), {Invalid, "NULL"}},
    };
    // The number 5081225 reads as era code 5, year 08, month 12, day 25, so Reiwa 8. A bad mode is
    // refused even when the text is Null, while a number such as 2026 succeeds with Null.
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text, c.mode), c.expected) << c.what;
    }
    EXPECT_EQ(q3->ParseDate(StringArg(typed), qrvParseLenient, nullptr), E_POINTER);

    // An object converts by its default value, and without one does not convert.
    DefaultValue named(L"\u4EE4\u548C8\u5E7412\u670825\u65E5");
    DefaultValue valueless(DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Parse(named.Arg()), (Parsed{S_OK, "2026-12-25"}));
    EXPECT_EQ(Parse(valueless.Arg()), (Parsed{Invalid, "NULL"}));
    // A count of 1 after the calls shows that ParseDate kept no reference to either object.
    EXPECT_EQ(named.Refs(), 1u);
    EXPECT_EQ(valueless.Refs(), 1u);
    // 255 spaces and 8 units make 263. ParseDateExamples reads a text with a space at each end, so
    // it is the length that rules this one out.
    EXPECT_EQ(Parse(std::wstring(255, L' ') + L"R8.12.25"), NoDate);  // longer than 255 units
}

// The text members use the current eras also under qrvClassicEras (an invoice never says Heisei 38), and
// the platform's list under qrvSystemEras: a test era named in it is written and read, and takes the era
// code 6 after Reiwa; without a usable list the current eras serve.
TEST_F(DateTextTest, ErasOfEachSetting) {
    PlatformEraList list;
    PlatformEraList::Import(
        L"\"1868 01 01\"=\"\u660E\u6CBB_\u660E_Meiji_M\"\r\n"
        L"\"1912 07 30\"=\"\u5927\u6B63_\u5927_Taisho_T\"\r\n"
        L"\"1926 12 25\"=\"\u662D\u548C_\u662D_Showa_S\"\r\n"
        L"\"1989 01 08\"=\"\u5E73\u6210_\u5E73_Heisei_H\"\r\n"
        L"\"2019 05 01\"=\"\u4EE4\u548C_\u4EE4_Reiwa_R\"\r\n"
        L"\"2026 12 01\"=\"\u8A66\u9A13_\u8A66_Test_X\"\r\n\r\n");
    // Falls after the test era's first day, 2026-12-01, so this one date tells the platform's list
    // from the current eras: Test 1 or Reiwa 8.
    const double christmas = Serial(2026, 12, 25);
    // The list starts Meiji on 1868-01-01, the current eras on 1868-09-08. This day has an era
    // under the list alone.
    const double meijiBefore = Serial(1868, 9, 7);
    for (const qrvEraSystemConst eras : {qrvClassicEras, qrvCurrentEras}) {
        SetEras(eras);
        SCOPED_TRACE(eras);
        EXPECT_EQ(Format(christmas, L"gggg e, ggge\u5E74"), (Formatted{S_OK, L"Reiwa 8, \u4EE4\u548C8\u5E74"}));
        // The era year is the calendar year less 2018, so 2087 gives 69 and 2088 gives 70; the
        // count goes on across that year's end under both settings.
        EXPECT_EQ(Format(Serial(2087, 12, 31), L"ge"), (Formatted{S_OK, L"R69"}));
        EXPECT_EQ(Format(Serial(2088, 1, 1), L"ge"), (Formatted{S_OK, L"R70"}));
        EXPECT_EQ(Format(meijiBefore, L"ge"), Empty);
        EXPECT_EQ(Parse(L"X1.12.25"), NoDate);
        EXPECT_EQ(Parse(L"6011225"), NoDate);
        EXPECT_EQ(Parse(L"R8.12.25", qrvParseStrict), (Parsed{S_OK, "2026-12-25"}));
    }
    SetEras(qrvSystemEras);
    // Each pattern takes its own field of the list's entry: gggg the name Test, ggg the
    // two-character name and g the letter X.
    EXPECT_EQ(Format(christmas, L"gggg e, ggge\u5E74, g"), (Formatted{S_OK,
                                                                      L"Test 1, \u8A66\u9A13"
                                                                      L"1\u5E74, X"}));
    // The day before the test era begins still belongs to Reiwa.
    EXPECT_EQ(Format(Serial(2026, 11, 30), L"gggg e"), (Formatted{S_OK, L"Reiwa 8"}));
    EXPECT_EQ(Format(meijiBefore, L"gggg e"), (Formatted{S_OK, L"Meiji 1"}));
    EXPECT_EQ(Parse(L"X1.12.25"), (Parsed{S_OK, "2026-12-25"}));
    EXPECT_EQ(Parse(L"\u8A66\u9A13"
                    L"1\u5E7412\u670825\u65E5",
                    qrvParseStrict),
              (Parsed{S_OK, "2026-12-25"}));
    EXPECT_EQ(Parse(L"6011225"), (Parsed{S_OK, "2026-12-25"}));
    EXPECT_EQ(Parse(L"5081225"), (Parsed{S_OK, "2026-12-25"}));
    // Reiwa 8 after the test era began: lenient takes it, strict does not.
    EXPECT_EQ(Parse(L"R8.12.25"), (Parsed{S_OK, "2026-12-25"}));
    EXPECT_EQ(Parse(L"R8.12.25", qrvParseStrict), NoDate);

    // Read when the setting is put: without the list the current eras serve.
    PlatformEraList::Remove();
    // The setting already has this value. Putting it again must read the list anew, or the test
    // era would still be known.
    SetEras(qrvSystemEras);
    EXPECT_EQ(Format(christmas, L"gggg e"), (Formatted{S_OK, L"Reiwa 8"}));
    EXPECT_EQ(Format(meijiBefore, L"gggg e"), Empty);
    EXPECT_EQ(Parse(L"X1.12.25"), NoDate);
    EXPECT_EQ(Parse(L"6011225"), NoDate);
    // Strict takes Reiwa 8 again, because no later era cuts Reiwa short any more.
    EXPECT_EQ(Parse(L"R8.12.25", qrvParseStrict), (Parsed{S_OK, "2026-12-25"}));
}

// FirstMonth 4; the examples hold under qrvClassicEras, the default, as under qrvCurrentEras.
TEST_F(DateTextTest, FormatDateExamples) {
    const double christmas = Serial(2026, 12, 25);
    const struct {
        const wchar_t* pattern;
        double date;
        const wchar_t* expected;
    } cases[] = {
        {L"ggge年m月d日", christmas, L"令和8年12月25日"},
        {L"[Gannen]ggge年m月d日(aaa)", Serial(2019, 5, 1), L"令和元年5月1日(水)"},
        {L"[DBNum1]ggge年m月d日", christmas, L"令和八年十二月二十五日"},
        {L"gee.mm.dd", christmas, L"R08.12.25"},
        {L"[DBNum3]gee.mm.dd", christmas, L"R０８.１２.２５"},
        {L"yyyy/mm/dd hh:mm:ss AM/PM", Serial(2026, 12, 25, 13, 5, 9), L"2026/12/25 01:05:09 PM"},
        {L"午前/午後h時mm分", Serial(2026, 12, 25, 0, 30), L"午前0時30分"},
        {L"[Fiscal]ggge年度", Serial(2020, 1, 15), L"令和1年度"},
        {L"[Gannen][Fiscal]ggge年度", Serial(2019, 4, 1), L"令和元年度"},
        {L"[Fiscal]ggge年度", Serial(1989, 3, 31), L"昭和63年度"},
        {L"[Fiscal][Gannen]ggge年度", Serial(1990, 3, 31), L"平成元年度"},
        {L"[Fiscal]ggge年度", Serial(2027, 3, 31), L"令和8年度"},
        {L"[Fiscal]yyyy", Serial(100, 1, 1), L"0099"},
        {L"[DBNum1]yyyy年m月d日", christmas, L"二〇二六年十二月二十五日"},
        {L"gggg e", Serial(9999, 12, 31), L"Reiwa 7981"},
        {L"ggg", Serial(1868, 9, 7), L""},
        {L"yyyy年", christmas, L"2026年"},
        {L"d \"days\"", christmas, L"25 days"},
        {L"yyyy/mm/dd hh:nn:ss", Serial(2026, 12, 25, 23, 59, 59.6), L"2026/12/26 00:00:00"},
    };
    // Fiscal years start in April: 2020-01-15 belongs to 2019, so Reiwa 1, and 1989-03-31 to 1988,
    // so Showa 63. 2019-04-01 is written as Reiwa although that era began a month later.
    // 0100-01-01 gives 0099, a year below the range of dates. 59.6 seconds round up to 60 and
    // carry through to the next day.
    for (const qrvEraSystemConst eras : {qrvClassicEras, qrvCurrentEras}) {
        SetEras(eras);
        for (const auto& c : cases) {
            EXPECT_EQ(Format(c.date, c.pattern), (Formatted{S_OK, c.expected})) << eras << " " << Quoted(c.pattern);
        }
        // Letters outside quotes make the pattern invalid, whereas the same word in quotes is
        // accepted in the cases above.
        EXPECT_EQ(Format(christmas, L"d days"), Refused);
    }
}

TEST_F(DateTextTest, ParseDateExamples) {
    const struct {
        const wchar_t* text;
        const char* lenient;
        const char* strict;
    } cases[] = {
        {L"R8.12.25", "2026-12-25", "2026-12-25"},
        {L"令和8年12月25日", "2026-12-25", "2026-12-25"},
        {L"Ｒ８．１２．２５", "2026-12-25", "2026-12-25"},
        {L"令和八年十二月二十五日", "2026-12-25", "2026-12-25"},
        {L"2026/12/25", "2026-12-25", "2026-12-25"},
        {L"20261225", "2026-12-25", "2026-12-25"},
        {L"5081225", "2026-12-25", "2026-12-25"},
        {L"4310430", "2019-04-30", "2019-04-30"},
        {L"令和8年12月25日(金)", "2026-12-25", "2026-12-25"},
        {L" reiwa 8-12-25 ", "2026-12-25", "2026-12-25"},
        {L"㋿8年12月25日", "2026-12-25", "2026-12-25"},
        {L"2026ー12ー25", "2026-12-25", "2026-12-25"},
        {L"令和元年5月1日", "2019-05-01", "2019-05-01"},
        {L"H31.4.30", "2019-04-30", "2019-04-30"},
        {L"H31.5.1", "2019-05-01", "NULL"},
        {L"平成31年5月1日", "2019-05-01", "NULL"},
        {L"H32.1.1", "2020-01-01", "NULL"},
        {L"S64.1.8", "1989-01-08", "NULL"},
        {L"H40.12.31", "2028-12-31", "NULL"},
        {L"H41.1.1", "NULL", "NULL"},
        {L"S550.1.1", "NULL", "NULL"},
        {L"令和8年12月25日(木)", "NULL", "NULL"},
        {L"R1.4.30", "NULL", "NULL"},
        {L"26/12/25", "NULL", "NULL"},
        {L"2026/12/25 10:00", "NULL", "NULL"},
        {L"R8.12/25", "NULL", "NULL"},
        {L"R081225", "NULL", "NULL"},
        {L"S.55.10.10", "NULL", "NULL"},
        {L"2026/02/30", "NULL", "NULL"},
        {L"", "NULL", "NULL"},
    };
    // Lenient counts an era's years on past its end: H31.5.1 is 1988 + 31 = 2019, though Heisei
    // ended the day before, and strict refuses it. That has a limit, as H40.12.31 is read and
    // H41.1.1 is not. Neither mode takes a day before its era began (R1.4.30), a weekday that does
    // not match (2026-12-25 is a Friday) or mixed separators (R8.12/25).
    for (const qrvEraSystemConst eras : {qrvClassicEras, qrvCurrentEras}) {
        SetEras(eras);
        for (const auto& c : cases) {
            const std::wstring text(c.text);
            EXPECT_EQ(Parse(text), (Parsed{S_OK, c.lenient})) << eras << " lenient " << Quoted(text);
            EXPECT_EQ(Parse(text, qrvParseStrict), (Parsed{S_OK, c.strict})) << eras << " strict " << Quoted(text);
        }
    }
}

// What FormatDate writes with the round-trip patterns ParseDate reads back, in both modes, for days across
// the whole range and each day around the eras' first days.
TEST_F(DateTextTest, FormatDateAndParseDateRoundTrip) {
    static const wchar_t* const EraPatterns[] = {L"ggge年m月d日", L"[Gannen]ggge年m月d日", L"[DBNum1]ggge年m月d日",
                                                 L"gee.mm.dd"};
    static const wchar_t* const YearPatterns[] = {L"yyyy/mm/dd", L"[DBNum3]yyyy年m月d日"};
    std::vector<double> days;
    // Steps of 997 days give 3627 days over the range and stop 777 days short of its end, which is
    // why the last day is added separately below.
    for (double day = Serial(100, 1, 1); day <= Serial(9999, 12, 31); day += 997)
        days.push_back(day);
    for (const double first :
         {Serial(1868, 9, 8), Serial(1912, 7, 30), Serial(1926, 12, 25), Serial(1989, 1, 8), Serial(2019, 5, 1)}) {
        // Seven days around each of the five first days, so both sides of every change of era are
        // covered.
        for (int offset = -3; offset <= 3; ++offset)
            days.push_back(first + offset);
    }
    days.push_back(Serial(9999, 12, 31));
    const double firstEra = Serial(1868, 9, 8);
    for (const qrvEraSystemConst eras : {qrvClassicEras, qrvCurrentEras}) {
        SetEras(eras);
        for (const double day : days) {
            // The expected text goes through DateText, as the result in Parse does, so both sides
            // are rendered alike.
            Variant expected;
            V_VT(expected.Get()) = VT_DATE;
            V_DATE(expected.Get()) = day;
            const std::string date = DateText(*expected.Get());
            for (const wchar_t* pattern : EraPatterns) {
                const Formatted written = Format(day, pattern);
                ASSERT_EQ(written.hr, S_OK) << date;
                // Before the first era there is nothing to write and so nothing to read back. This
                // also covers the three days before 1868-09-08 added above.
                if (day < firstEra) {
                    EXPECT_EQ(written, Empty) << date << " " << Quoted(pattern);
                    continue;
                }
                // Strict must succeed as well, since FormatDate writes the era in force on the day
                // itself.
                for (const qrvParseModeConst mode : {qrvParseLenient, qrvParseStrict}) {
                    EXPECT_EQ(Parse(written.text, mode), (Parsed{S_OK, date})) << eras << " " << written;
                }
            }
            // Patterns with the calendar year need no era, so these run for the days before
            // 1868-09-08 too.
            for (const wchar_t* pattern : YearPatterns) {
                const Formatted written = Format(day, pattern);
                for (const qrvParseModeConst mode : {qrvParseLenient, qrvParseStrict}) {
                    EXPECT_EQ(Parse(written.text, mode), (Parsed{S_OK, date})) << eras << " " << written;
                }
            }
        }
    }
}

}  // namespace
