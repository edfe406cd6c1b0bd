// Uses the server with nothing registered: the ProgID, the class and the type library come from the
// activation context that this program's manifest builds from the server's assembly manifest.
// Reads a few facts of DATE (such as 2003-09-12; today when left out) early-bound through the IQuorvel
// vtable and late-bound through IDispatch by name, and prints both.
//   regfree_client [DATE]
#include "com/owners.h"
#include "examples/com_scope.h"
#include "iquorvel.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Both binding paths fill this same struct, so their printed lines can be compared directly. The
// strings are copies that outlive the BSTRs they came from.
struct Facts {
    std::wstring value;
    long fiscalYear = 0;
    long fiscalQuarter = 0;
    std::wstring version;
};

int Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "regfree_client: %s failed (0x%08lX)\n", what, static_cast<unsigned long>(hr));
    return 1;
}

// The date part of a VT_DATE as text, through the automation conversion the scripts also see.
std::wstring DateText(const VARIANT& date) {
    // The Variant owns the converted BSTR, and the return copies it into a wstring before the
    // destructor clears it.
    Variant text;
    if (FAILED(VariantChangeType(text.Get(), const_cast<VARIANT*>(&date), 0, VT_BSTR))) return L"?";
    return V_BSTR(text.Get());
}

// Sets Value first, because the fiscal getters answer for the object's current date. The facts are
// written only after the whole chain of getters has succeeded, so a failure leaves them untouched.
HRESULT EarlyBound(IQuorvel* q, const VARIANT& date, Facts* facts) {
    HRESULT hr = q->put_Value(date);
    if (FAILED(hr)) return hr;
    Variant value;
    short year = 0;
    qrvQuarterConst quarter{};
    Bstr version;
    // The chain stops at the first failure, with hr holding that call's code.
    if (FAILED(hr = q->get_Value(value.Put())) || FAILED(hr = q->get_FiscalYear(&year)) ||
        FAILED(hr = q->get_FiscalQuarter(&quarter)) || FAILED(hr = q->get_Version(version.Put())))
        return hr;
    facts->value = DateText(*value.Get());
    facts->fiscalYear = year;
    facts->fiscalQuarter = quarter;
    facts->version = version.Get();
    return S_OK;
}

// Reads a property as a script would: the name is resolved to a DISPID, then invoked with an empty
// argument list. The caller owns what lands in result.
HRESULT Get(IDispatch* object, const wchar_t* name, VARIANT* result) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS none{};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

HRESULT LateBound(IDispatch* object, const VARIANT& date, Facts* facts) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Value")};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // A shallow copy, needed because DISPPARAMS takes a non-const pointer. It is not cleared,
    // since date remains the owner.
    VARIANT argument = date;
    // A property put must pass its new value as a named argument with this DISPID, hence one
    // argument of which one is named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&argument, &named, 1, 1};
    if (FAILED(hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                                   nullptr)))
        return hr;
    Variant value, year, quarter, version;
    if (FAILED(hr = Get(object, L"Value", value.Get())) || FAILED(hr = Get(object, L"FiscalYear", year.Get())) ||
        FAILED(hr = Get(object, L"FiscalQuarter", quarter.Get())) ||
        FAILED(hr = Get(object, L"Version", version.Get())))
        return hr;
    // Late-bound results carry their own variant type, so the numbers are coerced in place to
    // VT_I4 before V_I4 reads them. When only the version has the wrong type, hr still says
    // success, so a type mismatch is returned in its place.
    if (FAILED(hr = VariantChangeType(year.Get(), year.Get(), 0, VT_I4)) ||
        FAILED(hr = VariantChangeType(quarter.Get(), quarter.Get(), 0, VT_I4)) || V_VT(version.Get()) != VT_BSTR)
        return FAILED(hr) ? hr : DISP_E_TYPEMISMATCH;
    facts->value = DateText(*value.Get());
    facts->fiscalYear = V_I4(year.Get());
    facts->fiscalQuarter = V_I4(quarter.Get());
    facts->version = V_BSTR(version.Get());
    return S_OK;
}

// The width 12 is the length of "early-bound:", so the shorter "late-bound:" is padded and the
// columns line up.
void Print(const char* how, const Facts& facts) {
    std::printf("%-12s Value %ls, FiscalYear %ld, FiscalQuarter %ld, Version %ls\n", how, facts.value.c_str(),
                facts.fiscalYear, facts.fiscalQuarter, facts.version.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ComApartment com;
    if (FAILED(com.hr)) return Fail("CoInitialize", com.hr);

    Variant date;
    if (argc > 1) {
        const std::wstring wide(argv[1], argv[1] + std::strlen(argv[1]));
        V_VT(date.Get()) = VT_BSTR;
        V_BSTR(date.Get()) = SysAllocString(wide.c_str());
        // Converted here rather than by the object, so both paths are given the same VT_DATE.
        if (FAILED(VariantChangeType(date.Get(), date.Get(), 0, VT_DATE))) {
            std::fprintf(stderr, "regfree_client: not a date: %s\n", argv[1]);
            return 2;
        }
    } else {
        SYSTEMTIME now{};
        // Read once, time of day included, so the two paths cannot differ because the clock moved
        // between them.
        GetLocalTime(&now);
        V_VT(date.Get()) = VT_DATE;
        SystemTimeToVariantTime(&now, &V_DATE(date.Get()));
    }

    CLSID clsid{};
    // Looking the class up by ProgID instead of using the CLSID constant makes the manifest's
    // ProgID entry part of what is exercised.
    HRESULT hr = CLSIDFromProgID(L"Mirabo.Kalvor6", &clsid);
    if (FAILED(hr))
        return Fail("CLSIDFromProgID of Mirabo.Kalvor6 (is Mirabo.Kalvor6.manifest beside this program?)", hr);
    ComRef<IQuorvel> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IQuorvel, object.PutVoid());
    if (FAILED(hr)) return Fail("CoCreateInstance", hr);

    Facts early, late;
    if (FAILED(hr = EarlyBound(object.Get(), *date.Get(), &early))) return Fail("the early-bound calls", hr);
    Print("early-bound:", early);
    ComRef<IDispatch> dispatch;
    // The late-bound path drives the same object through its other interface, and its own put
    // replaces the Value the early-bound path set.
    if (FAILED(hr = object.Get()->QueryInterface(IID_IDispatch, dispatch.PutVoid())))
        return Fail("QueryInterface for IDispatch", hr);
    if (FAILED(hr = LateBound(dispatch.Get(), *date.Get(), &late))) return Fail("the late-bound calls", hr);
    Print("late-bound:", late);
    return 0;
}
