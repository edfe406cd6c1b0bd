// ExtraHolidays and ExtraWorkdays put with the shapes and types clients pass: each is taken as a list or
// refused with 380 and the old list kept, and no reference or memory is left behind.
#include "tests/object/object_fixture.h"
#include "tests/support/counted_dispatch.h"
#include "tests/support/private_bytes.h"

#include <cmath>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// A script's array as JScript hands one over: an object with a length and the members "0", "1", ...
// Counts its references so that a test can see none is kept.
class ScriptArray final : public CountedDispatch {
public:
    explicit ScriptArray(std::vector<VARIANT> items) : items_(std::move(items)), length_(items_.size()) {}
    ~ScriptArray() {
        for (VARIANT& item : items_)
            VariantClear(&item);
    }

    // What the object claims: a length of its own, none at all (-1), and members it lacks.
    void ClaimLength(long length) { length_ = length; }
    // "length" is DISPID 1000; member n is DISPID n.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1) return DISP_E_UNKNOWNNAME;
        const std::wstring name = names[0];
        if (name == L"length" && length_ >= 0) {
            ids[0] = 1000;
            return S_OK;
        }
        wchar_t* end = nullptr;
        const unsigned long index = std::wcstoul(name.c_str(), &end, 10);
        if (name.empty() || *end || index >= items_.size()) return DISP_E_UNKNOWNNAME;
        ids[0] = static_cast<DISPID>(index);
        return S_OK;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        if (id == 1000) {
            V_VT(result) = VT_I4;
            V_I4(result) = length_;
            return S_OK;
        }
        if (id < 0 || static_cast<size_t>(id) >= items_.size()) return DISP_E_MEMBERNOTFOUND;
        return VariantCopy(result, &items_[id]);
    }

private:
    std::vector<VARIANT> items_;
    long length_;
};

// A one-dimensional array of `type` with the given lower bound; `fill` writes its cells.
template <class Cell>
SafeArrayRef Vector(VARTYPE type, LONG lower, ULONG count, std::function<void(Cell*)> fill) {
    SAFEARRAYBOUND bound{count, lower};
    SafeArrayRef array(SafeArrayCreate(type, 1, &bound));
    if (array && count) {
        const SafeArrayData<Cell> cells(array.Get());
        if (SUCCEEDED(cells.Result())) fill(cells.Cells());
    }
    return array;
}

// An array of VARIANTs, each element taken over (the array frees what they hold).
SafeArrayRef Variants(std::vector<VARIANT> items, LONG lower = 0) {
    return Vector<VARIANT>(VT_VARIANT, lower, static_cast<ULONG>(items.size()), [&](VARIANT* cells) {
        for (size_t i = 0; i < items.size(); ++i)
            cells[i] = items[i];
    });
}

// A two-dimensional array of VARIANTs as a spreadsheet range's value is one: rows on the first dimension,
// from rowLower, the cells of each row from columnLower; each cell taken over.
SafeArrayRef Rows(std::vector<std::vector<VARIANT>> rows, ULONG columns, LONG rowLower = 1, LONG columnLower = 1) {
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows.size()), rowLower}, {columns, columnLower}};
    SafeArrayRef array(SafeArrayCreate(VT_VARIANT, 2, bounds));
    for (LONG r = 0; r < static_cast<LONG>(rows.size()); ++r) {
        for (LONG c = 0; c < static_cast<LONG>(rows[r].size()); ++c) {
            LONG at[2] = {rowLower + r, columnLower + c};  // the first index is the first dimension's
            EXPECT_EQ(SafeArrayPutElement(array.Get(), at, &rows[r][c]), S_OK);
            VariantClear(&rows[r][c]);
        }
    }
    return array;
}

VARIANT ArrayArg(VARTYPE type, SAFEARRAY* array) {
    VARIANT v;
    V_VT(&v) = VT_ARRAY | type;
    V_ARRAY(&v) = array;
    return v;
}

VARIANT Text(const wchar_t* text) {
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(text);
    return v;
}

VARIANT Typed(VARTYPE type) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    return v;
}

class ExtraHolidaysTest : public Object2Test {
protected:
    void SetUp() override {
        Object2Test::SetUp();
        // The list that every refusal must keep.
        SafeArrayRef old = Variants({DateArg(Serial(2030, 4, 5)), DateArg(Serial(2030, 1, 2))});
        ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, old.Get())), S_OK);
        ASSERT_EQ(Extra(), Old());
    }
    static std::vector<std::string> Old() { return {"2030-01-02", "2030-04-05"}; }

    std::vector<std::string> Extra() {
        Variant list;
        EXPECT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
        return ListedDates(*list.Get());
    }
};

TEST_F(ExtraHolidaysTest, TakesArraysOfAnyElementThatConvertsToADay) {
    const double may1 = Serial(2026, 5, 1);
    SafeArrayRef dates = Vector<double>(VT_DATE, 0, 3, [&](double* c) {
        c[0] = may1 + 0.5;  // times are dropped, and duplicates merge
        c[1] = Serial(2026, 1, 2);
        c[2] = may1;
    });
    SafeArrayRef mixed = Variants({DateArg(may1), Text(L"2026-03-04"), I4Arg(static_cast<LONG>(Serial(2026, 2, 3))),
                                   R8Arg(Serial(2026, 2, 5, 18)), DecimalArg(Serial(2026, 2, 6)),
                                   CurrencyArg(static_cast<LONGLONG>(Serial(2026, 2, 7)) * 10000)},
                                  -3);
    SafeArrayRef texts = Vector<BSTR>(VT_BSTR, 7, 2, [](BSTR* c) {
        c[0] = SysAllocString(L"2026-12-31");
        c[1] = SysAllocString(L"0100-01-01");
    });
    SafeArrayRef bytes = Vector<BYTE>(VT_UI1, 0, 3, [](BYTE* c) { c[0] = c[1] = c[2] = 1; });
    VARIANT inner = DateArg(may1);
    SafeArrayRef throughReference = Variants({RefArg(&inner)});
    VARIANT variable = ArrayArg(VT_DATE, dates.Get());
    SAFEARRAY* held = dates.Get();
    VARIANT arrayRef;
    V_VT(&arrayRef) = VT_BYREF | VT_ARRAY | VT_DATE;
    V_ARRAYREF(&arrayRef) = &held;
    ScriptArray script({DateArg(Serial(2026, 8, 1)), Text(L"2026-07-01"), R8Arg(Serial(2026, 9, 1))});

    const struct {
        const char* shape;
        VARIANT list;
        std::vector<std::string> expected;
    } cases[] = {
        {"VT_ARRAY | VT_DATE", ArrayArg(VT_DATE, dates.Get()), {"2026-01-02", "2026-05-01"}},
        {"VARIANTs of every kind of number, lower bound -3",
         ArrayArg(VT_VARIANT, mixed.Get()),
         {"2026-02-03", "2026-02-05", "2026-02-06", "2026-02-07", "2026-03-04", "2026-05-01"}},
        {"texts, lower bound 7", ArrayArg(VT_BSTR, texts.Get()), {"0100-01-01", "2026-12-31"}},
        {"bytes", ArrayArg(VT_UI1, bytes.Get()), {"1899-12-31"}},
        {"an element through a reference", ArrayArg(VT_VARIANT, throughReference.Get()), {"2026-05-01"}},
        {"a script's variable", RefArg(&variable), {"2026-01-02", "2026-05-01"}},
        {"an array by reference", arrayRef, {"2026-01-02", "2026-05-01"}},
        {"a script's array", script.Arg(), {"2026-07-01", "2026-08-01", "2026-09-01"}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(q2->put_ExtraHolidays(row.list), S_OK) << row.shape;
        EXPECT_EQ(Extra(), row.expected) << row.shape;
    }
    EXPECT_EQ(script.Refs(), 1u);

    // They are holidays and no business days; a day that is also national keeps the national name.
    VARIANT_BOOL answer = VARIANT_FALSE;
    EXPECT_EQ(q2->IsHoliday(DateArg(Serial(2026, 8, 1)), &answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    Bstr name;
    EXPECT_EQ(q2->HolidayName(DateArg(Serial(2026, 8, 1)), qrvHolidayEnglish, name.Put()), S_OK);
    EXPECT_EQ(SysStringLen(name.Get()), 0u);
    EXPECT_EQ(q2->IsBusinessDay(DateArg(Serial(2026, 7, 1)), &answer), S_OK);
    EXPECT_EQ(answer, VARIANT_FALSE);
}

TEST_F(ExtraHolidaysTest, EmptyNullAndEmptyArraysClear) {
    SafeArrayRef none = Variants({});
    SafeArrayRef noneFrom9 = Variants({}, 9);
    VARIANT null = NullArg();
    ScriptArray script({});
    SAFEARRAYBOUND empty[2] = {{0, 0}, {0, 0}};
    SafeArrayRef noRows(SafeArrayCreate(VT_DATE, 2, empty));
    SafeArrayRef blankRows = Rows({{Typed(VT_EMPTY), Text(L"a name")}, {Text(L""), Typed(VT_EMPTY)}}, 2);
    const struct {
        const char* shape;
        VARIANT list;
    } cases[] = {
        {"Empty", Typed(VT_EMPTY)},
        {"Null", NullArg()},
        {"a variable holding Null", RefArg(&null)},
        {"an array without elements", ArrayArg(VT_VARIANT, none.Get())},
        {"an array without elements from 9", ArrayArg(VT_VARIANT, noneFrom9.Get())},
        {"an array never dimensioned", ArrayArg(VT_VARIANT, nullptr)},
        {"a script's empty array", script.Arg()},
        {"two dimensions without elements", ArrayArg(VT_DATE, noRows.Get())},
        {"rows that are all blank", ArrayArg(VT_VARIANT, blankRows.Get())},
    };
    for (const auto& row : cases) {
        SafeArrayRef old = Variants({DateArg(Serial(2030, 4, 5))});
        ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, old.Get())), S_OK);
        EXPECT_EQ(q2->put_ExtraHolidays(row.list), S_OK) << row.shape;
        EXPECT_EQ(Extra(), std::vector<std::string>{}) << row.shape;
    }
}

TEST_F(ExtraHolidaysTest, RefusesWhatIsNoListOfDays) {
    SAFEARRAYBOUND wide[2] = {{2, 0}, {3, 0}};
    SafeArrayRef threeColumns(SafeArrayCreate(VT_VARIANT, 2, wide));
    SAFEARRAYBOUND cube[3] = {{1, 0}, {1, 0}, {1, 0}};
    SafeArrayRef threeDimensions(SafeArrayCreate(VT_DATE, 3, cube));
    // The last element is the bad one, after valid days.
    auto endingIn = [](VARIANT bad) { return Variants({DateArg(Serial(2026, 1, 5)), Text(L"2026-01-06"), bad}); };
    ScriptArray nested({DateArg(Serial(2026, 1, 5))});
    SafeArrayRef inner = Variants({DateArg(Serial(2026, 1, 5))});
    SafeArrayRef elements[] = {
        endingIn(Typed(VT_EMPTY)),  endingIn(NullArg()),
        endingIn(Omitted()),        endingIn(BoolArg(true)),
        endingIn(Text(L"no date")), endingIn(DateArg(3e6)),
        endingIn(DateArg(-657435)), endingIn(DateArg(std::nan(""))),
        endingIn(R8Arg(-7e5)),      endingIn(I8Arg(3000000)),
        endingIn(nested.Arg()),     endingIn(ArrayArg(VT_VARIANT, inner.Detach())),
    };
    nested.AddRef();  // the array holding it releases one reference
    SafeArrayRef booleans = Vector<VARIANT_BOOL>(VT_BOOL, 0, 1, [](VARIANT_BOOL* c) { c[0] = VARIANT_FALSE; });
    SafeArrayRef errors = Vector<SCODE>(VT_ERROR, 0, 1, [](SCODE* c) { c[0] = DISP_E_PARAMNOTFOUND; });
    SafeArrayRef objects = Vector<IDispatch*>(VT_DISPATCH, 0, 1, [](IDispatch** c) { c[0] = nullptr; });
    // Cells of dates declared as VARIANTs: read as VARIANTs they would run past the array's end.
    SafeArrayRef misdeclared = Vector<double>(VT_DATE, 0, 3, [](double* c) { c[0] = c[1] = c[2] = 46000; });
    ScriptArray withoutLength({DateArg(Serial(2026, 1, 5))});
    withoutLength.ClaimLength(-1);
    ScriptArray withHoles({DateArg(Serial(2026, 1, 5))});
    withHoles.ClaimLength(3);
    ScriptArray withObject({DateArg(Serial(2026, 1, 5)), withoutLength.Arg()});
    withoutLength.AddRef();  // for the copy withObject holds
    ScriptArray withUndefined({DateArg(Serial(2026, 1, 5)), Typed(VT_EMPTY)});
    VARIANT nothing = Typed(VT_DISPATCH);
    V_DISPATCH(&nothing) = nullptr;
    TextArg text(L"2026-01-05");

    std::vector<std::pair<std::string, VARIANT>> cases = {
        {"three columns of Empty", ArrayArg(VT_VARIANT, threeColumns.Get())},
        {"three dimensions", ArrayArg(VT_DATE, threeDimensions.Get())},
        {"booleans", ArrayArg(VT_BOOL, booleans.Get())},
        {"error codes", ArrayArg(VT_ERROR, errors.Get())},
        {"objects", ArrayArg(VT_DISPATCH, objects.Get())},
        {"dates declared as VARIANTs", ArrayArg(VT_VARIANT, misdeclared.Get())},
        {"one date", DateArg(Serial(2026, 1, 5))},
        {"one text", text.v},
        {"a number", I4Arg(46000)},
        {"Nothing", nothing},
        {"an object without a length", withoutLength.Arg()},
        {"a script's array with holes", withHoles.Arg()},
        {"a script's array holding an object", withObject.Arg()},
        {"a script's array holding undefined", withUndefined.Arg()},
        {"the date object itself",
         [&] {
             VARIANT v;
             V_VT(&v) = VT_DISPATCH;
             V_DISPATCH(&v) = q2.Get();
             return v;
         }()},
    };
    for (size_t i = 0; i < std::size(elements); ++i) {
        cases.push_back({"element case " + std::to_string(i), ArrayArg(VT_VARIANT, elements[i].Get())});
    }
    for (const auto& [shape, list] : cases) {
        EXPECT_EQ(q2->put_ExtraHolidays(list), QRV_E_INVALIDVALUE) << shape;
        EXPECT_EQ(Extra(), Old()) << shape;
    }
    for (const ScriptArray* script : {&withoutLength, &withHoles, &withObject, &withUndefined}) {
        EXPECT_EQ(script->Refs(), 1u + (script == &withoutLength));
    }
}

std::wstring Name(IQuorvel2& q, double serial) {
    Bstr name;
    EXPECT_EQ(q.HolidayName(DateArg(serial), qrvHolidayJapanese, name.Put()), S_OK);
    return {name.Get(), SysStringLen(name.Get())};
}

// A spreadsheet range's value: a two-dimensional array of rows, a date and an optional name in each, from
// any lower bounds; blank rows are left out, and of two rows of one date the first name given wins.
TEST_F(ExtraHolidaysTest, TakesRowsOfDatesAndNames) {
    const std::wstring longest(255, L'\u4F11');
    SafeArrayRef sheet = Rows({{DateArg(Serial(2026, 6, 1)), Text(L"")},
                               {DateArg(Serial(2026, 6, 1)), Text(L"創立記念日")},
                               {Typed(VT_EMPTY), Text(L"left out with its row")},
                               {Text(L"2026-06-02"), NullArg()},
                               {Text(L""), I4Arg(7)},
                               {DateArg(Serial(2026, 6, 1)), Text(L"second name")},
                               {DateArg(Serial(2026, 8, 1) + 0.25), Typed(VT_EMPTY)},
                               {Text(L"2026-05-05"), Text(L"company day")},
                               {DateArg(Serial(2026, 7, 1)), Text(longest.c_str())}},
                              2);
    ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, sheet.Get())), S_OK);
    EXPECT_EQ(Extra(),
              (std::vector<std::string>{"2026-05-05", "2026-06-01", "2026-06-02", "2026-07-01", "2026-08-01"}));
    EXPECT_EQ(Name(*q2.Get(), Serial(2026, 6, 1)), L"創立記念日");
    EXPECT_EQ(Name(*q2.Get(), Serial(2026, 6, 2)), L"");
    EXPECT_EQ(Name(*q2.Get(), Serial(2026, 7, 1)), longest);
    EXPECT_EQ(Name(*q2.Get(), Serial(2026, 5, 5)), L"こどもの日");  // the national name first
    ASSERT_EQ(q2->put_HolidayCalendar(qrvNoHolidays), S_OK);
    EXPECT_EQ(Name(*q2.Get(), Serial(2026, 5, 5)), L"company day");

    // One column, lower bounds of 0 and 5, and rows of texts.
    SafeArrayRef column = Rows({{DateArg(Serial(2027, 1, 4))}, {Typed(VT_EMPTY)}, {Text(L"2027-01-05")}}, 1, 0, 5);
    SAFEARRAYBOUND textBounds[2] = {{2, 1}, {2, 1}};
    SafeArrayRef texts(SafeArrayCreate(VT_BSTR, 2, textBounds));
    {
        const SafeArrayData<BSTR> cells(texts.Get());
        cells.Cells()[0] = SysAllocString(L"2027-02-01");  // row 1, then row 2 of the first column
        cells.Cells()[1] = SysAllocString(L"");
        cells.Cells()[2] = SysAllocString(L"月初休業日");
        cells.Cells()[3] = SysAllocString(L"ignored with its blank row");
    }
    SAFEARRAYBOUND dateBounds[2] = {{2, 1}, {1, 1}};
    SafeArrayRef dateColumn(SafeArrayCreate(VT_DATE, 2, dateBounds));
    {
        const SafeArrayData<double> cells(dateColumn.Get());
        cells.Cells()[0] = Serial(2027, 3, 1);
        cells.Cells()[1] = Serial(2027, 3, 2);
    }
    const struct {
        const char* shape;
        VARIANT list;
        std::vector<std::string> expected;
    } cases[] = {
        {"one column from row 0", ArrayArg(VT_VARIANT, column.Get()), {"2027-01-04", "2027-01-05"}},
        {"one column of dates", ArrayArg(VT_DATE, dateColumn.Get()), {"2027-03-01", "2027-03-02"}},
        {"rows of texts", ArrayArg(VT_BSTR, texts.Get()), {"2027-02-01"}},  // named below
    };
    for (const auto& row : cases) {
        EXPECT_EQ(q2->put_ExtraHolidays(row.list), S_OK) << row.shape;
        EXPECT_EQ(Extra(), row.expected) << row.shape;
    }
    EXPECT_EQ(Name(*q2.Get(), Serial(2027, 2, 1)), L"月初休業日");
}

TEST_F(ExtraHolidaysTest, RefusesRowsItCannotRead) {
    const std::wstring tooLong(256, L'x');
    SAFEARRAYBOUND dateBounds[2] = {{1, 1}, {2, 1}};
    SafeArrayRef datesAsNames(SafeArrayCreate(VT_DATE, 2, dateBounds));
    {
        const SafeArrayData<double> cells(datesAsNames.Get());
        cells.Cells()[0] = Serial(2027, 3, 1);
        cells.Cells()[1] = Serial(2027, 3, 2);
    }
    // A good row first, then the bad one.
    auto then = [](std::vector<VARIANT> bad) {
        return Rows({{DateArg(Serial(2026, 1, 5)), Text(L"good")}, std::move(bad)}, 2);
    };
    SafeArrayRef bad[] = {
        then({DateArg(Serial(2026, 1, 6)), Text(tooLong.c_str())}),
        then({DateArg(Serial(2026, 1, 6)), I4Arg(1)}),
        then({DateArg(Serial(2026, 1, 6)), DateArg(Serial(2026, 1, 7))}),
        then({DateArg(Serial(2026, 1, 6)), BoolArg(false)}),
        then({DateArg(Serial(2026, 1, 6)), Omitted()}),
        then({NullArg(), Text(L"a name")}),
        then({Text(L"no date"), Text(L"a name")}),
        then({BoolArg(true), Typed(VT_EMPTY)}),
        then({DateArg(3e6), Typed(VT_EMPTY)}),
        Rows({{DateArg(Serial(2026, 1, 5)), Typed(VT_EMPTY), Typed(VT_EMPTY)}}, 3),
    };
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, bad[i].Get())), QRV_E_INVALIDVALUE) << i;
        EXPECT_EQ(Extra(), Old()) << i;
    }
    EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_DATE, datesAsNames.Get())), QRV_E_INVALIDVALUE);
    EXPECT_EQ(Extra(), Old());
    EXPECT_EQ(Name(*q2.Get(), Serial(2026, 1, 5)), L"");
}

// Every day of the range, each twice: the list holds each day once, and no day is a business day.
TEST_F(ExtraHolidaysTest, TakesAVeryLargeArray) {
    constexpr double First = -657434, Last = 2958465;
    const ULONG days = static_cast<ULONG>(Last - First + 1);
    SafeArrayRef all = Vector<double>(VT_DATE, 1, 2 * days, [&](double* c) {
        for (ULONG i = 0; i < days; ++i)
            c[i] = c[days + i] = Last - i;
    });
    ASSERT_TRUE(all);
    ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_DATE, all.Get())), S_OK);
    Variant list;
    ASSERT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
    LONG upper = 0;
    ASSERT_EQ(SafeArrayGetUBound(V_ARRAY(list.Get()), 1, &upper), S_OK);
    EXPECT_EQ(upper + 1, static_cast<LONG>(days));
    Variant count, step;
    ASSERT_EQ(q2->BusinessDays(DateArg(First), DateArg(Last), count.Put()), S_OK);
    EXPECT_EQ(V_I4(count.Get()), 0);
    ASSERT_EQ(q2->AddBusinessDays(DateArg(Serial(2026, 1, 5)), 1, step.Put()), S_OK);
    EXPECT_EQ(V_VT(step.Get()), VT_NULL);

    // One day out of range at the very end refuses the whole array and keeps the list.
    {
        const SafeArrayData<double> cells(all.Get());
        cells.Cells()[2 * days - 1] = Last + 1;
    }
    EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_DATE, all.Get())), QRV_E_INVALIDVALUE);
    ASSERT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(V_ARRAY(list.Get()), 1, &upper), S_OK);
    EXPECT_EQ(upper + 1, static_cast<LONG>(days));
}

// Puts that are taken and puts that are refused, gets and lists, many times over: the private bytes stay.
TEST_F(ExtraHolidaysTest, LeavesNothingBehind) {
    ScriptArray script({DateArg(Serial(2026, 8, 1)), Text(L"2026-07-01")});
    auto round = [&] {
        SafeArrayRef good = Variants({Text(L"2026-01-05"), Text(L"2026-01-06"), DateArg(Serial(2026, 1, 7))});
        SafeArrayRef bad = Variants({Text(L"2026-01-05"), Text(L"2026-01-06"), Text(L"no date")});
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, good.Get())), S_OK);
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, bad.Get())), QRV_E_INVALIDVALUE);
        EXPECT_EQ(q2->put_ExtraHolidays(script.Arg()), S_OK);
        SafeArrayRef named = Rows({{Text(L"2026-01-05"), Text(L"創立記念日")}, {Typed(VT_EMPTY), NullArg()}}, 2);
        SafeArrayRef overlong = Rows({{Text(L"2026-01-05"), Text(std::wstring(256, L'x').c_str())}}, 2);
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, named.Get())), S_OK);
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, overlong.Get())), QRV_E_INVALIDVALUE);
        Variant list;
        EXPECT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
        EXPECT_EQ(q2->EnumHolidays(DateArg(Serial(2026, 1, 1)), DateArg(Serial(2026, 12, 31)), list.Put()), S_OK);
        EXPECT_EQ(q2->Weekdays(DateArg(Serial(2026, 1, 1)), DateArg(Serial(2026, 12, 31)), qrvMonday, qrvAllWeeks,
                               list.Put()),
                  S_OK);
        Bstr name;
        EXPECT_EQ(q2->HolidayName(DateArg(Serial(2026, 1, 5)), qrvHolidayJapanese, name.Put()), S_OK);
    };
    for (int i = 0; i < 200; ++i)
        round();
    const SIZE_T before = PrivateBytes();
    for (int i = 0; i < 5000; ++i)
        round();
    const SIZE_T after = PrivateBytes();
    EXPECT_LT(after, before + 256 * 1024) << before << " -> " << after;
    EXPECT_EQ(script.Refs(), 1u);
}

// ExtraWorkdays takes what ExtraHolidays takes: the one-dimensional shapes, a script's array and a
// spreadsheet's rows (names checked, then ignored); refusals keep the old list; the days are business days
// whatever else they are, and IsHoliday does not look at them.
class ExtraWorkdaysTest : public Object3Test {
protected:
    std::vector<std::string> Workdays() {
        Variant list;
        EXPECT_EQ(q3->get_ExtraWorkdays(list.Put()), S_OK);
        return ListedDates(*list.Get());
    }
    bool IsBusinessDay(double serial) {
        VARIANT_BOOL answer = 7;
        EXPECT_EQ(q3->IsBusinessDay(DateArg(serial), &answer), S_OK);
        return answer == VARIANT_TRUE;
    }
};

TEST_F(ExtraWorkdaysTest, TakesTheShapesOfExtraHolidays) {
    SafeArrayRef dates = Vector<double>(VT_DATE, 3, 2, [](double* c) {
        c[0] = Serial(2027, 1, 9, 12);  // a Saturday
        c[1] = Serial(2027, 1, 11);     // Coming of Age Day
    });
    ScriptArray script({DateArg(Serial(2027, 1, 10)), Text(L"2027-01-09")});
    SafeArrayRef rows = Rows({{DateArg(Serial(2027, 1, 2)), Text(L"初売り")},
                              {Typed(VT_EMPTY), Typed(VT_EMPTY)},
                              {Text(L"2027-01-03"), NullArg()}},
                             2);
    const struct {
        const char* shape;
        VARIANT list;
        std::vector<std::string> expected;
    } cases[] = {
        {"dates from 3", ArrayArg(VT_DATE, dates.Get()), {"2027-01-09", "2027-01-11"}},
        {"a script's array", script.Arg(), {"2027-01-09", "2027-01-10"}},
        {"rows with a name", ArrayArg(VT_VARIANT, rows.Get()), {"2027-01-02", "2027-01-03"}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(q3->put_ExtraWorkdays(row.list), S_OK) << row.shape;
        EXPECT_EQ(Workdays(), row.expected) << row.shape;
    }
    EXPECT_EQ(script.Refs(), 1u);
    // The names are ignored: a worked day's name is its holiday's.
    ASSERT_EQ(q3->put_HolidayCalendar(qrvBankHolidays), S_OK);
    Bstr name;
    ASSERT_EQ(q3->HolidayName(DateArg(Serial(2027, 1, 2)), qrvHolidayJapanese, name.Put()), S_OK);
    EXPECT_EQ(std::wstring(name.Get(), SysStringLen(name.Get())), L"年末年始");
    EXPECT_TRUE(IsBusinessDay(Serial(2027, 1, 2)));
    VARIANT_BOOL holiday = VARIANT_FALSE;
    ASSERT_EQ(q3->IsHoliday(DateArg(Serial(2027, 1, 2)), &holiday), S_OK);
    EXPECT_EQ(holiday, VARIANT_TRUE);
    EXPECT_FALSE(IsBusinessDay(Serial(2027, 1, 1)));

    // Refused shapes keep the list.
    SafeArrayRef wide = Rows({{DateArg(Serial(2027, 2, 1)), Typed(VT_EMPTY), Typed(VT_EMPTY)}}, 3);
    SafeArrayRef longName = Rows({{DateArg(Serial(2027, 2, 1)), Text(std::wstring(256, L'x').c_str())}}, 2);
    SafeArrayRef withNull = Variants({DateArg(Serial(2027, 2, 1)), NullArg()});
    for (VARIANT bad : {ArrayArg(VT_VARIANT, wide.Get()), ArrayArg(VT_VARIANT, longName.Get()),
                        ArrayArg(VT_VARIANT, withNull.Get()), DateArg(Serial(2027, 2, 1))}) {
        EXPECT_EQ(q3->put_ExtraWorkdays(bad), QRV_E_INVALIDVALUE);
        EXPECT_EQ(Workdays(), (std::vector<std::string>{"2027-01-02", "2027-01-03"}));
    }
    // Cleared, and the extra holidays kept apart from it.
    SafeArrayRef holidays = Variants({DateArg(Serial(2027, 1, 4))});
    ASSERT_EQ(q3->put_ExtraHolidays(ArrayArg(VT_VARIANT, holidays.Get())), S_OK);
    ASSERT_EQ(q3->put_ExtraWorkdays(NullArg()), S_OK);
    EXPECT_EQ(Workdays(), std::vector<std::string>{});
    EXPECT_FALSE(IsBusinessDay(Serial(2027, 1, 2)));
    EXPECT_FALSE(IsBusinessDay(Serial(2027, 1, 4)));
    Variant list;
    ASSERT_EQ(q3->get_ExtraHolidays(list.Put()), S_OK);
    EXPECT_EQ(ListedDates(*list.Get()), std::vector<std::string>{"2027-01-04"});
    EXPECT_EQ(q3->get_ExtraWorkdays(nullptr), E_POINTER);
}

// Both lists put over and over, taken and refused, with every member that reads them: the private bytes stay.
TEST_F(ExtraWorkdaysTest, LeavesNothingBehind) {
    auto round = [&] {
        SafeArrayRef rows =
            Rows({{Text(L"2027-01-09"), Text(L"出勤日")}, {DateArg(Serial(2027, 1, 11)), NullArg()}}, 2);
        SafeArrayRef closing = Rows({{Text(L"2027-01-12"), Text(L"棚卸")}}, 2);
        SafeArrayRef bad = Rows({{Text(L"2027-01-09"), I4Arg(3)}}, 2);
        EXPECT_EQ(q3->put_ExtraWorkdays(ArrayArg(VT_VARIANT, rows.Get())), S_OK);
        EXPECT_EQ(q3->put_ExtraHolidays(ArrayArg(VT_VARIANT, closing.Get())), S_OK);
        EXPECT_EQ(q3->put_ExtraWorkdays(ArrayArg(VT_VARIANT, bad.Get())), QRV_E_INVALIDVALUE);
        Variant list, found;
        EXPECT_EQ(q3->get_ExtraWorkdays(list.Put()), S_OK);
        EXPECT_EQ(q3->AddBusinessDays(DateArg(Serial(2027, 1, 8)), 3, found.Put()), S_OK);
        EXPECT_EQ(q3->RollBusinessDay(DateArg(Serial(2027, 1, 10)), qrvRollFollowing, found.Put()), S_OK);
        EXPECT_EQ(q3->PaymentDate(DateArg(Serial(2026, 12, 1)), 0, 1, 10, qrvRollFollowing, found.Put()), S_OK);
    };
    for (int i = 0; i < 200; ++i)
        round();
    const SIZE_T before = PrivateBytes();
    for (int i = 0; i < 5000; ++i)
        round();
    const SIZE_T after = PrivateBytes();
    EXPECT_LT(after, before + 256 * 1024) << before << " -> " << after;
}

}  // namespace
