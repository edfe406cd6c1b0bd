// Rounds of load, create, call, release and unload of the DLL, as a host that frees idle servers
// (CoFreeUnusedLibraries) runs them for days: what a load takes, its unload gives back, measured beside a
// plain C DLL linked the same way. Its own program, so that nothing else holds the DLL loaded.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"
#include "tests/support/private_bytes.h"
#include "tests/support/variant_args.h"

#include <windows.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace {

std::wstring ControlPath() {
    std::wstring path = DllPath();
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"unload_control.dll";
}

// One round of the DLL, through the members that build something on first use: the holiday table and the
// platform era list. False when a step failed or the DLL stayed loaded.
bool Round() {
    const DllExports dll = LoadDll(DllPath().c_str());
    if (!dll.getClassObject || !dll.canUnloadNow) return false;
    bool answered = false;
    {
        ComRef<IClassFactory> factory;
        ComRef<IQuorvel2> object;
        short year = 0;
        VARIANT_BOOL holiday = VARIANT_FALSE;
        qrvEraConst era = qrvMeiji;
        answered = dll.getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid()) == S_OK &&
                   factory->CreateInstance(nullptr, IID_IQuorvel2, object.PutVoid()) == S_OK &&
                   object->put_Value(DateArg(45429.0)) == S_OK && object->get_Year(&year) == S_OK && year == 2024 &&
                   object->put_HolidayCalendar(qrvJapaneseHolidays) == S_OK &&
                   object->IsHoliday(DateArg(45292.0), &holiday) == S_OK && holiday == VARIANT_TRUE &&
                   object->put_EraSystem(qrvSystemEras) == S_OK && object->get_Era(&era) == S_OK && era == qrvReiwa;
    }
    const bool idle = dll.canUnloadNow() == S_OK;
    FreeLibrary(dll.module);
    return answered && idle && !GetModuleHandleW(DllPath().c_str());
}

bool ControlRound() {
    const HMODULE module = LoadLibraryW(ControlPath().c_str());
    if (!module) return false;
    const auto answer = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "ControlAnswer")));
    const bool answered = answer && answer() == 2024;
    FreeLibrary(module);
    return answered && !GetModuleHandleW(ControlPath().c_str());
}

// The process's open handles, found by probing handle values: Wine's GetProcessHandleCount answers 0.
int OpenHandles() {
    int open = 0;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4)
        open += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    return open;
}

// The lowest free thread-local storage slot: it climbs when a round keeps a slot.
int FreeTlsSlot() {
    const DWORD slot = TlsAlloc();
    TlsFree(slot);
    return static_cast<int>(slot);
}

struct Growth {
    int failed;
    int handles;
    int tlsSlots;
    double bytesPerRound;
};

Growth Measure(const char* what, const std::function<bool()>& round) {
    // The first rounds settle the heap and what the platform caches of the module.
    for (int i = 0; i < 20; ++i)
        round();
    constexpr int Rounds = 300;
    const int handlesBefore = OpenHandles();
    const int slotBefore = FreeTlsSlot();
    const SIZE_T bytesBefore = PrivateBytes();
    int failed = 0;
    for (int i = 0; i < Rounds; ++i)
        failed += round() ? 0 : 1;
    const Growth growth{failed, OpenHandles() - handlesBefore, FreeTlsSlot() - slotBefore,
                        (static_cast<double>(PrivateBytes()) - static_cast<double>(bytesBefore)) / Rounds};
    std::printf("%s: %d rounds, %d more handles, %d more thread-local slots, %.0f more private bytes a round\n", what,
                Rounds, growth.handles, growth.tlsSlots, growth.bytesPerRound);
    return growth;
}

TEST(Unload, RoundsOfLoadAndUnloadKeepNothing) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const Growth control = Measure("plain C DLL", ControlRound);
    const Growth dll = Measure("kalvor60.dll", Round);
    EXPECT_EQ(control.failed, 0);
    EXPECT_EQ(dll.failed, 0);
    EXPECT_EQ(dll.handles, control.handles);
    EXPECT_EQ(dll.tlsSlots, control.tlsSlots);
    // A committed page in 300 rounds is noise; a few hundred bytes a round, as a kept thread record is, is not.
    // On 32-bit libgcc registers the module's unwind tables under a static mutex that winpthread allocates
    // (20 bytes) on its first lock and that nothing destroys.
    constexpr double KeptPerRound = sizeof(void*) == 4 ? 96 : 0;
    EXPECT_LT(dll.bytesPerRound, control.bytesPerRound + KeptPerRound + 4096.0 / 300);
    CoUninitialize();
}

}  // namespace
