// Rounds of load, create, call, release and unload of the DLL, as a host that frees idle servers
// (CoFreeUnusedLibraries) runs them for days: what a load takes, its unload gives back. Its own program, so
// that nothing else holds the DLL loaded.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"
#include "tests/support/private_bytes.h"
#include "tests/support/variant_args.h"

#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// One round; answers the year the object computed, or 0 when a step failed or the DLL stayed loaded.
short Round() {
    const DllExports dll = LoadDll(DllPath().c_str());
    if (!dll.getClassObject || !dll.canUnloadNow) return 0;
    short year = 0;
    {
        ComRef<IClassFactory> factory;
        ComRef<IQuorvel> object;
        if (dll.getClassObject(CLSID_Quorvel, IID_IClassFactory, factory.PutVoid()) == S_OK &&
            factory->CreateInstance(nullptr, IID_IQuorvel, object.PutVoid()) == S_OK &&
            object->put_Value(DateArg(45429.0)) == S_OK) {
            object->get_Year(&year);
        }
    }
    const bool idle = dll.canUnloadNow() == S_OK;
    FreeLibrary(dll.module);
    return idle && !GetModuleHandleW(DllPath().c_str()) ? year : 0;
}

TEST(Unload, RoundsOfLoadAndUnloadKeepMemoryFlat) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // The first rounds settle the heap and what the platform caches of the module.
    for (int round = 0; round < 20; ++round)
        ASSERT_EQ(Round(), 2024);
    const SIZE_T before = PrivateBytes();
    constexpr int Rounds = 400;
    int failed = 0;
    for (int round = 0; round < Rounds; ++round)
        failed += Round() == 2024 ? 0 : 1;
    const SIZE_T after = PrivateBytes();
    EXPECT_EQ(failed, 0);
    std::printf("private bytes %zu before, %zu after %d rounds: %.0f bytes a round\n", static_cast<size_t>(before),
                static_cast<size_t>(after), Rounds,
                (static_cast<double>(after) - static_cast<double>(before)) / Rounds);
    // The runtime's exception pool kept per load was some 4 KB a round here. What stays on 32-bit is the record
    // that winpthread makes of the loading thread when libgcc's DWARF unwinder registers the module's frames
    // (about 430 bytes); winpthread offers no way to free it and 64-bit unwinds without registering.
    constexpr SIZE_T KeptPerRound = sizeof(void*) == 4 ? 512 : 0;
    EXPECT_LT(after, before + 64 * 1024 + KeptPerRound * Rounds);
    CoUninitialize();
}

}  // namespace
