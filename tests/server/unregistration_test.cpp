// Unregistration after the registry or the files changed behind the DLL's back: an installer that moved the
// DLL after registering it, or someone who deleted the library key. Nothing of ours may remain, and
// regsvr32's exit code must say so.
#include "iquorvel.h"
#include "server/registry_win32.h"
#include "tests/server/child_process.h"
#include "tests/server/dll_under_test.h"
#include "tests/server/registered_entries.h"

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One way of installing, as a matching pair of regsvr32 switches. perUser has to agree with the
// switches, since SetUp picks the registry key to inspect from it alone.
struct Installation {
    const wchar_t* registerSwitches;
    const wchar_t* unregisterSwitches;
    bool perUser;  // the entries live under HKEY_CURRENT_USER\Software\Classes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Installation.
void PrintTo(const Installation& installation, std::ostream* out) {
    *out << (installation.perUser ? "per user" : "machine-wide");
}

class UnregistrationTest : public ::testing::TestWithParam<Installation> {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = temp + (L"kalvor moved " + std::to_wstring(GetCurrentProcessId()));
        // The parent comes first because CreateDirectoryW makes one level only. It also fails on a
        // folder that already exists, so leftovers under the same process id stop the test here.
        for (const std::wstring& folder : {root_, root_ + L"\\A", root_ + L"\\B"})
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
        ASSERT_TRUE(CopyFileW(DllPath().c_str(), First().c_str(), FALSE)) << GetLastError();
        // The per-user key is opened or, if absent, created; HKEY_CLASSES_ROOT is predefined and
        // only needs opening.
        if (GetParam().perUser) {
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      classes_.Put(), nullptr),
                      ERROR_SUCCESS);
        } else {
            ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_ALL_ACCESS, classes_.Put()), ERROR_SUCCESS);
        }
    }
    // Runs after a failed assertion too, so results go unchecked: the DLL is in A or in B, and
    // deleting the other path simply fails.
    void TearDown() override {
        RunRegsvr32(GetParam().unregisterSwitches, Second());
        DeleteFileW(First().c_str());
        DeleteFileW(Second().c_str());
        // RemoveDirectoryW takes only empty folders, hence files first, then A and B, and the root
        // last.
        for (const std::wstring& folder : {root_ + L"\\A", root_ + L"\\B", root_})
            RemoveDirectoryW(folder.c_str());
    }

    std::wstring First() const { return root_ + L"\\A\\kalvor60.dll"; }
    std::wstring Second() const { return root_ + L"\\B\\kalvor60.dll"; }

    std::wstring root_;
    RegKey classes_;
};

TEST_P(UnregistrationTest, UnregistersEverythingFromTheNewFolder) {
    const Installation installation = GetParam();
    ASSERT_EQ(RunRegsvr32(installation.registerSwitches, First()), 0);
    // Without this check, a registration that wrote nothing would let the later test for remaining
    // keys pass.
    ASSERT_EQ(MissingEntries(classes_.Get(), First()), std::vector<std::wstring>{});
    // From here the path given at registration, in A, no longer has a file behind it.
    ASSERT_TRUE(MoveFileW(First().c_str(), Second().c_str())) << GetLastError();

    EXPECT_EQ(RunRegsvr32(installation.unregisterSwitches, Second()), 0);
    EXPECT_EQ(RemainingKeys(classes_.Get()), std::vector<std::wstring>{});
    EXPECT_EQ(RunRegsvr32(installation.unregisterSwitches, Second()), 0);  // twice is no failure
}

// The interface key names the library; with the library key gone, the platform has nothing to start from.
TEST_P(UnregistrationTest, RemovesTheInterfaceOfADeletedLibraryKey) {
    const Installation installation = GetParam();
    ASSERT_EQ(RunRegsvr32(installation.registerSwitches, First()), 0);
    ASSERT_EQ(MissingEntries(classes_.Get(), First()), std::vector<std::wstring>{});
    ASSERT_EQ(RegDeleteTreeW(classes_.Get(), (L"TypeLib\\" + Braced(LIBID_Quorvel6Lib)).c_str()), ERROR_SUCCESS);

    EXPECT_EQ(RunRegsvr32(installation.unregisterSwitches, First()), 0);
    EXPECT_EQ(RemainingKeys(classes_.Get()), std::vector<std::wstring>{});
    // The platform wrote the interface into both registry views of 64-bit Windows (Wine 8 puts the other
    // view's copy of a per-user registration among the machine's classes).
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (const REGSAM view : {REGSAM{0}, REGSAM{KEY_WOW64_32KEY}, REGSAM{KEY_WOW64_64KEY}}) {
            EXPECT_FALSE(KeyExists(root, L"Software\\Classes\\" + InterfaceKey, view))
                << (root == HKEY_LOCAL_MACHINE ? "machine" : "user") << " view " << std::hex << view;
        }
    }
    EXPECT_EQ(RunRegsvr32(installation.unregisterSwitches, First()), 0);
}

// Each test runs once per installation, under names such as
// Installers/UnregistrationTest.UnregistersEverythingFromTheNewFolder/PerUser. GoogleTest allows
// no spaces in that suffix, so PrintTo's "per user" could not serve.
INSTANTIATE_TEST_SUITE_P(Installers, UnregistrationTest,
                         ::testing::Values(Installation{L"", L"/u", false},
                                           Installation{L"/n /i:user", L"/u /n /i:user", true}),
                         [](const ::testing::TestParamInfo<Installation>& info) {
                             return std::string(info.param.perUser ? "PerUser" : "MachineWide");
                         });

}  // namespace
