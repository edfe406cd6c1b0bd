// Late-bound calls and EnumWeekdays against their yardsticks, in one run: a C++ Invoke of a property with
// a cached DISPID beside the no-op object's Invoke, a JScript property read beside the no-op object's
// (property_reads.js under cscript of this bitness), EnumWeekdays over 0100..9999 beside a plain
// SAFEARRAY fill of the same dates, RollBusinessDay and PaymentDate beside AddBusinessDays of five days,
// and the business-day members under the bank's calendar beside the national one. Medians of several
// runs; figures only, not a test.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"
#include "tests/support/beside_program.h"
#include "tests/support/seconds.h"
#include "tests/support/variant_args.h"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 7;

// Seconds per call of one run of `calls` calls; negative when a call fails.
template <class Call>
double RunSeconds(int calls, Call& call) {
    const double start = Seconds();
    for (int i = 0; i < calls; ++i) {
        if (FAILED(call())) return -1;
    }
    return (Seconds() - start) / calls;
}

double Median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Our calls and the yardstick's in runs that take turns, so that both see the same machine; prints the
// medians per call and their ratio.
template <class Ours, class Yardstick>
void Compare(const char* what, int calls, Ours ours, Yardstick yardstick, const char* unit, double scale, double goal) {
    std::vector<double> ourRuns, yardstickRuns;
    for (int run = 0; run < Runs; ++run) {
        ourRuns.push_back(RunSeconds(calls, ours));
        yardstickRuns.push_back(RunSeconds(calls, yardstick));
    }
    const double our = Median(ourRuns), theirs = Median(yardstickRuns);
    std::printf("%-44s ours %9.2f %s, yardstick %9.2f %s, ratio %5.2f (goal at most %.1f)\n", what, our * scale, unit,
                theirs * scale, unit, our / theirs, goal);
}

// The no-op server, built beside this program.
HRESULT RegisterNoOp() {
    const HMODULE module = LoadLibraryA(BesideThisProgram("noop_server.dll").c_str());
    auto registerServer = module ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
                                       reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
                                 : nullptr;
    return registerServer ? registerServer() : HRESULT_FROM_WIN32(GetLastError());
}

// Runs the script with this bitness's cscript and passes on what it prints.
void RunScript(const std::string& script) {
    std::string command = "cscript.exe //nologo \"" + script + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cscript could not be started (%lu)\n", GetLastError());
        return;
    }
    const KernelHandle processHandle(process.hProcess);
    const KernelHandle threadHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
}

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::printf("%d-bit, medians of %d runs, under Wine\n", static_cast<int>(sizeof(void*) * 8), Runs);
    if (!Dll().registerServer || FAILED(Dll().registerServer()) || FAILED(RegisterNoOp())) {
        std::printf("the servers could not be loaded and registered\n");
        return 1;
    }
    CLSID ourClass{}, noopClass{};
    ComRef<IDispatch> ours, noop;
    ComRef<IQuorvel> object;
    if (FAILED(CLSIDFromProgID(L"Mirabo.Kalvor6", &ourClass)) || FAILED(CLSIDFromProgID(L"Kalvor.NoOp", &noopClass)) ||
        FAILED(CoCreateInstance(ourClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, ours.PutVoid())) ||
        FAILED(CoCreateInstance(noopClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, noop.PutVoid())) ||
        FAILED(ours->QueryInterface(IID_IQuorvel, object.PutVoid()))) {
        std::printf("no objects\n");
        return 1;
    }
    object->put_Value(DateArg(45429.75));  // 2024-05-17 18:00

    // The DISPIDs asked once, as a client that caches them does.
    LPOLESTR fiscalQuarter[] = {const_cast<LPOLESTR>(L"FiscalQuarter")};
    LPOLESTR value[] = {const_cast<LPOLESTR>(L"Value")};
    DISPID ourId = DISPID_UNKNOWN, noopId = DISPID_UNKNOWN;
    ours->GetIDsOfNames(IID_NULL, fiscalQuarter, 1, 0, &ourId);
    noop->GetIDsOfNames(IID_NULL, value, 1, 0, &noopId);
    DISPPARAMS none{};
    Variant result;
    constexpr int Calls = 1000000;
    Compare(
        "C++ Invoke, property read, cached DISPID", Calls,
        [&] { return ours->Invoke(ourId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.Put(), nullptr, nullptr); },
        [&] { return noop->Invoke(noopId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.Put(), nullptr, nullptr); },
        "ns", 1e9, 5);

    // Plain getters through the vtable beside the no-op's cheapest vtable call.
    UINT count0 = 0;
    qrvQuarterConst quarter{};
    short day = 0;
    qrvEraConst era{};
    const auto vtableYardstick = [&] { return noop->GetTypeInfoCount(&count0); };
    Compare(
        "FiscalQuarter through the vtable", Calls, [&] { return object->get_FiscalQuarter(&quarter); }, vtableYardstick,
        "ns", 1e9, 3);
    Compare(
        "Day through the vtable", Calls, [&] { return object->get_Day(&day); }, vtableYardstick, "ns", 1e9, 3);
    Compare(
        "Era through the vtable", Calls, [&] { return object->get_Era(&era); }, vtableYardstick, "ns", 1e9, 3);

    // Every Friday of the valid range, and the same dates written into a new array.
    const double first = -657434, last = 2958465;  // 0100-01-01, 9999-12-31
    constexpr double FirstFriday = -657431;        // 0100-01-04
    constexpr int Lists = 20;
    constexpr LONG Fridays = 516558;
    LONG count = 0;
    Compare(
        "EnumWeekdays, every Friday of 0100..9999", Lists,
        [&] {
            Variant dates;
            const HRESULT hr =
                object->EnumWeekdays(DateArg(first), DateArg(last), dates.Put(), qrvFriday, qrvAllWeeks, &count);
            return count == Fridays ? hr : E_FAIL;
        },
        [&] {
            SAFEARRAYBOUND bound{static_cast<ULONG>(Fridays), 0};
            SafeArrayRef dates(SafeArrayCreate(VT_DATE, 1, &bound));
            if (!dates) return E_OUTOFMEMORY;
            const SafeArrayData<double> cells(dates.Get());
            for (LONG i = 0; i < Fridays; ++i)
                cells.Cells()[i] = FirstFriday + 7.0 * i;
            return cells.Result();
        },
        "ms", 1e3, 1.3);

    // Early-bound: a roll of Sunday 2027-01-31 and the payment date of a sale on 2026-12-25 under month-end
    // closing paid at the end of the next month (the same Sunday, rolled), beside five business days from
    // the sale.
    ComRef<IQuorvel3> national, bank;
    if (FAILED(ours->QueryInterface(IID_IQuorvel3, national.PutVoid())) ||
        FAILED(CoCreateInstance(ourClass, nullptr, CLSCTX_INPROC_SERVER, IID_IQuorvel3, bank.PutVoid())) ||
        FAILED(bank->put_HolidayCalendar(qrvBankHolidays))) {
        std::printf("no IQuorvel3\n");
        return 1;
    }
    const VARIANT sale = DateArg(46381.0), sunday = DateArg(46418.0);
    Variant found;
    const auto fiveDays = [&] { return national->AddBusinessDays(sale, 5, found.Put()); };
    Compare(
        "RollBusinessDay of a Sunday, following", Calls,
        [&] { return national->RollBusinessDay(sunday, qrvRollFollowing, found.Put()); }, fiveDays, "ns", 1e9, 1.5);
    Compare(
        "RollBusinessDay of a Sunday, modified", Calls,
        [&] { return national->RollBusinessDay(sunday, qrvRollModifiedFollowing, found.Put()); }, fiveDays, "ns", 1e9,
        1.5);
    Compare(
        "PaymentDate(2026-12-25, 0, 1, 0)", Calls,
        [&] { return national->PaymentDate(sale, 0, 1, 0, qrvRollFollowing, found.Put()); }, fiveDays, "ns", 1e9, 1.5);
    // The bank's year-end days sit in the national holidays' index: its members cost what theirs do.
    Compare(
        "AddBusinessDays(2026-12-25, 5), bank", Calls, [&] { return bank->AddBusinessDays(sale, 5, found.Put()); },
        fiveDays, "ns", 1e9, 1.2);
    const VARIANT rangeStart = DateArg(first), rangeEnd = DateArg(last), newYearsEve = DateArg(46387.0);
    Compare(
        "BusinessDays(0100..9999), bank", Calls, [&] { return bank->BusinessDays(rangeStart, rangeEnd, found.Put()); },
        [&] { return national->BusinessDays(rangeStart, rangeEnd, found.Put()); }, "ns", 1e9, 1.2);
    VARIANT_BOOL open = VARIANT_FALSE;
    Compare(
        "IsBusinessDay(2026-12-31), bank", Calls, [&] { return bank->IsBusinessDay(newYearsEve, &open); },
        [&] { return national->IsBusinessDay(newYearsEve, &open); }, "ns", 1e9, 1.2);
    std::fflush(stdout);

    RunScript(BesideThisProgram("property_reads.js"));
    CoUninitialize();
    return 0;
}
