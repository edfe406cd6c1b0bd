// Installers that register and unregister the DLL at the same moment, each in a process of its own that
// waits at a start barrier, so that their registrations really overlap.
#include "com/module_path.h"
#include "server/registration.h"
#include "tests/server/child_process.h"
#include "tests/server/dll_under_test.h"
#include "tests/server/registered_entries.h"

#include <windows.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Race {
    int registering;
    int unregistering;
    int rounds;
};

void PrintTo(const Race& race, std::ostream* out) {
    *out << race.registering << " registering and " << race.unregistering << " unregistering, " << race.rounds
         << " rounds";
}

std::wstring ChildProgram() {
    std::wstring path;
    ModulePath(nullptr, &path);
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"registration_child.exe";
}

// Starts the processes of one round, lets them go at once and answers their exit codes.
std::vector<HRESULT> RunRound(const Race& race, int round) {
    const std::wstring barrier =
        L"KalvorRace." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(round);
    const int count = race.registering + race.unregistering;
    const KernelHandle ready(CreateSemaphoreW(nullptr, 0, count, (barrier + L".ready").c_str()));
    const KernelHandle go(CreateEventW(nullptr, TRUE, FALSE, (barrier + L".go").c_str()));
    std::vector<KernelHandle> processes;
    for (int i = 0; i < count; ++i) {
        const wchar_t* operation = i < race.registering ? L"register" : L"unregister";
        if (KernelHandle process =
                StartProcess(L"\"" + ChildProgram() + L"\" " + barrier + L" " + operation + L" \"" + DllPath() + L"\""))
            processes.push_back(std::move(process));
    }
    int waiting = 0;
    while (waiting < static_cast<int>(processes.size()) && WaitForSingleObject(ready.Get(), 60000) == WAIT_OBJECT_0)
        ++waiting;
    SetEvent(go.Get());
    std::vector<HRESULT> results;
    for (const KernelHandle& process : processes)
        results.push_back(static_cast<HRESULT>(ExitCodeOf(process.Get())));
    EXPECT_EQ(count, waiting) << "processes that reached the barrier";
    return results;
}

class ConcurrentRegistrationTest : public ::testing::TestWithParam<Race> {
protected:
    void TearDown() override { Dll().unregisterServer(); }
};

// Every round ends complete when only registrations race; with an unregistration among them it ends in
// the state of whichever ran last: complete, or with nothing of ours left. A process may fail only if
// the registry is complete all the same.
TEST_P(ConcurrentRegistrationTest, LeavesTheStateOfTheLastOperation) {
    const Race race = GetParam();
    ASSERT_NE(Dll().registerServer, nullptr);
    for (int round = 0; round < race.rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Registrations start from nothing, so that their work shows; a race with an unregistration
        // starts from either state in turn.
        const bool startRegistered = race.unregistering > 0 && round % 2 == 0;
        ASSERT_EQ(startRegistered ? Dll().registerServer() : Dll().unregisterServer(), S_OK);
        const std::vector<HRESULT> results = RunRound(race, round);
        const std::vector<std::wstring> missing = MissingEntries(HKEY_CLASSES_ROOT, DllPath());
        const std::vector<std::wstring> remaining = RemainingKeys(HKEY_CLASSES_ROOT);
        const bool complete = missing.empty();
        if (race.unregistering == 0) {
            EXPECT_TRUE(complete) << ::testing::PrintToString(missing);
        } else {
            EXPECT_TRUE(complete || remaining.empty()) << "missing " << ::testing::PrintToString(missing)
                                                       << ", remaining " << ::testing::PrintToString(remaining);
        }
        for (HRESULT result : results) {
            EXPECT_TRUE(result == S_OK || complete) << std::hex << result;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Installers, ConcurrentRegistrationTest,
                         ::testing::Values(Race{2, 0, 8}, Race{8, 0, 3}, Race{1, 1, 8}),
                         [](const ::testing::TestParamInfo<Race>& info) {
                             return std::to_string(info.param.registering) + "Registering" +
                                    std::to_string(info.param.unregistering) + "Unregistering";
                         });

// A registration that finds the lock held waits for it and writes nothing meanwhile.
TEST(RegistrationLockTest, RegistrationWaitsForTheHolder) {
    ASSERT_NE(Dll().unregisterServer, nullptr);
    ASSERT_EQ(Dll().unregisterServer(), S_OK);
    const KernelHandle mutex = OpenRegistrationMutex();
    ASSERT_TRUE(mutex);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex.Get(), 10000));
    std::atomic<bool> finished = false;
    HRESULT result = E_FAIL;
    std::thread installer([&] {
        result = Dll().registerServer();
        finished = true;
    });
    Sleep(1000);
    EXPECT_FALSE(finished);
    EXPECT_EQ(RemainingKeys(HKEY_CLASSES_ROOT), std::vector<std::wstring>{});
    ReleaseMutex(mutex.Get());
    installer.join();
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(MissingEntries(HKEY_CLASSES_ROOT, DllPath()), std::vector<std::wstring>{});
    Dll().unregisterServer();
}

// An installer that died while registering leaves the lock abandoned and the entries half-written; the
// next registration takes the lock over and writes the entries whole.
TEST(RegistrationLockTest, AbandonedLockIsTakenOverAndTheEntriesRepaired) {
    ASSERT_NE(Dll().registerServer, nullptr);
    ASSERT_EQ(Dll().registerServer(), S_OK);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, (ClassKey + L"\\InprocServer32").c_str()), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Mirabo.Kalvor6"), ERROR_SUCCESS);
    std::thread dying([] {
        const KernelHandle mutex = OpenRegistrationMutex();
        WaitForSingleObject(mutex.Get(), 10000);  // and ends still owning it
    });
    dying.join();

    EXPECT_EQ(RunRegsvr32(L"", DllPath()), 0);
    EXPECT_EQ(MissingEntries(HKEY_CLASSES_ROOT, DllPath()), std::vector<std::wstring>{});
    Dll().unregisterServer();
}

}  // namespace
