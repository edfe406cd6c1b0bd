/*
 * Measures how many calls per second one object of the DLL serves by three routes: its vtable, its
 * own IDispatch::Invoke, and ITypeInfo::Invoke on the type information it hands out. Each table
 * row times the same member three times and prints the rates, with the extra time of the object's
 * Invoke over the type information's. All rows share one object, so the date and era system set on
 * it hold for the rows that follow. Name lookups and two single steps of a late-bound call are
 * timed last.
 */
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"
#include "tests/support/seconds.h"
#include "tests/support/variant_args.h"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Calls = 200000;
constexpr int Repeats = 5;

// Calls per second of the best of several runs; returns 0 when a call fails.
template <class Call>
double CallsPerSecond(Call call, int calls = Calls) {
    // Larger than any real run, so the first complete run replaces it.
    double best = 1e30;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        const double start = Seconds();
        for (int i = 0; i < calls; ++i) {
            // One failure ends the whole measurement, and its 0 shows up in the table as the rate.
            if (FAILED(call())) return 0;
        }
        // The shortest run is kept because other work on the machine can only lengthen a run.
        best = std::min(best, Seconds() - start);
    }
    // For example, 200000 calls in a best run of 0.1 s give 2000000 calls per second.
    return calls / best;
}

// Time per call is the inverse of the rate, so typeInfo / late - 1 is the extra time of the late
// call. Rates of 1000000 for typeInfo and 800000 for late give 25.0%; a negative figure means the
// object's own Invoke was faster. A failed typeInfo measurement, 0, prints 0.0%.
void Report(const char* what, double early, double late, double typeInfo) {
    std::printf("%-28s %12.0f %12.0f %12.0f %9.1f%%\n", what, early, late, typeInfo,
                typeInfo > 0 ? (typeInfo / late - 1) * 100 : 0.0);
}

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!Dll().registerServer || FAILED(Dll().registerServer())) {
        std::printf("kalvor60.dll could not be loaded and registered\n");
        return 1;
    }
    ComRef<IClassFactory> factory;
    ComRef<IQuorvel> object;
    ComRef<IDispatch> dispatch;
    ComRef<ITypeInfo> typeInfo;
    // The order matters: each step calls through the pointer that the step before filled, and ||
    // stops at the first failure.
    if (FAILED(Dll().getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid())) ||
        FAILED(factory->CreateInstance(nullptr, IID_IQuorvel, object.PutVoid())) ||
        FAILED(object->QueryInterface(IID_IDispatch, dispatch.PutVoid())) ||
        FAILED(dispatch->GetTypeInfo(0, 0, typeInfo.Put()))) {
        std::printf("no object or no type information\n");
        return 1;
    }

    VARIANT date = DateArg(45429.75);  // 2024-05-17 18:00
    object->put_Value(date);

    DISPPARAMS none{};
    Variant result;
    // Builds the call that CallsPerSecond repeats. The inner lambda copies id, flags and params
    // because those parameters are gone once the outer one returns. Only the pointer in params is
    // copied, so the DISPPARAMS must outlive the measurement.
    auto late = [&](DISPID id, WORD flags, DISPPARAMS* params) {
        return [&, id, flags, params] {
            return dispatch->Invoke(id, IID_NULL, 0, flags, params, result.Put(), nullptr, nullptr);
        };
    };
    // The same call without the object's Invoke: the type information calls the member through the
    // vtable of the instance it is given, which is why it gets the IQuorvel pointer.
    auto direct = [&](DISPID id, WORD flags, DISPPARAMS* params) {
        return [&, id, flags, params] {
            return typeInfo->Invoke(object.Get(), id, flags, params, result.Put(), nullptr, nullptr);
        };
    };

    std::printf("%d calls per run, best of %d runs, under Wine\n", Calls, Repeats);
    std::printf("%-28s %12s %12s %12s %10s\n", "member (calls/s)", "vtable", "IDispatch", "ITypeInfo", "ours adds");

    qrvQuarterConst quarter{};
    Report("get FiscalQuarter", CallsPerSecond([&] { return object->get_FiscalQuarter(&quarter); }),
           CallsPerSecond(late(12, DISPATCH_PROPERTYGET, &none)),
           CallsPerSecond(direct(12, DISPATCH_PROPERTYGET, &none)));

    short year = 0;
    Report("get Year", CallsPerSecond([&] { return object->get_Year(&year); }),
           CallsPerSecond(late(33, DISPATCH_PROPERTYGET, &none)),
           CallsPerSecond(direct(33, DISPATCH_PROPERTYGET, &none)));

    VARIANT value;
    VariantInit(&value);
    Report("get Value", CallsPerSecond([&] { return object->get_Value(&value); }),
           CallsPerSecond(late(0, DISPATCH_PROPERTYGET, &none)),
           CallsPerSecond(direct(0, DISPATCH_PROPERTYGET, &none)));

    // Automation passes the new value of a property put as a named argument with the identifier
    // DISPID_PROPERTYPUT, hence one argument of which one is named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&date, &named, 1, 1};
    Report("put Value", CallsPerSecond([&] { return object->put_Value(date); }),
           CallsPerSecond(late(0, DISPATCH_PROPERTYPUT, &put)), CallsPerSecond(direct(0, DISPATCH_PROPERTYPUT, &put)));

    // The era getters of 6.0 beside those of 6.1, under the classic and the current q2.
    ComRef<IQuorvel2> q2;
    // Another interface of the same object, so an era system set through it also governs the
    // late-bound calls made through dispatch.
    if (FAILED(object->QueryInterface(IID_IQuorvel2, q2.PutVoid()))) return 1;
    qrvEraConst era{};
    short eraYear = 0;
    Bstr name;
    for (const qrvEraSystemConst setting : {qrvClassicEras, qrvCurrentEras}) {
        // Set before the three rows are timed, since the getters take no era system themselves.
        // The loop ends on qrvCurrentEras, which the FiscalEraName row after it relies on.
        q2->put_EraSystem(setting);
        const bool classic = setting == qrvClassicEras;
        Report(classic ? "get Era (classic)" : "get Era (current)", CallsPerSecond([&] { return q2->get_Era(&era); }),
               CallsPerSecond(late(5, DISPATCH_PROPERTYGET, &none)),
               CallsPerSecond(direct(5, DISPATCH_PROPERTYGET, &none)));
        Report(classic ? "get FiscalEraYear (classic)" : "get FiscalEraYear (current)",
               CallsPerSecond([&] { return q2->get_FiscalEraYear(&eraYear); }),
               CallsPerSecond(late(9, DISPATCH_PROPERTYGET, &none)),
               CallsPerSecond(direct(9, DISPATCH_PROPERTYGET, &none)));
        // The vtable call has to pass the name form, while both late-bound calls send no arguments
        // and so leave it out.
        Report(classic ? "get EraName (classic)" : "get EraName (current)",
               CallsPerSecond([&] { return q2->get_EraName(qrvEraKanji, name.Put()); }),
               CallsPerSecond(late(101, DISPATCH_PROPERTYGET, &none)),
               CallsPerSecond(direct(101, DISPATCH_PROPERTYGET, &none)));
    }
    Report("get FiscalEraName (current)",
           CallsPerSecond([&] { return q2->get_FiscalEraName(qrvEraEnglish, name.Put()); }),
           CallsPerSecond(late(102, DISPATCH_PROPERTYGET, &none)),
           CallsPerSecond(direct(102, DISPATCH_PROPERTYGET, &none)));
    // Back to the classic setting, so that the remaining rows don't run under the one the loop
    // left behind.
    q2->put_EraSystem(qrvClassicEras);

    // The ISO week getters beside Weekday, and DateFromIsoWeek with all three fields.
    qrvWeekdayConst weekday{};
    Report("get Weekday", CallsPerSecond([&] { return object->get_Weekday(&weekday); }),
           CallsPerSecond(late(31, DISPATCH_PROPERTYGET, &none)),
           CallsPerSecond(direct(31, DISPATCH_PROPERTYGET, &none)));
    short field = 0;
    // Each row ties a DISPID to the vtable getter of the same member. If the two disagreed, the
    // columns of that row would compare different members.
    const struct {
        const char* name;
        DISPID id;
        HRESULT (STDMETHODCALLTYPE IQuorvel2::*getter)(short*);
    } isoGetters[] = {
        {"get IsoWeek", 110, &IQuorvel2::get_IsoWeek},
        {"get IsoYear", 111, &IQuorvel2::get_IsoYear},
        {"get IsoWeekday", 112, &IQuorvel2::get_IsoWeekday},
        {"get IsoWeeksInYear", 113, &IQuorvel2::get_IsoWeeksInYear},
    };
    for (const auto& row : isoGetters) {
        Report(row.name, CallsPerSecond([&] { return (q2.Get()->*row.getter)(&field); }),
               CallsPerSecond(late(row.id, DISPATCH_PROPERTYGET, &none)),
               CallsPerSecond(direct(row.id, DISPATCH_PROPERTYGET, &none)));
    }
    Report("get IsoWeekDate", CallsPerSecond([&] { return q2->get_IsoWeekDate(name.Put()); }),
           CallsPerSecond(late(114, DISPATCH_PROPERTYGET, &none)),
           CallsPerSecond(direct(114, DISPATCH_PROPERTYGET, &none)));
    VARIANT weekDate[] = {I4Arg(7), I4Arg(53), I4Arg(2020)};  // right to left
    // Three positional arguments and none named. The last parameter comes first: weekDate[0] is
    // the weekday 7, weekDate[2] the year 2020. ISO year 2020 has 53 weeks, so the date exists:
    // Sunday, 2021-01-03.
    DISPPARAMS fromWeek{weekDate, nullptr, 3, 0};
    VARIANT found;
    VariantInit(&found);
    Report("DateFromIsoWeek(2020, 53, 7)", CallsPerSecond([&] { return q2->DateFromIsoWeek(2020, 53, 7, &found); }),
           CallsPerSecond(late(115, DISPATCH_METHOD, &fromWeek)),
           CallsPerSecond(direct(115, DISPATCH_METHOD, &fromWeek)));

    // NextWeekday(, qrvFriday): the date omitted, the weekday given.
    const VARIANT omitted = Omitted();
    VARIANT arguments[] = {I4Arg(qrvFriday), omitted};  // right to left
    // The omitted date still takes its place in the array, so the count is 2.
    DISPPARAMS call{arguments, nullptr, 2, 0};
    VARIANT next;
    VariantInit(&next);
    Report("NextWeekday(, qrvFriday)", CallsPerSecond([&] { return object->NextWeekday(omitted, qrvFriday, &next); }),
           CallsPerSecond(late(41, DISPATCH_METHOD, &call)), CallsPerSecond(direct(41, DISPATCH_METHOD, &call)));

    // Name lookups of one name, as script engines make them before every member access.
    // The platform's search takes microseconds, so fewer calls suffice.
    constexpr int Lookups = Calls / 10;
    // From here the table shows nanoseconds per call, so lower is better, unlike in the rows
    // above.
    std::printf("%-28s %12s %12s\n", "GetIDsOfNames (ns/call)", "IDispatch", "ITypeInfo");
    // Besides two names as declared, the list has "year" in lower case, to be matched without
    // regard to case, and a name meant to be missing.
    for (const wchar_t* name : {L"FiscalQuarter", L"year", L"AboutBox", L"NoSuchMember"}) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        const double ours = CallsPerSecond(
            [&] {
                const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
                // Not finding the name is a valid answer here. Left as a failure, it would end the
                // measurement at once with 0; other errors still do.
                return hr == DISP_E_UNKNOWNNAME ? S_OK : hr;
            },
            Lookups);
        const double theirs = CallsPerSecond(
            [&] {
                const HRESULT hr = typeInfo->GetIDsOfNames(names, 1, &id);
                return hr == DISP_E_UNKNOWNNAME ? S_OK : hr;
            },
            Lookups);
        // Turns a rate into time: 2000000 calls per second are 1e9 / 2000000 = 500 ns. A failed
        // measurement stays 0 instead of dividing by zero.
        std::printf("%-28s %12.0f %12.0f\n", Narrow(name).c_str(), ours > 0 ? 1e9 / ours : 0.0,
                    theirs > 0 ? 1e9 / theirs : 0.0);
    }

    // What our Invoke adds, part by part: clearing the thread's error object and fetching the cached
    // description (one lock, one reference taken and dropped).
    std::printf("%-28s %12.0f\n", "SetErrorInfo(0, null)", CallsPerSecond([] { return SetErrorInfo(0, nullptr); }));
    // `info` lives inside the lambda, so its release at the end of each call is part of the time.
    // This figure and the one above are calls per second again.
    std::printf("%-28s %12.0f\n", "GetTypeInfo + Release", CallsPerSecond([&] {
                    ComRef<ITypeInfo> info;
                    return dispatch->GetTypeInfo(0, 0, info.Put());
                }));

    CoUninitialize();
    return 0;
}
