// Lists the dates that EnumWeekdays returns for one weekday in the calendar year of a date,
// early-bound through the IQuorvel vtable.
//   list_weekdays [DATE [WEEKDAY [WEEKOFMONTH]]]
// DATE such as 2003-09-12 (today when left out), WEEKDAY 1 (Sunday) to 7 (Saturday), default 6 (Friday),
// WEEKOFMONTH the bit mask of occurrences in each month, default 32 (the last one).
#include "com/owners.h"
#include "examples/com_scope.h"
#include "iquorvel.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Indexed by SYSTEMTIME's wDayOfWeek, which counts from 0 for Sunday, unlike the WEEKDAY argument,
// which counts from 1.
const char* const WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// VT_ERROR with DISP_E_PARAMNOTFOUND is how Automation marks an optional argument as left out. The
// VARIANT owns no memory, so the temporaries passed below need no VariantClear.
VARIANT Omitted() {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ERROR;
    V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
    return v;
}

std::string Iso(DATE d) {
    SYSTEMTIME t{};
    if (!VariantTimeToSystemTime(d, &t)) return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %s", t.wYear, t.wMonth, t.wDay, WeekdayNames[t.wDayOfWeek]);
    return text;
}

int Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "list_weekdays: %s failed (0x%08lX)\n", what, static_cast<unsigned long>(hr));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const long weekday = argc > 2 ? std::strtol(argv[2], nullptr, 10) : long{qrvFriday};
    // Bit n-1 selects the nth occurrence in a month and 32 the last one, so 33 asks for the first
    // and the last.
    const long weekOfMonth = argc > 3 ? std::strtol(argv[3], nullptr, 10) : long{qrvLastWeek};

    // Declared before the interface pointer and the variants so that it is destroyed after them:
    // CoUninitialize must come last.
    ComApartment com;
    if (FAILED(com.hr)) return Fail("CoInitialize", com.hr);
    ComRef<IQuorvel> object;
    HRESULT hr = CoCreateInstance(CLSID_Quorvel, nullptr, CLSCTX_INPROC_SERVER, IID_IQuorvel, object.PutVoid());
    if (FAILED(hr)) return Fail("CoCreateInstance of Mirabo.Kalvor6 (is kalvor60.dll registered?)", hr);
    IQuorvel* q = object.Get();

    if (argc > 1) {
        Variant text;
        // Widens char by char, which is enough for the ASCII digits and hyphens of a date.
        const std::wstring wide(argv[1], argv[1] + std::strlen(argv[1]));
        V_VT(text.Get()) = VT_BSTR;
        V_BSTR(text.Get()) = SysAllocString(wide.c_str());
        // The object itself parses the string. A refused date exits with 2, a failed COM call with
        // 1.
        if (FAILED(q->put_Value(*text.Get()))) {
            std::fprintf(stderr, "list_weekdays: not a date: %s\n", argv[1]);
            return 2;
        }
    }

    Variant first, last, dates;
    LONG count = -1;
    if (FAILED(hr = q->StartDate(Omitted(), qrvNormalYear, qrvYear, first.Get()))) return Fail("StartDate", hr);
    if (FAILED(hr = q->EndDate(Omitted(), qrvNormalYear, qrvYear, last.Get()))) return Fail("EndDate", hr);
    hr = q->EnumWeekdays(*first.Get(), *last.Get(), dates.Get(), static_cast<qrvWeekdayConst>(weekday),
                         static_cast<qrvWeekOfMonthConst>(weekOfMonth), &count);
    if (FAILED(hr)) return Fail("EnumWeekdays (WEEKDAY must be 1 to 7)", hr);

    std::printf("EnumWeekdays(%s, %s, weekday %ld, weeks of month %ld): %ld dates\n", Iso(V_DATE(first.Get())).c_str(),
                Iso(V_DATE(last.Get())).c_str(), weekday, weekOfMonth, static_cast<long>(count));
    if (V_VT(dates.Get()) != (VT_ARRAY | VT_DATE)) return 0;

    SAFEARRAY* array = V_ARRAY(dates.Get());
    // These starting bounds describe an empty array, so the loop below would print nothing if they
    // were left unset.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    const SafeArrayData<DATE> data(array);
    if (FAILED(data.Result())) return Fail("SafeArrayAccessData", data.Result());
    // Cells() starts at the element of the lower bound, so the index is an offset: bounds 1 to 52
    // give i from 0 to 51.
    for (LONG i = 0; i <= upper - lower; ++i)
        std::printf("  %s\n", Iso(data.Cells()[i]).c_str());
    return 0;
}
