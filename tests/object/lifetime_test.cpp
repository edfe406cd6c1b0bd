// Reference counting, interface lookup, aggregation, IDispatch over the type library, Version.
#include "tests/object/object_fixture.h"

#include <ocidl.h>

namespace {

// The count is read only through what Release returns, so the references taken here are kept until
// the end and released in an order that makes each expected number exact.
TEST_F(ObjectTest, QueryInterfaceAnswersItsTableAndAddsOneReference) {
    IUnknown* unknown = nullptr;
    ASSERT_EQ(q->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(q));
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(q->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    EXPECT_EQ(static_cast<void*>(dispatch), static_cast<void*>(q));
    ISupportErrorInfo* errorInfo = nullptr;
    ASSERT_EQ(q->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errorInfo)), S_OK);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IQuorvel), S_OK);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IQuorvel2), S_OK);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IQuorvel3), S_OK);
    // S_FALSE is itself a success code, so the exact value is compared; a SUCCEEDED test would
    // also accept S_OK here.
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    // IQuorvel3 extends IQuorvel2, which extends IQuorvel: one vtable answers all three.
    for (const IID* iid : {&IID_IQuorvel2, &IID_IQuorvel3}) {
        IUnknown* derived = nullptr;
        ASSERT_EQ(q->QueryInterface(*iid, reinterpret_cast<void**>(&derived)), S_OK);
        EXPECT_EQ(static_cast<void*>(derived), static_cast<void*>(q));
        // Release returns what remains: the fixture's reference plus those of unknown, dispatch
        // and errorInfo, 1 + 3 = 4.
        EXPECT_EQ(derived->Release(), 4u);
    }
    // Three references handed out, one held by the fixture.
    EXPECT_EQ(errorInfo->Release(), 3u);
    EXPECT_EQ(dispatch->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);

    // Preset to a non-null value, so the check below shows that a failed lookup clears the
    // caller's pointer.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(q->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(q->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

// The object is made without the fixture, because the test must drop the last reference itself. A
// new object starts with one reference, so the first AddRef gives 2; q dangles after the Release
// that returns 0.
TEST(ObjectLifetime, LastReleaseDestroysTheObjectAndTellsTheHost) {
    TestHost host;
    IQuorvel* q = new CQuorvel(host);
    EXPECT_EQ(host.Live(), 1);
    EXPECT_EQ(q->AddRef(), 2u);
    EXPECT_EQ(q->Release(), 1u);
    EXPECT_EQ(host.Live(), 1);
    EXPECT_EQ(q->Release(), 0u);
    EXPECT_EQ(host.Created(), 1);
    EXPECT_EQ(host.Live(), 0);
}

// An outer object that counts what the inner one delegates to it.
struct CountingOuter : IUnknown {
    // The one reference stands for the test's own hold. The outer lives on the stack, so Release
    // only counts and deletes nothing.
    ULONG refs = 1;
    int queries = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        ++queries;
        *ppv = this;
        ++refs;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

TEST(ObjectAggregation, InnerInterfacesDelegateToTheOuterObject) {
    TestHost host;
    CountingOuter outer;
    // Kept as the class type because InternalQueryInterface and the delete below are used on the
    // class, while calls through q take the delegating path.
    auto* inner = new CQuorvel(host, &outer);
    IQuorvel* q = inner;
    EXPECT_EQ(q->AddRef(), 2u);
    EXPECT_EQ(q->Release(), 1u);
    void* found = nullptr;
    EXPECT_EQ(q->QueryInterface(IID_IUnknown, &found), S_OK);
    EXPECT_EQ(found, static_cast<void*>(&outer));
    EXPECT_EQ(outer.queries, 1);
    // The delegated query raised the outer's count from 1 to 2; this gives that reference back.
    EXPECT_EQ(outer.Release(), 1u);

    // The aggregate's own lookup finds the inner interfaces and references them through the outer.
    ISupportErrorInfo* errorInfo = nullptr;
    ASSERT_EQ(inner->InternalQueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errorInfo)), S_OK);
    EXPECT_EQ(outer.refs, 2u);
    EXPECT_EQ(errorInfo->Release(), 1u);
    found = reinterpret_cast<void*>(1);
    // The lookup refuses IUnknown, since an aggregate's identity is the outer object's.
    EXPECT_EQ(inner->InternalQueryInterface(IID_IUnknown, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    // AddRef and Release went to the outer, so no Release brings the inner object to its end; it
    // is deleted directly, while host and outer still exist.
    delete inner;
    EXPECT_EQ(host.Live(), 0);
}

TEST_F(ObjectTest, DispatchGoesThroughTheTypeLibrary) {
    UINT count = 0;
    EXPECT_EQ(q->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(q->GetTypeInfoCount(nullptr), E_POINTER);
    EXPECT_EQ(q->GetTypeInfo(0, 0, nullptr), E_POINTER);

    ComRef<ITypeInfo> first;
    ComRef<ITypeInfo> other;
    ASSERT_EQ(q->GetTypeInfo(0, 0, first.Put()), S_OK);
    // Index 5 is accepted although the count is 1, and gives the same pointer as index 0.
    ASSERT_EQ(q->GetTypeInfo(5, 0, other.Put()), S_OK);
    EXPECT_EQ(first.Get(), other.Get());

    static const struct {
        const wchar_t* name;
        DISPID id;
    } names[] = {{L"Value", 0}, {L"AboutBox", 34}, {L"Compare", 39}, {L"WeekInfo", 48}, {L"FiscalQuarter", 12}};
    for (const auto& row : names) {
        LPOLESTR name = const_cast<LPOLESTR>(row.name);
        // Value's DISPID is 0, so a zero preset would hide a call that wrote nothing.
        DISPID id = -99;
        EXPECT_EQ(q->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
        EXPECT_EQ(id, row.id) << row.name;
    }

    SetValue(Serial(2003, 3, 31, 10, 20, 30));
    DISPPARAMS none = {};
    VARIANT result;
    // One result serves all the calls without being cleared between them: a date, a long and a
    // short own no memory.
    VariantInit(&result);
    ASSERT_EQ(q->Invoke(0, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(&result), VT_DATE);
    EXPECT_EQ(V_DATE(&result), Serial(2003, 3, 31, 10, 20, 30));
    // 12 is FiscalQuarter's DISPID from the table above. March is in calendar quarter 1, so the 4
    // shows that the fiscal year counts.
    ASSERT_EQ(q->Invoke(12, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), 4);

    // Omitted optional arguments take the library's defaults: the day of the calendar year of the value.
    ASSERT_EQ(q->Invoke(35, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(&result), VT_I2);
    // 31 + 28 + 31 = 90 for 31 March 2003.
    EXPECT_EQ(V_I2(&result), 90);

    // The value parameter of a put accessor has no name of its own (the dispatch description lists the
    // seven IUnknown and IDispatch members first, so the Value put is its ninth function).
    ComRef<ITypeInfo> info;
    ASSERT_EQ(q->GetTypeInfo(0, 0, info.Put()), S_OK);
    FuncDescRef putDesc;
    // The index counts from zero, so the seven inherited members take 0 to 6 and the ninth
    // function is 8.
    ASSERT_EQ(putDesc.Fetch(info.Get(), 8), S_OK);
    EXPECT_EQ(putDesc->invkind, INVOKE_PROPERTYPUT);
    // Room for more names than expected, so that a named value parameter would show in nameCount.
    // Unfilled slots stay null.
    BSTR putNames[3] = {};
    UINT nameCount = 0;
    EXPECT_EQ(info->GetNames(putDesc->memid, putNames, 3, &nameCount), S_OK);
    // GetNames leaves the strings to the caller to free, so each slot gets an owner before the
    // checks.
    const Bstr owned[] = {Bstr(putNames[0]), Bstr(putNames[1]), Bstr(putNames[2])};
    EXPECT_EQ(nameCount, 1u);
    EXPECT_STREQ(owned[0].Get(), L"Value");

    // A member failure surfaces as an exception carrying the member's code.
    VARIANT badMonth = I4Arg(13);
    // A property put passes its new value as a named argument with this DISPID, hence one argument
    // and one named argument in args.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS args = {&badMonth, &put, 1, 1};
    ExcepInfo exception;
    EXPECT_EQ(q->Invoke(7, IID_NULL, 0, DISPATCH_PROPERTYPUT, &args, nullptr, exception.Put(), nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, QRV_E_INVALIDVALUE);
}

TEST_F(ObjectTest, VersionIsTheFileVersionOfTheModuleHoldingTheObject) {
    Bstr version;
    ASSERT_EQ(q->get_Version(version.Put()), S_OK);
    EXPECT_STREQ(version.Get(), L"6.0.1.2");
    // The version does not depend on the value, so a NULL one gives the same text.
    SetNull();
    ASSERT_EQ(q->get_Version(version.Put()), S_OK);
    EXPECT_STREQ(version.Get(), L"6.0.1.2");
    EXPECT_EQ(q->get_Version(nullptr), E_POINTER);
}

}  // namespace
