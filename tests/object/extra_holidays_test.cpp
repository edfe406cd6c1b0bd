// ExtraHolidays put with the shapes and types clients pass: each is taken as a list or refused with 380 and
// the old list kept, and no reference or memory is left behind.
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
    // The element count comes first in a SAFEARRAYBOUND and the lower bound second, the reverse of
    // this function's parameters.
    SAFEARRAYBOUND bound{count, lower};
    SafeArrayRef array(SafeArrayCreate(type, 1, &bound));
    // The callback runs only when there are cells to write. The inner scope ends the access to the
    // data before the array is handed back.
    if (array && count) {
        const SafeArrayData<Cell> cells(array.Get());
        if (SUCCEEDED(cells.Result())) fill(cells.Cells());
    }
    return array;
}

// An array of VARIANTs, each element taken over (the array frees what they hold).
SafeArrayRef Variants(std::vector<VARIANT> items, LONG lower = 0) {
    // The cells are copied bit by bit, so strings and pointers change hands without being
    // duplicated. The items must not be cleared afterwards.
    return Vector<VARIANT>(VT_VARIANT, lower, static_cast<ULONG>(items.size()), [&](VARIANT* cells) {
        for (size_t i = 0; i < items.size(); ++i)
            cells[i] = items[i];
    });
}

// Borrows the array: the SafeArrayRef at the caller stays its owner and has to live until the call
// is over. Clearing this VARIANT would destroy the array a second time.
VARIANT ArrayArg(VARTYPE type, SAFEARRAY* array) {
    VARIANT v;
    V_VT(&v) = VT_ARRAY | type;
    V_ARRAY(&v) = array;
    return v;
}

// Allocates a string that nobody owns yet; it is meant to be put into Variants or a ScriptArray,
// which frees it.
VARIANT Text(const wchar_t* text) {
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(text);
    return v;
}

// Sets the type alone. For VT_EMPTY that is complete, while a type with a value, such as
// VT_DISPATCH, needs it filled in by the caller.
VARIANT Typed(VARTYPE type) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    return v;
}

class ExtraHolidaysTest : public Object2Test {
protected:
    // Gives each test a list to lose. The dates go in out of order and come back sorted, and the
    // source array is gone when SetUp returns, so the object has to hold the days itself.
    void SetUp() override {
        Object2Test::SetUp();
        // The list that every refusal must keep.
        SafeArrayRef old = Variants({DateArg(Serial(2030, 4, 5)), DateArg(Serial(2030, 1, 2))});
        ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, old.Get())), S_OK);
        ASSERT_EQ(Extra(), Old());
    }
    static std::vector<std::string> Old() { return {"2030-01-02", "2030-04-05"}; }

    // Reads the list back through the public getter, so a test sees what a client would see.
    std::vector<std::string> Extra() {
        Variant list;
        EXPECT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
        return ListedDates(*list.Get());
    }
};

TEST_F(ExtraHolidaysTest, TakesArraysOfAnyElementThatConvertsToADay) {
    const double may1 = Serial(2026, 5, 1);
    // The three cells are unsorted, and two of them fall on 2026-05-01, once at noon, so two days
    // are expected in ascending order.
    SafeArrayRef dates = Vector<double>(VT_DATE, 0, 3, [&](double* c) {
        c[0] = may1 + 0.5;  // times are dropped, and duplicates merge
        c[1] = Serial(2026, 1, 2);
        c[2] = may1;
    });
    // One element for each kind of value that converts to a day. The currency is scaled by 10000,
    // as CY stores its amounts, and the 18:00 of the R8 value must be dropped. The index starts at
    // -3.
    SafeArrayRef mixed = Variants({DateArg(may1), Text(L"2026-03-04"), I4Arg(static_cast<LONG>(Serial(2026, 2, 3))),
                                   R8Arg(Serial(2026, 2, 5, 18)), DecimalArg(Serial(2026, 2, 6)),
                                   CurrencyArg(static_cast<LONGLONG>(Serial(2026, 2, 7)) * 10000)},
                                  -3);
    // The strings belong to the array once they are stored in its cells. 0100-01-01 is the first
    // day of the range and must still be accepted.
    SafeArrayRef texts = Vector<BSTR>(VT_BSTR, 7, 2, [](BSTR* c) {
        c[0] = SysAllocString(L"2026-12-31");
        c[1] = SysAllocString(L"0100-01-01");
    });
    // Day 0 of a DATE is 1899-12-30, so the number 1 is 1899-12-31; three equal cells leave one
    // day.
    SafeArrayRef bytes = Vector<BYTE>(VT_UI1, 0, 3, [](BYTE* c) { c[0] = c[1] = c[2] = 1; });
    // The element only points at this variable, which therefore has to outlive the put.
    VARIANT inner = DateArg(may1);
    SafeArrayRef throughReference = Variants({RefArg(&inner)});
    VARIANT variable = ArrayArg(VT_DATE, dates.Get());
    // An array by reference carries the address of a SAFEARRAY pointer, so the pointer needs a
    // variable that lasts as long as the VARIANT.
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
        // Each put replaces the list of the row before, so the rows do not add up.
        EXPECT_EQ(q2->put_ExtraHolidays(row.list), S_OK) << row.shape;
        EXPECT_EQ(Extra(), row.expected) << row.shape;
    }
    EXPECT_EQ(script.Refs(), 1u);

    // They are holidays and no business days; a day that is also national keeps the national name.
    VARIANT_BOOL answer = VARIANT_FALSE;
    // The script's array was the last row, so the checks from here on work with its three days.
    EXPECT_EQ(q2->IsHoliday(DateArg(Serial(2026, 8, 1)), &answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    Bstr name;
    EXPECT_EQ(q2->HolidayName(DateArg(Serial(2026, 8, 1)), qrvHolidayEnglish, name.Put()), S_OK);
    // An extra day has no name of its own: the call succeeds and gives an empty text.
    EXPECT_EQ(SysStringLen(name.Get()), 0u);
    // 2026-07-01 is a Wednesday, so only the extra list can keep it from being a business day.
    EXPECT_EQ(q2->IsBusinessDay(DateArg(Serial(2026, 7, 1)), &answer), S_OK);
    EXPECT_EQ(answer, VARIANT_FALSE);
}

TEST_F(ExtraHolidaysTest, EmptyNullAndEmptyArraysClear) {
    SafeArrayRef none = Variants({});
    // An empty array starting at 9 has the upper bound 8, so its emptiness has to be worked out
    // from both bounds.
    SafeArrayRef noneFrom9 = Variants({}, 9);
    VARIANT null = NullArg();
    ScriptArray script({});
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
    };
    for (const auto& row : cases) {
        // Fills the list again before each row; otherwise every row after the first would find it
        // empty already.
        SafeArrayRef old = Variants({DateArg(Serial(2030, 4, 5))});
        ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, old.Get())), S_OK);
        EXPECT_EQ(q2->put_ExtraHolidays(row.list), S_OK) << row.shape;
        EXPECT_EQ(Extra(), std::vector<std::string>{}) << row.shape;
    }
}

TEST_F(ExtraHolidaysTest, RefusesWhatIsNoListOfDays) {
    // Four cells in two dimensions, none of them written: the shape alone is enough for the
    // refusal.
    SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
    SafeArrayRef twoDimensions(SafeArrayCreate(VT_VARIANT, 2, square));
    // There is no element here that could be wrong, yet the array is refused where an empty one
    // with a single dimension clears the list. The dimensions have to be checked before the
    // emptiness.
    SAFEARRAYBOUND empty[2] = {{0, 0}, {0, 0}};
    SafeArrayRef twoEmptyDimensions(SafeArrayCreate(VT_DATE, 2, empty));
    // The last element is the bad one, after valid days.
    auto endingIn = [](VARIANT bad) { return Variants({DateArg(Serial(2026, 1, 5)), Text(L"2026-01-06"), bad}); };
    ScriptArray nested({DateArg(Serial(2026, 1, 5))});
    SafeArrayRef inner = Variants({DateArg(Serial(2026, 1, 5))});
    // Every array begins with two valid days, so a refusal also shows that no partial list was
    // stored. Among the bad endings, -657435 is one day before the first valid day, -657434, and
    // 3000000 lies beyond the last, 2958465. Detach hands the inner array to the outer one, which
    // then frees it.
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
    // The cell holds a null pointer, so the type of the array has to be enough for the refusal.
    SafeArrayRef objects = Vector<IDispatch*>(VT_DISPATCH, 0, 1, [](IDispatch** c) { c[0] = nullptr; });
    // Cells of dates declared as VARIANTs: read as VARIANTs they would run past the array's end.
    SafeArrayRef misdeclared = Vector<double>(VT_DATE, 0, 3, [](double* c) { c[0] = c[1] = c[2] = 46000; });
    ScriptArray withoutLength({DateArg(Serial(2026, 1, 5))});
    withoutLength.ClaimLength(-1);
    ScriptArray withHoles({DateArg(Serial(2026, 1, 5))});
    // Claims three members but has only "0", so reading fails at "1" after one good day.
    withHoles.ClaimLength(3);
    // Declared after withoutLength and so destroyed before it; its destructor can still release
    // the reference it holds.
    ScriptArray withObject({DateArg(Serial(2026, 1, 5)), withoutLength.Arg()});
    withoutLength.AddRef();  // for the copy withObject holds
    // An undefined member arrives as VT_EMPTY. On its own that value clears the list, but as an
    // element it is no day.
    ScriptArray withUndefined({DateArg(Serial(2026, 1, 5)), Typed(VT_EMPTY)});
    // An object VARIANT with a null pointer, as a script passes Nothing. It must not be taken for
    // Null or Empty, which clear the list.
    VARIANT nothing = Typed(VT_DISPATCH);
    V_DISPATCH(&nothing) = nullptr;
    TextArg text(L"2026-01-05");

    std::vector<std::pair<std::string, VARIANT>> cases = {
        {"two dimensions", ArrayArg(VT_VARIANT, twoDimensions.Get())},
        {"two empty dimensions", ArrayArg(VT_DATE, twoEmptyDimensions.Get())},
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
             // The object is handed to its own put, lent without an added reference. It is an
             // object but no list.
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
        // All rows run against the list from SetUp, so each refusal is checked for both its error
        // and the unchanged list.
        EXPECT_EQ(q2->put_ExtraHolidays(list), QRV_E_INVALIDVALUE) << shape;
        EXPECT_EQ(Extra(), Old()) << shape;
    }
    for (const ScriptArray* script : {&withoutLength, &withHoles, &withObject, &withUndefined}) {
        // withoutLength is expected at 2, its own reference and the one withObject holds until it
        // is destroyed; the others must be back at 1.
        EXPECT_EQ(script->Refs(), 1u + (script == &withoutLength));
    }
}

// Every day of the range, each twice: the list holds each day once, and no day is a business day.
TEST_F(ExtraHolidaysTest, TakesAVeryLargeArray) {
    // The day numbers of 0100-01-01 and 9999-12-31, the ends of the valid range.
    constexpr double First = -657434, Last = 2958465;
    // 2958465 + 657434 + 1 makes 3615900 days, so the array below has 7231800 cells.
    const ULONG days = static_cast<ULONG>(Last - First + 1);
    // The days run backwards and the second half repeats the first, so both sorting and merging
    // work at full size.
    SafeArrayRef all = Vector<double>(VT_DATE, 1, 2 * days, [&](double* c) {
        for (ULONG i = 0; i < days; ++i)
            c[i] = c[days + i] = Last - i;
    });
    // An allocation this large can fail, and a null array would be taken as a request to clear the
    // list.
    ASSERT_TRUE(all);
    ASSERT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_DATE, all.Get())), S_OK);
    Variant list;
    ASSERT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
    LONG upper = 0;
    ASSERT_EQ(SafeArrayGetUBound(V_ARRAY(list.Get()), 1, &upper), S_OK);
    // The upper bound plus one is the count for a list that starts at 0; half of the cells have to
    // be gone as duplicates.
    EXPECT_EQ(upper + 1, static_cast<LONG>(days));
    Variant count, step;
    ASSERT_EQ(q2->BusinessDays(DateArg(First), DateArg(Last), count.Put()), S_OK);
    EXPECT_EQ(V_I4(count.Get()), 0);
    // With every day a holiday the search for the next business day runs out of the range, and the
    // answer is Null with S_OK.
    ASSERT_EQ(q2->AddBusinessDays(DateArg(Serial(2026, 1, 5)), 1, step.Put()), S_OK);
    EXPECT_EQ(V_VT(step.Get()), VT_NULL);

    // One day out of range at the very end refuses the whole array and keeps the list.
    {
        // The block closes the access to the cells before the array is passed on.
        const SafeArrayData<double> cells(all.Get());
        // The last cell held the first valid day, -657434, and now holds 2958466. Every cell
        // before it stays valid, so the array must be read to the end before the old list is given
        // up.
        cells.Cells()[2 * days - 1] = Last + 1;
    }
    EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_DATE, all.Get())), QRV_E_INVALIDVALUE);
    ASSERT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(V_ARRAY(list.Get()), 1, &upper), S_OK);
    EXPECT_EQ(upper + 1, static_cast<LONG>(days));
}

// Puts that are taken and puts that are refused, gets and lists, many times over: the private bytes stay.
TEST_F(ExtraHolidaysTest, LeavesNothingBehind) {
    // Lives outside the round, so a reference kept in any round would still show in its count at
    // the end.
    ScriptArray script({DateArg(Serial(2026, 8, 1)), Text(L"2026-07-01")});
    auto round = [&] {
        SafeArrayRef good = Variants({Text(L"2026-01-05"), Text(L"2026-01-06"), DateArg(Serial(2026, 1, 7))});
        // Fails only at the third element, after two texts have been converted, so whatever was
        // built up by then has to be released on the way out.
        SafeArrayRef bad = Variants({Text(L"2026-01-05"), Text(L"2026-01-06"), Text(L"no date")});
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, good.Get())), S_OK);
        EXPECT_EQ(q2->put_ExtraHolidays(ArrayArg(VT_VARIANT, bad.Get())), QRV_E_INVALIDVALUE);
        EXPECT_EQ(q2->put_ExtraHolidays(script.Arg()), S_OK);
        Variant list;
        EXPECT_EQ(q2->get_ExtraHolidays(list.Put()), S_OK);
        // Reuses the same owner for the next result, so the earlier list has to be freed here and
        // not only at the end of the round.
        EXPECT_EQ(q2->EnumHolidays(DateArg(Serial(2026, 1, 1)), DateArg(Serial(2026, 12, 31)), list.Put()), S_OK);
        EXPECT_EQ(q2->Weekdays(DateArg(Serial(2026, 1, 1)), DateArg(Serial(2026, 12, 31)), qrvMonday, qrvAllWeeks,
                               list.Put()),
                  S_OK);
        Bstr name;
        EXPECT_EQ(q2->HolidayName(DateArg(Serial(2026, 1, 1)), qrvHolidayJapanese, name.Put()), S_OK);
    };
    // Warm-up rounds let the heap and any first-use allocations settle before the first
    // measurement.
    for (int i = 0; i < 200; ++i)
        round();
    const SIZE_T before = PrivateBytes();
    for (int i = 0; i < 5000; ++i)
        round();
    const SIZE_T after = PrivateBytes();
    // 256 KiB over 5000 rounds is about 52 bytes a round. That leaves room for noise in the heap,
    // while a larger loss in every round fails the test.
    EXPECT_LT(after, before + 256 * 1024) << before << " -> " << after;
    EXPECT_EQ(script.Refs(), 1u);
}

}  // namespace
