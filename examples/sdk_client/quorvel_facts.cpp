// Prints fiscal facts of a date through the IQuorvel3 vtable, checking every HRESULT, shows how a
// refused argument comes back (0x800A017C, error 380 to scripts), and prints the date's era and the
// date in the era calendar (in UTF-8).
//   quorvel_facts [YYYY-MM-DD]     2003-09-12 when left out
#include "iquorvel.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Releases the interface when the scope ends, whatever path leaves it.
struct Released {
    IQuorvel3* q = nullptr;
    ~Released() {
        if (q) q->Release();
    }
};

bool Failed(HRESULT hr, const char* what) {
    if (SUCCEEDED(hr)) return false;
    std::fprintf(stderr, "quorvel_facts: %s failed (0x%08lX)\n", what, static_cast<unsigned long>(hr));
    return true;
}

VARIANT Date(DATE d) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DATE;
    V_DATE(&v) = d;
    return v;
}

// What the caller leaves out of an optional VARIANT parameter, as a script would.
VARIANT Omitted() {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ERROR;
    V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
    return v;
}

void PrintDate(const char* label, const VARIANT& v) {
    SYSTEMTIME t{};
    if (V_VT(&v) == VT_DATE && VariantTimeToSystemTime(V_DATE(&v), &t))
        std::printf("%s %04u-%02u-%02u\n", label, t.wYear, t.wMonth, t.wDay);
    else
        std::printf("%s none\n", label);
}

// The text in UTF-8, for printf.
std::string Utf8(BSTR text) {
    int units = static_cast<int>(SysStringLen(text));
    int length = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, units, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The era of today's eras (6.0's table, the default, ends with Heisei), and the date with the kanji for
// year, month and day, as an invoice writes it.
int Eras(IQuorvel3* q) {
    if (Failed(q->put_EraSystem(qrvCurrentEras), "put_EraSystem")) return 1;
    short year = 0;
    BSTR name = nullptr;
    if (Failed(q->get_EraYear(&year), "get_EraYear") || Failed(q->get_EraName(qrvEraEnglish, &name), "get_EraName"))
        return 1;
    std::printf("Era %s %d\n", Utf8(name).c_str(), year);
    SysFreeString(name);

    // Escapes, not kanji: compilers that read the source in the system's code page get them right too.
    BSTR pattern = SysAllocString(L"ggge\u5E74m\u6708d\u65E5");
    if (!pattern) {
        Failed(E_OUTOFMEMORY, "SysAllocString");
        return 1;
    }
    BSTR text = nullptr;
    HRESULT hr = q->FormatDate(Omitted(), pattern, &text);
    SysFreeString(pattern);
    if (Failed(hr, "FormatDate")) return 1;
    std::printf("Era date %s\n", Utf8(text).c_str());
    SysFreeString(text);
    return 0;
}

int Facts(IQuorvel3* q, DATE day) {
    if (Failed(q->put_Value(Date(day)), "put_Value")) return 1;
    short fiscalYear = 0;
    qrvQuarterConst quarter{};
    if (Failed(q->get_FiscalYear(&fiscalYear), "get_FiscalYear") ||
        Failed(q->get_FiscalQuarter(&quarter), "get_FiscalQuarter"))
        return 1;
    std::printf("FiscalYear %d, FiscalQuarter %d\n", fiscalYear, static_cast<int>(quarter));

    VARIANT start, next;
    VariantInit(&start);
    VariantInit(&next);
    if (Failed(q->StartDate(Omitted(), qrvFiscalYear, qrvYear, &start), "StartDate") ||
        Failed(q->NextWeekday(Omitted(), qrvMonday, &next), "NextWeekday"))
        return 1;
    PrintDate("Fiscal year starts", start);
    PrintDate("Next Monday", next);
    VariantClear(&start);
    VariantClear(&next);

    // A fiscal year cannot begin in month 13: the object refuses it and keeps April.
    HRESULT refused = q->put_FirstMonth(static_cast<qrvMonthConst>(13));
    qrvMonthConst first{};
    if (Failed(q->get_FirstMonth(&first), "get_FirstMonth")) return 1;
    std::printf("FirstMonth 13 gives 0x%08lX, FirstMonth stays %d\n", static_cast<unsigned long>(refused),
                static_cast<int>(first));
    return Eras(q);
}

}  // namespace

int main(int argc, char** argv) {
    DATE day = 37876.0;  // 2003-09-12
    if (argc > 1) {
        SYSTEMTIME t{};
        if (std::sscanf(argv[1], "%hu-%hu-%hu", &t.wYear, &t.wMonth, &t.wDay) != 3 ||
            !SystemTimeToVariantTime(&t, &day)) {
            std::fprintf(stderr, "quorvel_facts: not a date: %s\n", argv[1]);
            return 2;
        }
    }
    // A console then shows the era date's kanji; a pipe or file gets the UTF-8 bytes as they are.
    SetConsoleOutputCP(CP_UTF8);
    if (Failed(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx")) return 1;
    int status = 1;
    {
        Released object;
        HRESULT hr = CoCreateInstance(CLSID_Quorvel, nullptr, CLSCTX_INPROC_SERVER, IID_IQuorvel3,
                                      reinterpret_cast<void**>(&object.q));
        if (!Failed(hr, "CoCreateInstance of Quorvel (is it registered?)")) status = Facts(object.q, day);
    }
    CoUninitialize();
    return status;
}
