// An installer that moved the DLL after registering it, then unregisters it from its new folder: nothing
// of ours may remain, and regsvr32's exit code must say so.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "dll_under_test.h"
#include "registered_entries.h"
#include "server/registry_win32.h"

namespace {

// One way of installing: the regsvr32 switches for each direction, which must match each other and
// perUser.
struct Installation {
    const wchar_t* registerSwitches;
    const wchar_t* unregisterSwitches;
    bool perUser;  // the entries live under HKEY_CURRENT_USER\Software\Classes
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output.
void PrintTo(const Installation& installation, std::ostream* out) {
    *out << (installation.perUser ? "per user" : "machine-wide");
}

class MovedDllTest : public ::testing::TestWithParam<Installation> {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps simultaneous runs apart, and the spaces put a path that needs
        // quoting through regsvr32.
        root_ = temp + (L"kalvor moved " + std::to_wstring(GetCurrentProcessId()));
        // The parent comes first, since CreateDirectoryW makes a single level.
        for (const std::wstring& folder : {root_, root_ + L"\\A", root_ + L"\\B"})
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
        ASSERT_TRUE(CopyFileW(DllPath().c_str(), First().c_str(), FALSE)) << GetLastError();
        if (GetParam().perUser) {
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0,
                                                     KEY_ALL_ACCESS, nullptr, classes_.Put(), nullptr));
        } else {
            ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, classes_.Put()));
        }
    }
    // GoogleTest runs this even after a failed assertion, so the results of the cleanup calls are
    // ignored.
    void TearDown() override {
        RunRegsvr32(GetParam().unregisterSwitches, Second());
        DeleteFileW(First().c_str());
        DeleteFileW(Second().c_str());
        // Children go before root_, because RemoveDirectoryW removes only empty folders.
        for (const std::wstring& folder : {root_ + L"\\A", root_ + L"\\B", root_})
            RemoveDirectoryW(folder.c_str());
    }

    std::wstring First() const { return root_ + L"\\A\\kalvor60.dll"; }
    std::wstring Second() const { return root_ + L"\\B\\kalvor60.dll"; }

    std::wstring root_;
    RegKey classes_;
};

TEST_P(MovedDllTest, UnregistersEverythingFromTheNewFolder) {
    const Installation installation = GetParam();
    ASSERT_EQ(0, RunRegsvr32(installation.registerSwitches, First()));
    // Shows that the entries were there to begin with; otherwise finding none at the end would
    // prove nothing.
    ASSERT_EQ(std::vector<std::wstring>{}, MissingEntries(classes_.Get(), First()));
    // From here on the DLL exists only in B, while the registration was made from A.
    ASSERT_TRUE(MoveFileW(First().c_str(), Second().c_str())) << GetLastError();

    EXPECT_EQ(0, RunRegsvr32(installation.unregisterSwitches, Second()));
    EXPECT_EQ(std::vector<std::wstring>{}, RemainingKeys(classes_.Get()));
    EXPECT_EQ(0, RunRegsvr32(installation.unregisterSwitches, Second()));  // twice is no failure
}

INSTANTIATE_TEST_SUITE_P(Installers, MovedDllTest,
                         ::testing::Values(Installation{L"", L"/u", false},
                                           Installation{L"/n /i:user", L"/u /n /i:user", true}),
                         [](const ::testing::TestParamInfo<Installation>& info) {
                             // Test names allow no hyphens or spaces, so PrintTo's wording cannot
                             // serve here. The names must also differ between parameters.
                             return std::string(info.param.perUser ? "PerUser" : "MachineWide");
                         });

}  // namespace
