// Members given a date as text while the task allocator fails, one request after another: a conversion
// that runs out of memory is reported as E_OUTOFMEMORY, never as a value that does not convert (380).
#include "com/owners.h"
#include "tests/object/allocation_refusals.h"
#include "tests/object/object_fixture.h"

#include <functional>

namespace {

// Each call makes its own result variables, so a repetition never starts from what an earlier one
// left.
struct MemberCall {
    const char* member;
    std::function<HRESULT(IQuorvel3&, VARIANT&)> call;  // takes the text date
};

// For each member and form of the date, the call must first succeed; it is then repeated with
// request 1 refused, then request 2, and so on, until a run ends without reaching the refused one.
// A call that makes three requests has runs 1 to 3 each lose one, and run 4 ends the loop.
TEST_F(Object3Test, AConversionOutOfMemoryIsReportedAsOutOfMemory) {
    // Asked without a buffer, the function returns the size the value needs, and 0 if the variable
    // is not set.
    ASSERT_NE(GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0), 0u)
        << "run with OANOCACHE=1, as ctest does: the platform's string cache answers requests itself";
    AllocationSpy* const allocator = AllocationSpy::Instance();
    ASSERT_NE(allocator, nullptr);
    // Made before any request is refused.
    Variant list;
    V_VT(list.Get()) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(list.Get()) = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    ASSERT_NE(V_ARRAY(list.Get()), nullptr);
    // And a spreadsheet's row: the date, and an empty name.
    SAFEARRAYBOUND rowBounds[2] = {{1, 1}, {2, 1}};
    Variant rows;
    V_VT(rows.Get()) = VT_ARRAY | VT_VARIANT;
    // One row by two columns, both numbered from 1. New cells are VT_EMPTY, so the second needs no
    // filling to be the empty name.
    V_ARRAY(rows.Get()) = SafeArrayCreate(VT_VARIANT, 2, rowBounds);
    ASSERT_NE(V_ARRAY(rows.Get()), nullptr);
    const Bstr pattern(SysAllocString(L"yyyy-mm-dd"));
    ASSERT_NE(pattern.Get(), nullptr);
    const MemberCall calls[] = {
        {"Value put", [](IQuorvel3& o, VARIANT& d) { return o.put_Value(d); }},
        {"DateSerial put", [](IQuorvel3& o, VARIANT& d) { return o.put_DateSerial(d); }},
        {"Compare",
         [](IQuorvel3& o, VARIANT& d) {
             qrvCompareConst order{};
             return o.Compare(d, DateArg(Serial(2024, 1, 1)), &order);
         }},
        {"NextWeekday",
         [](IQuorvel3& o, VARIANT& d) {
             Variant next;
             return o.NextWeekday(d, qrvFriday, next.Put());
         }},
        {"IsHoliday",
         [](IQuorvel3& o, VARIANT& d) {
             VARIANT_BOOL holiday{};
             return o.IsHoliday(d, &holiday);
         }},
        {"AddBusinessDays",
         [](IQuorvel3& o, VARIANT& d) {
             Variant later;
             return o.AddBusinessDays(d, 3, later.Put());
         }},
        {"FormatDate",
         [&pattern](IQuorvel3& o, VARIANT& d) {
             Bstr text;
             return o.FormatDate(d, pattern.Get(), text.Put());
         }},
        {"ExtraHolidays put",
         [&list](IQuorvel3& o, VARIANT& d) {
             // The list holds a view of the caller's date, not a copy.
             VARIANT& element = static_cast<VARIANT*>(V_ARRAY(list.Get())->pvData)[0];
             element = d;
             const HRESULT hr = o.put_ExtraHolidays(*list.Get());
             // VariantInit resets the cell without freeing its string, which still belongs to the
             // caller. VariantClear would free it here, and leaving it in place would let the
             // array's destruction free it.
             VariantInit(&element);
             return hr;
         }},
        {"ExtraWorkdays put",
         [&list](IQuorvel3& o, VARIANT& d) {
             VARIANT& element = static_cast<VARIANT*>(V_ARRAY(list.Get())->pvData)[0];
             element = d;
             const HRESULT hr = o.put_ExtraWorkdays(*list.Get());
             VariantInit(&element);
             return hr;
         }},
        {"ExtraHolidays put of rows",
         [&rows](IQuorvel3& o, VARIANT& d) {
             // The first element in memory is the cell at (1, 1), the date of the only row.
             VARIANT& first = static_cast<VARIANT*>(V_ARRAY(rows.Get())->pvData)[0];
             first = d;
             const HRESULT hr = o.put_ExtraHolidays(*rows.Get());
             VariantInit(&first);
             return hr;
         }},
        {"Age",
         [](IQuorvel3& o, VARIANT& d) {
             LONG age = 0;
             return o.Age(d, DateArg(Serial(2030, 1, 1)), &age);
         }},
        {"RollBusinessDay",
         [](IQuorvel3& o, VARIANT& d) {
             Variant rolled;
             return o.RollBusinessDay(d, qrvRollFollowing, rolled.Put());
         }},
        {"PaymentDate",
         [](IQuorvel3& o, VARIANT& d) {
             Variant paid;
             return o.PaymentDate(d, 0, 1, 0, qrvRollFollowing, paid.Put());
         }},
    };
    ASSERT_EQ(q3->put_HolidayCalendar(qrvJapaneseHolidays), S_OK);
    // As a text, and through the references by which script engines pass their variables, which the
    // platform's conversion copies first.
    TextArg text(L"2024/05/17");
    VARIANT textReference;
    V_VT(&textReference) = VT_BYREF | VT_BSTR;
    // Both references point into text.v, so the three forms share one string, and text has to
    // outlive the loops.
    V_BSTRREF(&textReference) = &V_BSTR(&text.v);
    VARIANT variantReference;
    V_VT(&variantReference) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&variantReference) = &text.v;
    const struct {
        const char* form;
        VARIANT& date;
    } forms[] = {
        {"text", text.v}, {"reference to a text", textReference}, {"reference to a VARIANT", variantReference}};
    for (const MemberCall& c : calls) {
        for (const auto& form : forms) {
            SCOPED_TRACE(testing::Message() << c.member << ", " << form.form);
            VARIANT& date = form.date;
            // Shows that this form converts, so that a failure further down comes from the refusal
            // and not from the date.
            ASSERT_EQ(c.call(*q3.Get(), date), S_OK) << "without a refusal";
            // A refusal that the platform copes with may still give the answer.
            int outOfMemory = 0;
            for (int n = 1;; ++n) {
                // The loop needs request numbers to start again at 1 with each Refuse; otherwise
                // run n would not refuse the call's nth request.
                allocator->Refuse([n](int request, SIZE_T) { return request == n; });
                const HRESULT hr = c.call(*q3.Get(), date);
                // Lifted straight after the call, so that the refusal covers the member alone; the
                // number of refusals is read afterwards.
                allocator->RefuseNothing();
                if (allocator->Refusals() == 0) {
                    EXPECT_EQ(hr, S_OK) << "with no refusal in " << n - 1 << " requests";
                    break;
                }
                outOfMemory += hr == E_OUTOFMEMORY ? 1 : 0;
                EXPECT_TRUE(hr == S_OK || hr == E_OUTOFMEMORY) << "request " << n << " refused: 0x" << std::hex << hr;
            }
            // Without this, a member that answered S_OK after every refusal would pass, and the
            // test would not have seen one failure reported.
            EXPECT_GE(outOfMemory, 1) << "no refusal reached the member";
        }
    }
}

}  // namespace
