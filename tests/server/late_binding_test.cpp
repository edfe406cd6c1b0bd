// Late binding through IDispatch over the registered type library, and the life of the cached type
// information. Runs in a Wine prefix of its own, since it registers and unregisters the DLL.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"
#include "tests/support/counted_dispatch.h"
#include "tests/support/member_name_forms.h"
#include "tests/support/private_bytes.h"
#include "tests/support/variant_args.h"

#include <windows.h>
#include <activscp.h>
#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr HRESULT InvalidValue = static_cast<HRESULT>(0x800A017C);

HRESULT PutProperty(IDispatch* object, DISPID id, VARIANT value, EXCEPINFO* exception = nullptr) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, exception, nullptr);
}

HRESULT GetProperty(IDispatch* object, DISPID id, VARIANT* result) {
    DISPPARAMS none{};
    return object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

DISPID DispidOf(IDispatch* object, const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id)) ? id : DISPID_UNKNOWN;
}

// The quarter of the fiscal year that starts in April, the object's default first month.
LONG FiscalQuarterOf(DATE date) {
    SYSTEMTIME civil{};
    VariantTimeToSystemTime(date, &civil);
    return (civil.wMonth + 8) % 12 / 3 + 1;
}

// One question to GetIDsOfNames: the names in order, an empty entry standing for a null name.
using NameRow = std::vector<std::optional<std::wstring>>;

// Every name the description holds, as declared, upper-cased and lower-cased; then names that the object
// must answer exactly as the description does although no member is called so.
std::vector<NameRow> NameRows(ITypeInfo* info) {
    std::vector<NameRow> rows;
    for (const std::wstring& name : FunctionNames(info)) {
        for (const std::wstring& form : CaseForms(name))
            rows.push_back({form});
    }
    const std::wstring longName(5000, L'q');
    std::wstring longMember;
    while (longMember.size() < 300)
        longMember += L"FiscalQuarter";
    const NameRow others[] = {
        // Not members, or not quite.
        {L"NoSuchMember"},
        {L""},
        {std::nullopt},
        {longName},
        {longMember},
        {L"FiscalQuarte"},
        {L"FiscalQuarterX"},
        {L"Value "},
        {L" Value"},
        {L"Val-ue"},
        {L"Val\x01ue"},
        {L"Value\x7f"},
        {L"Hour_24"},
        {L"Hour2"},
        // Non-ASCII: accents, full width, ignorable and ligature characters, and the letters that change
        // case outside ASCII (Turkish dotted and dotless i, long s, Kelvin sign).
        {L"V\u00e1lue"},
        {L"\uff36\uff41\uff4c\uff55\uff45"},
        {L"Val\u00adue"},
        {L"Value\u200b"},
        {L"\ufb01scalQuarter"},
        {L"DAY\u0130NFO"},
        {L"day\u0131nfo"},
        {L"\u017fecond"},
        {L"WEE\u212aINFO"},
        // Members of the interface it derives from.
        {L"QueryInterface"},
        {L"invoke"},
        {L"GetIDsOfNames"},
        // A member with its named parameters, in any case and order, known and unknown.
        {L"EnumWeekdays", L"Weekday"},
        {L"enumweekdays", L"ARRAY", L"StartDate", L"weekofmonth", L"EndDate", L"Count"},
        {L"EnumWeekdays", L"NoSuchParameter", L"Weekday"},
        {L"EnumWeekdays", std::nullopt},
        {L"EnumWeekdays", L""},
        // A property with a put accessor, whose value parameter has no name.
        {L"FirstMonth", L"pVal"},
        {L"FirstMonth", L"newVal"},
        {L"firstmonth", L"FirstMonth"},
        // Several unknown names at once.
        {L"NoSuchMember", L"Weekday"},
        {L"Nope1", L"Nope2", L"Nope3"}};
    rows.insert(rows.end(), std::begin(others), std::end(others));
    return rows;
}

std::string Show(const NameRow& row) {
    std::string shown;
    for (const auto& name : row)
        shown += (shown.empty() ? "" : ", ") + (name ? "\"" + Narrow(name->c_str()).substr(0, 40) + "\"" : "null");
    return "{" + shown + "}";
}

// The rows where the object's GetIDsOfNames differs from the description's, in the HRESULT or any DISPID.
std::vector<std::string> Differences(IDispatch* object, ITypeInfo* info, const std::vector<NameRow>& rows, LCID lcid) {
    constexpr DISPID Untouched = 0x0badf00d;
    std::vector<std::string> differences;
    for (const NameRow& row : rows) {
        std::vector<LPOLESTR> names;
        for (const auto& name : row)
            names.push_back(name ? const_cast<LPOLESTR>(name->c_str()) : nullptr);
        const UINT count = static_cast<UINT>(names.size());
        std::vector<DISPID> ours(count, Untouched);
        std::vector<DISPID> theirs(count, Untouched);
        const HRESULT ourResult = object->GetIDsOfNames(IID_NULL, names.data(), count, lcid, ours.data());
        const HRESULT theirResult = info->GetIDsOfNames(names.data(), count, theirs.data());
        if (ourResult != theirResult || ours != theirs) {
            char results[40];
            std::snprintf(results, sizeof results, "hr %08lx/%08lx", static_cast<unsigned long>(ourResult),
                          static_cast<unsigned long>(theirResult));
            std::string ids;
            for (UINT i = 0; i < count; ++i)
                ids += " " + std::to_string(ours[i]) + "/" + std::to_string(theirs[i]);
            differences.push_back(Show(row) + " lcid " + std::to_string(lcid) + ": " + results + ", ids (ours/theirs)" +
                                  ids);
        }
    }
    return differences;
}

// The days of one weekday (1 Sunday to 7 Saturday) from 2003-01-01 to 2003-03-31, found through the
// platform's calendar.
std::vector<DATE> FirstQuarter2003(LONG weekday) {
    SYSTEMTIME first{2003, 1, 0, 1, 0, 0, 0, 0};
    SYSTEMTIME last{2003, 3, 0, 31, 0, 0, 0, 0};
    DATE from = 0;
    DATE to = 0;
    SystemTimeToVariantTime(&first, &from);
    SystemTimeToVariantTime(&last, &to);
    std::vector<DATE> days;
    for (DATE day = from; day <= to; ++day) {
        SYSTEMTIME civil{};
        VariantTimeToSystemTime(day, &civil);
        if (civil.wDayOfWeek + 1 == weekday) days.push_back(day);
    }
    return days;
}

// The dates of an array of dates, or nothing when the variant holds none.
std::vector<DATE> DatesIn(const VARIANT& v) {
    std::vector<DATE> dates;
    if (V_VT(&v) != (VT_ARRAY | VT_DATE)) return dates;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(V_ARRAY(&v), 1, &lower);
    SafeArrayGetUBound(V_ARRAY(&v), 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        DATE date = 0;
        SafeArrayGetElement(V_ARRAY(&v), &i, &date);
        dates.push_back(date);
    }
    return dates;
}

// Something a caller's variable can own, which counts the references it is given.
struct Counted : IUnknown {
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IUnknown) ? this : nullptr;
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    ULONG refs = 1;
};

// A client's own date object: its default property gives 2020-12-31. It counts the references it is given.
struct DateObject : CountedDispatch {
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != DISPID_VALUE || !result) return DISP_E_MEMBERNOTFOUND;
        *result = DateArg(44196.0);
        return S_OK;
    }
};

// A script site that offers the object as the global item "o", and a client's date object as
// "clientDate" when there is one, and keeps the script errors.
struct ScriptSite : IActiveScriptSite {
    explicit ScriptSite(IDispatch* object, IDispatch* clientDate = nullptr)
        : object_(object), clientDate_(clientDate) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IActiveScriptSite) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetLCID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** typeInfo) override {
        if (item) *item = nullptr;
        if (typeInfo) *typeInfo = nullptr;
        IDispatch* found = lstrcmpiW(name, L"o") == 0                           ? object_
                           : clientDate_ && lstrcmpiW(name, L"clientDate") == 0 ? clientDate_
                                                                                : nullptr;
        if (!found) return TYPE_E_ELEMENTNOTFOUND;
        if ((mask & SCRIPTINFO_IUNKNOWN) && item) {
            found->AddRef();
            *item = found;
        }
        return S_OK;
    }
    bool HasClientDate() const { return clientDate_ != nullptr; }
    STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
        ExcepInfo exception;
        error->GetExceptionInfo(exception.Put());
        errors.push_back(Narrow(exception->bstrDescription) + " " + std::to_string(exception->scode));
        return S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }

    std::vector<std::string> errors;

private:
    IDispatch* object_;
    IDispatch* clientDate_;
};

// A script engine of `language` ("VBScript", "JScript") started on `site` with its items added.
struct Script {
    HRESULT Start(const wchar_t* language, ScriptSite& site) {
        CLSID engineClass{};
        HRESULT hr = CLSIDFromProgID(language, &engineClass);
        if (SUCCEEDED(hr))
            hr =
                CoCreateInstance(engineClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IActiveScript), engine.PutVoid());
        if (SUCCEEDED(hr)) hr = engine->QueryInterface(__uuidof(IActiveScriptParse), parser.PutVoid());
        if (SUCCEEDED(hr)) hr = engine->SetScriptSite(&site);
        if (SUCCEEDED(hr)) hr = parser->InitNew();
        if (SUCCEEDED(hr)) hr = engine->AddNamedItem(L"o", SCRIPTITEM_ISVISIBLE);
        if (SUCCEEDED(hr) && site.HasClientDate()) hr = engine->AddNamedItem(L"clientDate", SCRIPTITEM_ISVISIBLE);
        if (SUCCEEDED(hr)) hr = engine->SetScriptState(SCRIPTSTATE_STARTED);
        return hr;
    }
    // Runs code, or evaluates an expression into `result`.
    HRESULT Run(const wchar_t* code, VARIANT* result = nullptr) {
        ExcepInfo exception;
        return parser->ParseScriptText(code, nullptr, nullptr, nullptr, 0, 0, result ? SCRIPTTEXT_ISEXPRESSION : 0,
                                       result, exception.Put());
    }
    ~Script() {
        if (engine) engine->Close();
    }

    ComRef<IActiveScript> engine;
    ComRef<IActiveScriptParse> parser;
};

// Runs body(t) for t = 0 .. count-1, each on a new single-threaded apartment, all starting together.
template <class Body>
void InApartmentsAtOnce(int count, Body body) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            ++ready;
            while (ready < count)
                std::this_thread::yield();
            body(t);
            CoUninitialize();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

class LateBindingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override {
        ASSERT_NE(Dll().registerServer, nullptr);
        ASSERT_EQ(Dll().registerServer(), S_OK);
    }
    void TearDown() override {
        factory_.Reset();
        EXPECT_EQ(Dll().canUnloadNow(), S_OK);
    }

    void GetFactory() { ASSERT_EQ(Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, factory_.PutVoid()), S_OK); }
    void Create(ComRef<IDispatch>& object) {
        if (!factory_) GetFactory();
        ASSERT_EQ(factory_->CreateInstance(nullptr, IID_IDispatch, object.PutVoid()), S_OK);
    }
    static HRESULT LoadRegisteredLibrary() {
        ComRef<ITypeLib> library;
        return LoadRegTypeLib(LIBID_Quorvel6Lib, KALVOR_TYPELIB_MAJOR, KALVOR_TYPELIB_MINOR, 0, library.Put());
    }
    // The registered description, loaded apart from the object's cache.
    static HRESULT LoadDescription(ComRef<ITypeInfo>& info) {
        ComRef<ITypeLib> library;
        const HRESULT hr =
            LoadRegTypeLib(LIBID_Quorvel6Lib, KALVOR_TYPELIB_MAJOR, KALVOR_TYPELIB_MINOR, 0, library.Put());
        return FAILED(hr) ? hr : library->GetTypeInfoOfGuid(IID_IQuorvel3, info.Put());
    }

    ComRef<IClassFactory> factory_;
};

// Several apartments create objects, call them late-bound and release them at once; the class object is
// shared, each object and the type information are not harmed by the others.
TEST_F(LateBindingTest, ApartmentsAtOnce) {
    constexpr int Threads = 8;
    constexpr int Rounds = 40;
    std::atomic<int> failures{0};
    std::vector<IUnknown*> classObjects(Threads);
    InApartmentsAtOnce(Threads, [&](int t) {
        for (int round = 0; round < Rounds; ++round) {
            ComRef<IClassFactory> factory;
            ComRef<IDispatch> object;
            HRESULT hr = round % 2 ? CoCreateInstance(CLSID_Quorvel, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                                      object.PutVoid())
                                   : Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid());
            if (SUCCEEDED(hr) && factory) {
                classObjects[t] = factory.Get();
                hr = factory->CreateInstance(nullptr, IID_IDispatch, object.PutVoid());
            }
            const DATE date = 36000.0 + t * 1000 + round * 29;
            VARIANT quarter;
            VariantInit(&quarter);
            if (FAILED(hr) || PutProperty(object.Get(), DispidOf(object.Get(), L"Value"), DateArg(date)) != S_OK ||
                GetProperty(object.Get(), DispidOf(object.Get(), L"FiscalQuarter"), &quarter) != S_OK ||
                V_VT(&quarter) != VT_I4 || V_I4(&quarter) != FiscalQuarterOf(date)) {
                ++failures;
            }
        }
    });
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Dll().canUnloadNow(), S_OK);
    GetFactory();
    for (IUnknown* classObject : classObjects)
        EXPECT_EQ(factory_.Get(), classObject);
}

TEST_F(LateBindingTest, DispatchMembers) {
    ComRef<IDispatch> object;
    Create(object);
    UINT count = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    // Every index yields the one description, which the cache hands out with a reference each.
    ComRef<ITypeInfo> first;
    ComRef<ITypeInfo> fifth;
    ASSERT_EQ(object->GetTypeInfo(0, 0, first.Put()), S_OK);
    ASSERT_EQ(object->GetTypeInfo(5, 0x0411, fifth.Put()), S_OK);
    EXPECT_EQ(first.Get(), fifth.Get());
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(first->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(IID_IQuorvel3, attr->guid));
    first->ReleaseTypeAttr(attr);

    static const struct {
        const wchar_t* name;
        DISPID dispid;
    } NameRows[] = {
        {L"Value", 0},          {L"AboutBox", 34},         {L"Compare", 39},          {L"WeekInfo", 48},
        {L"fiscalquarter", 12}, {L"EraSystem", 100},       {L"ERANAME", 101},         {L"FiscalEraName", 102},
        {L"IsoWeek", 110},      {L"isoyear", 111},         {L"IsoWeekday", 112},      {L"IsoWeeksInYear", 113},
        {L"IsoWeekDate", 114},  {L"DateFromIsoWeek", 115}, {L"HolidayCalendar", 120}, {L"extraholidays", 122},
        {L"Weekday", 31},       {L"Weekdays", 129},        {L"FormatDate", 130},      {L"parsedate", 131},
        {L"Age", 132},          {L"schoolentryyear", 133}, {L"RollBusinessDay", 134}, {L"PAYMENTDATE", 135},
        {L"ExtraWorkdays", 136}};
    for (const auto& row : NameRows)
        EXPECT_EQ(row.dispid, DispidOf(object.Get(), row.name)) << Narrow(row.name);

    // All names at once: the member and its parameters.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Compare"), const_cast<LPOLESTR>(L"Date2"),
                        const_cast<LPOLESTR>(L"Date1")};
    DISPID ids[3] = {};
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
    EXPECT_EQ(ids[0], 39);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
}

TEST_F(LateBindingTest, InvokeRunsTheVtableMembers) {
    ComRef<IDispatch> object;
    Create(object);
    ComRef<IQuorvel> early;
    ASSERT_EQ(object->QueryInterface(IID_IQuorvel, early.PutVoid()), S_OK);

    const DATE date = 45429.75;  // 2024-05-17 18:00
    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, DateArg(date)), S_OK);
    VARIANT lateValue;
    VARIANT earlyValue;
    VariantInit(&lateValue);
    VariantInit(&earlyValue);
    ASSERT_EQ(GetProperty(object.Get(), DISPID_VALUE, &lateValue), S_OK);
    ASSERT_EQ(early->get_Value(&earlyValue), S_OK);
    EXPECT_EQ(V_VT(&lateValue), VT_DATE);
    EXPECT_EQ(V_VT(&earlyValue), V_VT(&lateValue));
    EXPECT_EQ(V_DATE(&earlyValue), V_DATE(&lateValue));

    // Omitted arguments take their defaults: the next Sunday after the object's own date.
    VARIANT next;
    VariantInit(&next);
    DISPPARAMS none{};
    ASSERT_EQ(object->Invoke(41, IID_NULL, 0, DISPATCH_METHOD, &none, &next, nullptr, nullptr), S_OK);
    ASSERT_EQ(V_VT(&next), VT_DATE);
    EXPECT_EQ(45431.0, V_DATE(&next));

    // A failing member reaches the client as an exception carrying its HRESULT; the error object that
    // was pending on the thread is cleared first.
    ComRef<IErrorInfo> stale;
    CreateErrorInfo(reinterpret_cast<ICreateErrorInfo**>(stale.Put()));
    SetErrorInfo(0, stale.Get());
    ExcepInfo exception;
    EXPECT_EQ(PutProperty(object.Get(), 7, I4Arg(13), exception.Put()), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);
    ComRef<IErrorInfo> pending;
    EXPECT_EQ(GetErrorInfo(0, pending.Put()), S_FALSE);
}

// IQuorvel2's own members through IDispatch: a setting put and read back, a default Form, a named Form, and 380
// for a Form out of range before the NULL value is looked at.
TEST_F(LateBindingTest, InvokeRunsTheEraMembers) {
    ComRef<IDispatch> object;
    Create(object);
    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, DateArg(46381.0)), S_OK);  // 2026-12-25
    ASSERT_EQ(PutProperty(object.Get(), 100, I4Arg(1)), S_OK);
    Variant result;
    ASSERT_EQ(GetProperty(object.Get(), 100, result.Put()), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_I4);
    EXPECT_EQ(V_I4(result.Get()), 1);
    ASSERT_EQ(GetProperty(object.Get(), 101, result.Put()), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_BSTR);
    EXPECT_STREQ(V_BSTR(result.Get()), L"\u4EE4\u548C");

    VARIANT form = I4Arg(3);
    DISPID formId = 0;
    DISPPARAMS named{&form, &formId, 1, 1};
    ASSERT_EQ(object->Invoke(102, IID_NULL, 0, DISPATCH_PROPERTYGET, &named, result.Put(), nullptr, nullptr), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_BSTR);
    EXPECT_STREQ(V_BSTR(result.Get()), L"R");

    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, NullArg()), S_OK);
    VARIANT bad = I4Arg(4);
    DISPPARAMS positional{&bad, nullptr, 1, 0};
    ExcepInfo exception;
    EXPECT_EQ(
        object->Invoke(101, IID_NULL, 0, DISPATCH_PROPERTYGET, &positional, result.Put(), exception.Put(), nullptr),
        DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);
    EXPECT_EQ(PutProperty(object.Get(), 100, I4Arg(3), exception.Put()), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);
    ASSERT_EQ(GetProperty(object.Get(), 100, result.Put()), S_OK);
    EXPECT_EQ(V_I4(result.Get()), 1);
}

// The ISO week members through IDispatch: getters as VT_I2 and VT_BSTR, DateFromIsoWeek with positional
// arguments (last first), its default Weekday and a named one; 380 for a field out of range on a NULL value,
// the dispatch layer's overflow for a year no short holds, and a week left out.
TEST_F(LateBindingTest, InvokeRunsTheIsoWeekMembers) {
    ComRef<IDispatch> object;
    Create(object);
    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, DateArg(46381.5)), S_OK);  // 2026-12-25 12:00
    Variant result;
    ASSERT_EQ(GetProperty(object.Get(), 110, result.Put()), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_I2);
    EXPECT_EQ(V_I2(result.Get()), 52);
    ASSERT_EQ(GetProperty(object.Get(), 113, result.Put()), S_OK);
    EXPECT_EQ(V_I2(result.Get()), 53);
    ASSERT_EQ(GetProperty(object.Get(), 114, result.Put()), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_BSTR);
    EXPECT_STREQ(V_BSTR(result.Get()), L"2026-W52-5");

    const auto call = [&](std::vector<VARIANT> reversed, std::vector<DISPID> names, ExcepInfo* exception,
                          UINT* argumentError) {
        DISPPARAMS params{reversed.data(), names.empty() ? nullptr : names.data(), static_cast<UINT>(reversed.size()),
                          static_cast<UINT>(names.size())};
        return object->Invoke(115, IID_NULL, 0, DISPATCH_METHOD, &params, result.Put(),
                              exception ? exception->Put() : nullptr, argumentError);
    };
    ASSERT_EQ(call({I2Arg(1), I2Arg(2009)}, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_DATE);
    EXPECT_EQ(V_DATE(result.Get()), 39811.0);  // 2008-12-29, a Monday
    ASSERT_EQ(call({I4Arg(7), I2Arg(53), I2Arg(2020)}, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_DATE(result.Get()), 44199.0);  // 2021-01-03
    // Weekday by name (its position, 2), the year and week by position.
    ASSERT_EQ(call({I2Arg(6), I2Arg(53), I2Arg(2004)}, {2}, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_DATE(result.Get()), 38353.0);  // 2005-01-01
    ASSERT_EQ(call({I2Arg(6), I2Arg(52), I2Arg(9999)}, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_NULL);

    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, NullArg()), S_OK);
    ExcepInfo exception;
    EXPECT_EQ(call({I2Arg(53), I2Arg(2021)}, {}, &exception, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);
    EXPECT_EQ(call({I2Arg(1), I4Arg(70000)}, {}, &exception, nullptr), DISP_E_OVERFLOW);
    // Too few arguments: the type information counts them before it looks for any.
    EXPECT_EQ(call({I2Arg(2020)}, {}, &exception, nullptr), DISP_E_BADPARAMCOUNT);
    ASSERT_EQ(GetProperty(object.Get(), DISPID_VALUE, result.Put()), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_NULL);
}

// The text members through IDispatch, positional (last first) and named: FormatDate of a date and of the
// value (Date left out), its pattern refused before a NULL value is looked at; ParseDate with its default
// Mode and a named one, a text by reference, and 380 for a Mode out of range. FormatDate uses the current
// eras under the default EraSystem.
TEST_F(LateBindingTest, InvokeRunsTheTextMembers) {
    ComRef<IDispatch> object;
    Create(object);
    const DATE afternoon = 46381.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;  // 2026-12-25 13:05:09
    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, DateArg(afternoon)), S_OK);
    Variant result;
    const auto call = [&](DISPID member, std::vector<VARIANT> reversed, std::vector<DISPID> names,
                          ExcepInfo* exception = nullptr) {
        DISPPARAMS params{reversed.data(), names.empty() ? nullptr : names.data(), static_cast<UINT>(reversed.size()),
                          static_cast<UINT>(names.size())};
        return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, result.Put(),
                              exception ? exception->Put() : nullptr, nullptr);
    };
    const auto text = [&] { return V_VT(result.Get()) == VT_BSTR ? std::wstring(V_BSTR(result.Get())) : L"?"; };

    TextArg clock(L"yyyy/mm/dd hh:mm:ss AM/PM");
    ASSERT_EQ(call(130, {clock.v, DateArg(afternoon - 1)}, {}), S_OK);
    EXPECT_EQ(text(), L"2026/12/24 01:05:09 PM");
    TextArg era(L"ggge年m月d日");
    ASSERT_EQ(call(130, {era.v}, {1}), S_OK);
    EXPECT_EQ(text(), L"令和8年12月25日");
    TextArg named(L"gee.mm.dd");
    ASSERT_EQ(call(130, {named.v, DateArg(43586.0)}, {1, 0}), S_OK);  // 2019-05-01
    EXPECT_EQ(text(), L"R01.05.01");

    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, NullArg()), S_OK);
    ASSERT_EQ(call(130, {era.v}, {1}), S_OK);
    EXPECT_EQ(text(), L"");
    TextArg lone(L"d days");
    ExcepInfo exception;
    EXPECT_EQ(call(130, {lone.v}, {1}, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);

    TextArg typed(L"R8.12.25");
    ASSERT_EQ(call(131, {typed.v}, {}), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_DATE);
    EXPECT_EQ(V_DATE(result.Get()), 46381.0);
    TextArg afterItsEnd(L"H31.5.1");
    ASSERT_EQ(call(131, {I4Arg(0), afterItsEnd.v}, {}), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_DATE);
    EXPECT_EQ(V_DATE(result.Get()), 43586.0);  // 2019-05-01
    ASSERT_EQ(call(131, {I4Arg(1), afterItsEnd.v}, {1, 0}), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_NULL);
    ASSERT_EQ(call(131, {afterItsEnd.v, I2Arg(1)}, {0, 1}), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_NULL);
    VARIANT variable = typed.v;
    ASSERT_EQ(call(131, {RefArg(&variable)}, {}), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_DATE);
    EXPECT_EQ(V_DATE(result.Get()), 46381.0);
    ASSERT_EQ(call(131, {NullArg()}, {}), S_OK);
    EXPECT_EQ(V_VT(result.Get()), VT_NULL);
    EXPECT_EQ(call(131, {I4Arg(2), typed.v}, {}, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);
}

// The calendar members through IDispatch, positional (last first) and named: Age of the value (Date left
// out) and before birth, SchoolEntryYear, RollBusinessDay with its default Roll and a named one,
// PaymentDate with and without its Roll, and ExtraWorkdays put and read back. Dates are serials:
// 2026-12-25 is 46381.
TEST_F(LateBindingTest, InvokeRunsTheCalendarMembers) {
    ComRef<IDispatch> object;
    Create(object);
    ASSERT_EQ(PutProperty(object.Get(), DISPID_VALUE, DateArg(46381.25)), S_OK);
    Variant result;
    const auto call = [&](DISPID member, std::vector<VARIANT> reversed, std::vector<DISPID> names,
                          ExcepInfo* exception = nullptr) {
        DISPPARAMS params{reversed.data(), names.empty() ? nullptr : names.data(), static_cast<UINT>(reversed.size()),
                          static_cast<UINT>(names.size())};
        return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, result.Put(),
                              exception ? exception->Put() : nullptr, nullptr);
    };
    const auto date = [&] { return V_VT(result.Get()) == VT_DATE ? V_DATE(result.Get()) : -1.0; };
    ExcepInfo exception;

    ASSERT_EQ(call(132, {DateArg(33232.0)}, {}), S_OK);  // born 1990-12-25
    ASSERT_EQ(V_VT(result.Get()), VT_I4);
    EXPECT_EQ(V_I4(result.Get()), 36);
    ASSERT_EQ(call(132, {DateArg(36951.0), DateArg(36585.0)}, {}), S_OK);  // 2000-02-29 to 2001-03-01
    EXPECT_EQ(V_I4(result.Get()), 1);
    ASSERT_EQ(call(132, {DateArg(36585.0), DateArg(36950.0)}, {0, 1}), S_OK);  // named: to 2001-02-28
    EXPECT_EQ(V_I4(result.Get()), 0);
    EXPECT_EQ(call(132, {DateArg(46382.0)}, {}, &exception), DISP_E_EXCEPTION);  // born after the value
    EXPECT_EQ(exception->scode, InvalidValue);

    ASSERT_EQ(call(133, {DateArg(43923.0)}, {}), S_OK);  // born 2020-04-02
    ASSERT_EQ(V_VT(result.Get()), VT_I2);
    EXPECT_EQ(V_I2(result.Get()), 2027);

    ASSERT_EQ(call(134, {DateArg(46418.0)}, {}), S_OK);  // Sunday 2027-01-31 follows to 02-01
    EXPECT_EQ(date(), 46419.0);
    ASSERT_EQ(call(134, {I4Arg(3), DateArg(46418.0)}, {}), S_OK);
    EXPECT_EQ(date(), 46416.0);
    ASSERT_EQ(call(134, {I4Arg(2), DateArg(46418.0)}, {1, 0}), S_OK);
    EXPECT_EQ(date(), 46416.0);
    EXPECT_EQ(call(134, {I4Arg(5), NullArg()}, {}, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);

    ASSERT_EQ(call(135, {I2Arg(0), I2Arg(1), I2Arg(0), DateArg(46381.0)}, {}), S_OK);
    EXPECT_EQ(date(), 46419.0);  // 末締め翌月末払い: 2027-01-31 is a Sunday
    ASSERT_EQ(call(135, {I4Arg(2), I2Arg(0), I2Arg(1), I2Arg(0), DateArg(46381.0)}, {}), S_OK);
    EXPECT_EQ(date(), 46416.0);
    ASSERT_EQ(call(135, {I2Arg(10), I2Arg(1), I2Arg(20)}, {3, 2, 1}), S_OK);  // the value: 2026-12-25
    EXPECT_EQ(date(), 46428.0);                                               // 2027-02-10
    EXPECT_EQ(call(135, {I2Arg(10), I2Arg(0), I2Arg(20), NullArg()}, {}, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);

    SAFEARRAYBOUND bound{2, 1};
    SafeArrayRef days(SafeArrayCreate(VT_DATE, 1, &bound));
    {
        const SafeArrayData<double> cells(days.Get());
        cells.Cells()[0] = 46418.0;
        cells.Cells()[1] = 46396.0;  // 2027-01-09, a Saturday
    }
    VARIANT list;
    V_VT(&list) = VT_ARRAY | VT_DATE;
    V_ARRAY(&list) = days.Get();
    ASSERT_EQ(PutProperty(object.Get(), 136, list), S_OK);
    ASSERT_EQ(GetProperty(object.Get(), 136, result.Put()), S_OK);
    ASSERT_EQ(V_VT(result.Get()), VT_ARRAY | VT_VARIANT);
    LONG upper = -1;
    ASSERT_EQ(SafeArrayGetUBound(V_ARRAY(result.Get()), 1, &upper), S_OK);
    EXPECT_EQ(upper, 1);
    ASSERT_EQ(call(134, {DateArg(46418.0)}, {}), S_OK);  // a workday now
    EXPECT_EQ(date(), 46418.0);
    EXPECT_EQ(PutProperty(object.Get(), 136, DateArg(46418.0), exception.Put()), DISP_E_EXCEPTION);
    EXPECT_EQ(exception->scode, InvalidValue);
}

// Single names, named arguments and names of no member: the object answers every one as the description does,
// whatever the locale argument or the thread's locale, and again once the description has been reloaded.
TEST_F(LateBindingTest, NamesAsTheDescriptionAnswersThem) {
    ComRef<ITypeInfo> description;
    ASSERT_EQ(LoadDescription(description), S_OK);
    const std::vector<NameRow> rows = NameRows(description.Get());
    const NameRow aboutBox{std::wstring(L"AboutBox")};
    ASSERT_NE(rows.end(), std::find(rows.begin(), rows.end(), aboutBox));

    static const LCID Locales[] = {0, 0x0409, 0x0411, 0x041f};
    for (int generation = 0; generation < 2; ++generation) {
        ComRef<IDispatch> object;
        Create(object);
        for (LCID lcid : Locales)
            EXPECT_EQ(Differences(object.Get(), description.Get(), rows, lcid), std::vector<std::string>{});
        // Turkish, where the upper case of i is not I.
        const LCID thread = GetThreadLocale();
        SetThreadLocale(MAKELCID(MAKELANGID(LANG_TURKISH, SUBLANG_TURKISH_TURKEY), SORT_DEFAULT));
        EXPECT_EQ(Differences(object.Get(), description.Get(), rows, 0), std::vector<std::string>{});
        SetThreadLocale(thread);
        // The last object goes, and the cache with it; the next generation loads the description again.
        object.Reset();
        factory_.Reset();
        ASSERT_EQ(Dll().canUnloadNow(), S_OK);
    }
}

// Apartments that start together, with no description cached yet, load it and look names up at once.
TEST_F(LateBindingTest, NamesFromApartmentsAtOnce) {
    constexpr int Threads = 8;
    std::vector<std::vector<std::string>> differences(Threads);
    InApartmentsAtOnce(Threads, [&](int t) {
        ComRef<ITypeInfo> description;
        ComRef<IClassFactory> factory;
        ComRef<IDispatch> object;
        if (FAILED(LoadDescription(description)) ||
            FAILED(Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid())) ||
            FAILED(factory->CreateInstance(nullptr, IID_IDispatch, object.PutVoid()))) {
            differences[t].push_back("no object or no description");
            return;
        }
        const std::vector<NameRow> rows = NameRows(description.Get());
        for (int round = 0; round < 3; ++round) {
            for (const std::string& difference : Differences(object.Get(), description.Get(), rows, 0))
                differences[t].push_back(difference);
        }
    });
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(differences[t], std::vector<std::string>{}) << "apartment " << t;
}

// EnumWeekdays through IDispatch::Invoke with Array passed by reference, as script engines pass a variable:
// the member's array replaces what the variable held, which is released once; a call that fails before the
// member runs leaves the variable alone.
TEST_F(LateBindingTest, EnumWeekdaysReplacesTheVariable) {
    ComRef<IDispatch> object;
    Create(object);
    const std::vector<DATE> mondays = FirstQuarter2003(qrvMonday);
    ASSERT_EQ(mondays.size(), 13u);
    const DATE from = mondays.front() - 5;  // 2003-01-01
    const DATE to = mondays.back();         // 2003-03-31

    static const struct {
        bool named;          // Array and Weekday as named arguments
        bool weekdayIsText;  // a Weekday that does not convert, refused before the member runs
        LONG weekday;
        HRESULT result;
        bool released;  // the variable's old content
        VARTYPE after;
    } Calls[] = {
        {false, false, qrvMonday, S_OK, true, VT_ARRAY | VT_DATE},
        {true, false, qrvMonday, S_OK, true, VT_ARRAY | VT_DATE},
        {false, false, 0, DISP_E_EXCEPTION, true, VT_NULL},
        {true, false, 8, DISP_E_EXCEPTION, true, VT_NULL},
        {false, true, 0, DISP_E_TYPEMISMATCH, false, VT_UNKNOWN},
        {true, true, 0, DISP_E_TYPEMISMATCH, false, VT_UNKNOWN},
    };
    for (const auto& call : Calls) {
        SCOPED_TRACE(testing::Message() << "named " << call.named << ", weekday " << call.weekday << ", text "
                                        << call.weekdayIsText);
        Counted held;
        Variant variable;
        V_VT(variable.Get()) = VT_UNKNOWN;
        V_UNKNOWN(variable.Get()) = &held;
        TextArg text(L"no weekday");
        const VARIANT weekday = call.weekdayIsText ? text.v : I4Arg(call.weekday);
        // Named arguments come first; positional ones follow, last first.
        VARIANT arguments[4] = {RefArg(variable.Get()), weekday, DateArg(to), DateArg(from)};
        if (!call.named) std::swap(arguments[0], arguments[1]);
        DISPID names[] = {2, 3};
        DISPPARAMS params{arguments, call.named ? names : nullptr, 4, call.named ? 2u : 0u};
        VARIANT count;
        VariantInit(&count);
        ExcepInfo exception;
        UINT argumentError = 0;
        EXPECT_EQ(call.result,
                  object->Invoke(37, IID_NULL, 0, DISPATCH_METHOD, &params, &count, exception.Put(), &argumentError));
        EXPECT_EQ(call.released ? 0u : 1u, held.refs);
        EXPECT_EQ(call.after, V_VT(variable.Get()));
        if (call.result == S_OK) {
            EXPECT_EQ(mondays, DatesIn(*variable.Get()));
            EXPECT_EQ(VT_I4, V_VT(&count));
            EXPECT_EQ(V_I4(&count), 13);
        }
    }

    // A variable reused for the next call holds the new array, whatever it held before.
    Variant variable;
    for (LONG weekday : {qrvMonday, qrvMonday, qrvSunday, qrvMonday}) {
        VARIANT arguments[] = {I4Arg(weekday), RefArg(variable.Get()), DateArg(to), DateArg(from)};
        DISPPARAMS params{arguments, nullptr, 4, 0};
        VARIANT count;
        VariantInit(&count);
        ASSERT_EQ(object->Invoke(37, IID_NULL, 0, DISPATCH_METHOD, &params, &count, nullptr, nullptr), S_OK);
        const std::vector<DATE> dates = DatesIn(*variable.Get());
        EXPECT_EQ(FirstQuarter2003(weekday), dates);
        EXPECT_EQ(static_cast<LONG>(dates.size()), V_I4(&count));
    }
}

// A VBScript loop that reuses its array variable, run in this process: private bytes stay flat, and every
// call leaves the right count and an array of dates in the variable.
TEST_F(LateBindingTest, ScriptLoopKeepsMemoryFlat) {
    ComRef<IDispatch> object;
    Create(object);
    ScriptSite site(object.Get());
    Script script;
    ASSERT_EQ(script.Start(L"VBScript", site), S_OK);
    ASSERT_EQ(script.Run(L"Dim list, n, wrong\n"
                         L"wrong = 0\n"
                         L"Sub Calls(times)\n"
                         L"  Dim i\n"
                         L"  For i = 1 To times\n"
                         L"    n = o.EnumWeekdays(DateSerial(2003, 1, 1), DateSerial(2003, 3, 31), list, 2)\n"
                         L"    If n <> 13 Or VarType(list) <> 8199 Then wrong = wrong + 1\n"
                         L"  Next\n"
                         L"End Sub\n"
                         L"Calls 2000\n"),
              S_OK);
    const SIZE_T before = PrivateBytes();
    // Unreleased arrays of 13 dates add some 30 MB.
    constexpr int Calls = 200000;
    ASSERT_EQ(script.Run((L"Calls " + std::to_wstring(Calls)).c_str()), S_OK);
    const SIZE_T after = PrivateBytes();
    EXPECT_LT(after, before + 2 * 1024 * 1024) << "private bytes from " << before << " to " << after;
    VARIANT wrong;
    VariantInit(&wrong);
    ASSERT_EQ(script.Run(L"wrong", &wrong), S_OK);
    ASSERT_EQ(VariantChangeType(&wrong, &wrong, 0, VT_I4), S_OK);
    EXPECT_EQ(V_I4(&wrong), 0);
    EXPECT_EQ(site.errors, std::vector<std::string>{});
}

// The description stays cached while any object lives, plain or aggregated, and is dropped with the last
// one; a failed creation leaves no place behind. Unregistering shows which: only a load fails.
TEST_F(LateBindingTest, CacheFollowsTheLiveObjects) {
    ComRef<IDispatch> plain;
    Create(plain);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(GetProperty(plain.Get(), DISPID_VALUE, &result), S_OK);

    ASSERT_EQ(Dll().unregisterServer(), S_OK);
    const HRESULT notRegistered = LoadRegisteredLibrary();
    ASSERT_TRUE(FAILED(notRegistered));

    // An outer object that lives on the stack and leaves the aggregate's life to its own IUnknown.
    struct : IUnknown {
        STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
    } outer;
    ComRef<IUnknown> aggregate;
    GetFactory();
    ASSERT_EQ(factory_->CreateInstance(&outer, IID_IUnknown, aggregate.PutVoid()), S_OK);
    ComRef<IDispatch> aggregated;
    ASSERT_EQ(aggregate->QueryInterface(IID_IDispatch, aggregated.PutVoid()), S_OK);
    ComRef<IUnknown> refused;
    EXPECT_EQ(factory_->CreateInstance(nullptr, IID_IClassFactory, refused.PutVoid()), E_NOINTERFACE);

    plain.Reset();
    EXPECT_EQ(GetProperty(aggregated.Get(), DISPID_VALUE, &result), S_OK);
    aggregated.Reset();
    aggregate.Reset();

    // Every object is gone: the next one loads afresh, which fails while unregistered, on every call.
    ComRef<IDispatch> fresh;
    Create(fresh);
    EXPECT_EQ(GetProperty(fresh.Get(), DISPID_VALUE, &result), notRegistered);
    ComRef<ITypeInfo> info;
    EXPECT_EQ(notRegistered, fresh->GetTypeInfo(0, 0, info.Put()));
    EXPECT_EQ(info.Get(), nullptr);
    EXPECT_EQ(DispidOf(fresh.Get(), L"Value"), DISPID_UNKNOWN);

    // The vtable does not depend on the registration.
    ComRef<IQuorvel> early;
    ASSERT_EQ(fresh->QueryInterface(IID_IQuorvel, early.PutVoid()), S_OK);
    EXPECT_EQ(early->put_Value(DateArg(45429.0)), S_OK);
    short year = 0;
    EXPECT_EQ(early->get_Year(&year), S_OK);
    EXPECT_EQ(year, 2024);

    ASSERT_EQ(Dll().registerServer(), S_OK);
    EXPECT_EQ(GetProperty(fresh.Get(), DISPID_VALUE, &result), S_OK);
    EXPECT_EQ(V_VT(&result), VT_DATE);
}

// Date arguments passed by value, as text and as an object whose default property gives the date, to a
// method, a property put and a two-date method, as a script engine builds them (last first). On x64 a
// by-value VARIANT reaches the member as a pointer to the caller's copy, which the caller clears afterwards:
// a member that converted it in place would lose the string or the reference.
TEST_F(LateBindingTest, DateArgumentsByValueKeepMemoryAndReferencesFlat) {
    ComRef<IDispatch> object;
    Create(object);
    DateObject clientDate;
    const struct {
        const char* name;
        DISPID id;
        WORD flags;
        UINT dates;
    } members[] = {
        {"NextWeekday", DispidOf(object.Get(), L"NextWeekday"), DISPATCH_METHOD, 1},
        {"DateSerial", DispidOf(object.Get(), L"DateSerial"), DISPATCH_PROPERTYPUT, 1},
        {"Compare", DispidOf(object.Get(), L"Compare"), DISPATCH_METHOD, 2},
    };
    auto call = [&](const auto& member, bool asText) {
        Variant owned[3];
        UINT count = 0;
        if (member.id == members[0].id) *owned[count++].Get() = I4Arg(qrvMonday);
        for (UINT i = 0; i < member.dates; ++i) {
            VARIANT& date = *owned[count++].Get();
            if (asText) {
                V_VT(&date) = VT_BSTR;
                V_BSTR(&date) = SysAllocString(L"2020-12-31");
            } else {
                V_VT(&date) = VT_DISPATCH;
                V_DISPATCH(&date) = &clientDate;
                clientDate.AddRef();
            }
        }
        // The caller's own copies, which its owners clear after the call.
        VARIANT args[3];
        for (UINT i = 0; i < count; ++i)
            args[i] = *owned[i].Get();
        DISPID named = DISPID_PROPERTYPUT;
        const bool put = member.flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS params{args, put ? &named : nullptr, count, put ? 1u : 0u};
        Variant result;
        return object->Invoke(member.id, IID_NULL, 0, member.flags, &params, put ? nullptr : result.Put(), nullptr,
                              nullptr);
    };
    for (const auto& member : members) {
        ASSERT_NE(member.id, DISPID_UNKNOWN) << member.name;
        for (bool asText : {true, false})
            ASSERT_EQ(call(member, asText), S_OK) << member.name << (asText ? " with text" : " with an object");
    }
    const SIZE_T before = PrivateBytes();
    // A string lost per call adds some 5 MB.
    constexpr int Rounds = 30000;
    int failed = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (const auto& member : members) {
            for (bool asText : {true, false})
                failed += call(member, asText) == S_OK ? 0 : 1;
        }
    }
    const SIZE_T after = PrivateBytes();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(clientDate.Refs(), 1u) << "every reference given with an argument came back";
    EXPECT_LT(after, before + 1024 * 1024) << "private bytes from " << before << " to " << after;
}

// JScript passes every argument by value: text and a client's date object, into the same three members.
TEST_F(LateBindingTest, JScriptDateArgumentsKeepMemoryAndReferencesFlat) {
    ComRef<IDispatch> object;
    Create(object);
    DateObject clientDate;
    ScriptSite site(object.Get(), &clientDate);
    Script script;
    ASSERT_EQ(script.Start(L"JScript", site), S_OK);
    ASSERT_EQ(script.Run(L"var wrong = 0;\n"
                         L"function calls(times) {\n"
                         L"  for (var i = 0; i < times; i++) {\n"
                         L"    o.NextWeekday('2020-12-31', 2);\n"
                         L"    o.NextWeekday(clientDate, 2);\n"
                         L"    o.DateSerial = '2020-12-31';\n"
                         L"    o.DateSerial = clientDate;\n"
                         L"    if (o.Compare('2020-12-31', '2021-01-01') != 2) wrong++;\n"
                         L"    if (o.Compare(clientDate, clientDate) != 0) wrong++;\n"
                         L"  }\n"
                         L"}\n"
                         L"calls(1000);\n"),
              S_OK);
    const ULONG refs = clientDate.Refs();
    const SIZE_T before = PrivateBytes();
    // A string lost per call adds some 6 MB.
    ASSERT_EQ(script.Run(L"calls(40000);"), S_OK);
    const SIZE_T after = PrivateBytes();
    EXPECT_EQ(clientDate.Refs(), refs) << "every reference given with an argument came back";
    EXPECT_LT(after, before + 1024 * 1024) << "private bytes from " << before << " to " << after;
    VARIANT wrong;
    VariantInit(&wrong);
    ASSERT_EQ(script.Run(L"wrong", &wrong), S_OK);
    ASSERT_EQ(VariantChangeType(&wrong, &wrong, 0, VT_I4), S_OK);
    EXPECT_EQ(V_I4(&wrong), 0);
    EXPECT_EQ(site.errors, std::vector<std::string>{});
}

}  // namespace
