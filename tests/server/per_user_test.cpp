// Registration for the current user only, through regsvr32 as an installer without administrator rights
// runs it. Runs in a Wine prefix of its own: nothing else may register the class there.
#include "com/owners.h"
#include "iquorvel.h"
#include "server/registry_win32.h"
#include "tests/server/child_process.h"
#include "tests/server/dll_under_test.h"
#include "tests/server/registered_entries.h"
#include "tests/support/variant_args.h"

#include <windows.h>
#include <oleauto.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// Below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
const wchar_t ClassesPath[] = L"Software\\Classes";

long RunRegsvr32(const std::wstring& switches) { return ::RunRegsvr32(switches, DllPath()); }

void OpenClasses(HKEY root, RegKey& key) {
    RegCreateKeyExW(root, ClassesPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
}

// Neither registry view of the machine-wide classes knows the class, its ProgIDs or its library, and the
// process's own view does not know its interface. (A 64-bit RegisterTypeLib also writes the interface into
// the 32-bit view, and Wine 8 lets a key opened with KEY_WOW64_32KEY escape RegOverridePredefKey.)
void ExpectNothingMachineWide() {
    const std::wstring keys[] = {ClassKey, L"Mirabo.Kalvor6", L"Mirabo.Kalvor6.6",
                                 L"TypeLib\\" + Braced(LIBID_Quorvel6Lib), InterfaceKey};
    for (REGSAM view : {REGSAM{0}, REGSAM{KEY_WOW64_32KEY}, REGSAM{KEY_WOW64_64KEY}}) {
        for (const std::wstring& key : keys) {
            if (key == InterfaceKey && view != 0) continue;
            EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(ClassesPath) + L"\\" + key, view))
                << "HKLM\\Software\\Classes\\" << Narrow(key.c_str()) << " in view " << std::hex << view;
        }
    }
}

void ExpectNothingForTheUser(HKEY userClasses) {
    ExpectNoClassEntries(userClasses);
    EXPECT_FALSE(KeyExists(userClasses, L"TypeLib\\" + Braced(LIBID_Quorvel6Lib)));
    EXPECT_FALSE(KeyExists(userClasses, InterfaceKey));
}

class PerUserRegistrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override {
        OpenClasses(HKEY_CURRENT_USER, userClasses_);
        OpenClasses(HKEY_LOCAL_MACHINE, machineClasses_);
        ASSERT_TRUE(userClasses_);
        ASSERT_TRUE(machineClasses_);
        ASSERT_NE(Dll().install, nullptr);
    }
    void TearDown() override {
        RunRegsvr32(L"/u /n /i:user");
        RunRegsvr32(L"/u");
    }

    RegKey userClasses_;
    RegKey machineClasses_;
};

TEST_F(PerUserRegistrationTest, WritesTheClassAndItsTypeLibraryForTheUserOnly) {
    ASSERT_EQ(RunRegsvr32(L"/n /i:user"), 0);
    ExpectClassEntries(userClasses_.Get(), DllPath());
    EXPECT_EQ(ReadString(userClasses_.Get(), LibraryPathKey), DllPath());
    EXPECT_EQ(ReadString(userClasses_.Get(), InterfaceKey + L"\\TypeLib"), Braced(LIBID_Quorvel6Lib));
    ExpectNothingMachineWide();

    // Registering again leaves one set of entries, still for the user only.
    ASSERT_EQ(RunRegsvr32(L"/n /i:user"), 0);
    ExpectClassEntries(userClasses_.Get(), DllPath());
    ExpectNothingMachineWide();
}

TEST_F(PerUserRegistrationTest, UnregistrationLeavesNothingBehind) {
    ASSERT_EQ(RunRegsvr32(L"/n /i:user"), 0);
    ASSERT_EQ(RunRegsvr32(L"/u /n /i:user"), 0);
    ExpectNothingForTheUser(userClasses_.Get());
    ExpectNothingMachineWide();
    EXPECT_EQ(RunRegsvr32(L"/u /n /i:user"), 0);  // nothing left to remove is no failure
}

// Per-user and machine-wide registrations live side by side; removing one leaves the other.
TEST_F(PerUserRegistrationTest, MachineWideRegistrationIsLeftAlone) {
    ASSERT_EQ(RunRegsvr32(L""), 0);
    ASSERT_EQ(RunRegsvr32(L"/n /i:user"), 0);
    ASSERT_EQ(RunRegsvr32(L"/u /n /i:user"), 0);
    ExpectNothingForTheUser(userClasses_.Get());
    ExpectClassEntries(machineClasses_.Get(), DllPath());
    EXPECT_EQ(ReadString(machineClasses_.Get(), LibraryPathKey), DllPath());

    ASSERT_EQ(RunRegsvr32(L"/u"), 0);
    ExpectNoClassEntries(machineClasses_.Get());
}

// DllInstall in this process: the user's root is given back afterwards, so a later machine-wide
// registration lands machine-wide; an unknown command line is refused and writes nothing.
TEST_F(PerUserRegistrationTest, CommandLinesInProcess) {
    static const wchar_t* const refused[] = {L"users", L"machine", L" user", L"user "};
    for (const wchar_t* commandLine : refused) {
        EXPECT_EQ(Dll().install(TRUE, commandLine), E_INVALIDARG) << Narrow(commandLine);
        EXPECT_EQ(Dll().install(FALSE, commandLine), E_INVALIDARG) << Narrow(commandLine);
    }
    ExpectNothingForTheUser(userClasses_.Get());
    ExpectNothingMachineWide();

    ASSERT_EQ(Dll().install(TRUE, L"USER"), S_OK);  // the switch's letter case does not matter
    ExpectClassEntries(userClasses_.Get(), DllPath());
    ASSERT_EQ(Dll().registerServer(), S_OK);
    ExpectClassEntries(machineClasses_.Get(), DllPath());
    ASSERT_EQ(Dll().unregisterServer(), S_OK);
    ExpectNoClassEntries(machineClasses_.Get());
    ExpectClassEntries(userClasses_.Get(), DllPath());

    // No command line at all is the machine-wide registration, as regsvr32 /i without :user asks.
    ASSERT_EQ(Dll().install(TRUE, nullptr), S_OK);
    ExpectClassEntries(machineClasses_.Get(), DllPath());
    ASSERT_EQ(Dll().install(FALSE, L""), S_OK);
    ASSERT_EQ(Dll().install(FALSE, L"user"), S_OK);
    ExpectNothingForTheUser(userClasses_.Get());
    ExpectNothingMachineWide();
}

// On Windows HKEY_CLASSES_ROOT merges the user's classes over the machine's, which is what makes a
// per-user registration usable. Whether this platform does is seen with a key of the test's own.
bool ClassesRootShowsUserClasses(HKEY userClasses) {
    RegKey probe;
    if (RegCreateKeyExW(userClasses, L"Kalvor.MergeProbe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, probe.Put(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    probe.Reset();
    const bool shown = KeyExists(HKEY_CLASSES_ROOT, L"Kalvor.MergeProbe");
    RegDeleteKeyW(userClasses, L"Kalvor.MergeProbe");
    return shown;
}

TEST_F(PerUserRegistrationTest, ClassIsCreatableByProgIdAndAnswersLateBound) {
    ASSERT_EQ(RunRegsvr32(L"/n /i:user"), 0);
    ExpectClassEntries(userClasses_.Get(), DllPath());
    if (!ClassesRootShowsUserClasses(userClasses_.Get()))
        GTEST_SKIP() << "HKEY_CLASSES_ROOT here does not show HKEY_CURRENT_USER\\Software\\Classes "
                        "(Wine 8 maps it to the machine's classes only), so COM cannot find a per-user class";

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"Mirabo.Kalvor6", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(CLSID_Quorvel, clsid));
    ComRef<IDispatch> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);

    LPOLESTR names[] = {const_cast<LPOLESTR>(L"FiscalQuarter")};
    DISPID fiscalQuarter = DISPID_UNKNOWN;
    ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &fiscalQuarter), S_OK);
    VARIANT date = DateArg(37876.0);  // 2003-09-12, in the second quarter of a fiscal year from April
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&date, &named, 1, 1};
    ASSERT_EQ(object->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    VARIANT quarter;
    VariantInit(&quarter);
    DISPPARAMS none{};
    ASSERT_EQ(object->Invoke(fiscalQuarter, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &quarter, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(VT_I4, V_VT(&quarter));
    EXPECT_EQ(V_I4(&quarter), 2);
}

}  // namespace
