// Registration against the real registry. HKEY_CLASSES_ROOT of this process is redirected to a private
// key, so the tests never touch what other programs of the prefix have registered.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <vector>

#include "iquorvel.h"
#include "registered_entries.h"
#include "server/no_exceptions.h"
#include "server/registration.h"

namespace {

std::wstring ModuleFileName(HMODULE module) {
    wchar_t path[4096];
    return std::wstring(path, GetModuleFileNameW(module, path, 4096));
}

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring path = L"Software\\KalvorRegistrationTest\\" + std::to_wstring(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes_,
                                  nullptr),
                  ERROR_SUCCESS);
        redirect_.emplace(classes_);
        ASSERT_EQ(redirect_->Result(), S_OK);
    }

    void TearDown() override {
        for (HMODULE module : loaded_)
            FreeLibrary(module);
        redirect_.reset();
        RegCloseKey(classes_);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KalvorRegistrationTest");
        for (auto it = copies_.rbegin(); it != copies_.rend(); ++it) {
            if (!DeleteFileW(it->c_str())) RemoveDirectoryW(it->c_str());
        }
    }

    HMODULE Load(const std::wstring& path) {
        HMODULE module = LoadLibraryW(path.c_str());
        if (module) loaded_.push_back(module);
        return module;
    }

    // A new folder in the temporary folder; removed again (with what Copy put there) after the test.
    std::wstring MakeFolder(const std::wstring& name) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const std::wstring folder = temp + name + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        copies_.push_back(folder);
        return folder;
    }

    bool Copy(const std::wstring& from, const std::wstring& to) {
        if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return false;
        copies_.push_back(to);
        return true;
    }

    HKEY classes_ = nullptr;
    std::optional<ClassesRootRedirect> redirect_;
    std::vector<HMODULE> loaded_;
    std::vector<std::wstring> copies_;
};

TEST_F(RegistrationTest, RegistersAndUnregistersClassEntries) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    ASSERT_EQ(RegisterClassEntries(module, true), S_OK);
    ASSERT_EQ(RegisterClassEntries(module, true), S_OK);
    ExpectClassEntries(HKEY_CLASSES_ROOT, ModuleFileName(module));
    ExpectClassEntries(classes_, ModuleFileName(module));  // the redirect really moved the writes

    EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
}

TEST_F(RegistrationTest, UnregisteringWhatWasNeverRegistered) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Mirabo.Kalvor6"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
    UnregisterTypeLibrary();
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib"));
}

TEST_F(RegistrationTest, RegistersUnderAnotherRoot) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    HKEY other = nullptr;
    ASSERT_EQ(RegCreateKeyExW(classes_, L"OtherRoot", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &other, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegisterClassEntries(module, true, other), S_OK);
    ExpectClassEntries(other, ModuleFileName(module));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Mirabo.Kalvor6"));
    EXPECT_EQ(RegisterClassEntries(module, false, other), S_OK);
    ExpectNoClassEntries(other);
    RegCloseKey(other);
}

TEST_F(RegistrationTest, ModuleWithoutScriptOrTypeLibrary) {
    // The test program carries neither resource, and no .tlb lies beside it.
    const HRESULT missing = RegisterClassEntries(GetModuleHandleW(nullptr), true);
    EXPECT_TRUE(FAILED(missing) && HRESULT_FACILITY(missing) == FACILITY_WIN32) << std::hex << missing;
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Mirabo.Kalvor6"));
    EXPECT_TRUE(FAILED(RegisterTypeLibrary(GetModuleHandleW(nullptr))));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, LibraryKey));
}

TEST_F(RegistrationTest, RegistersAndUnregistersEmbeddedTypeLibrary) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    const std::wstring path = ModuleFileName(module);
    ASSERT_EQ(RegisterTypeLibrary(module), S_OK);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryPathKey), path);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR"), Folder(path));
    EXPECT_TRUE(KeyExists(classes_, LibraryKey));

    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadRegTypeLib(LIBID_Quorvel6Lib, 1, 0, 0, &library), S_OK);
    library->Release();

    EXPECT_EQ(UnregisterTypeLibrary(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, LibraryKey));
}

TEST_F(RegistrationTest, FallsBackToTypeLibraryBesideTheModule) {
    // The folder's dot must not be taken for the module's extension: this module has none.
    const std::wstring folder = MakeFolder(L"kalvor.fallback");
    const std::wstring module = folder + L"kalvor60module";
    ASSERT_TRUE(Copy(L"registration_fixture_script_only.dll", module));
    ASSERT_TRUE(Copy(Widen(KALVOR_TYPELIB_FILE), folder + L"kalvor60module.tlb"));
    HMODULE loaded = Load(module + L".");  // a trailing dot loads a file without extension
    ASSERT_TRUE(loaded);
    ASSERT_EQ(ModuleFileName(loaded), module);

    ASSERT_EQ(RegisterTypeLibrary(loaded), S_OK);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryPathKey), folder + L"kalvor60module.tlb");
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR"), folder);
    EXPECT_EQ(UnregisterTypeLibrary(), S_OK);
}

TEST_F(RegistrationTest, PathWithApostropheBracesPercentAndNonAnsiCharacters) {
    const std::wstring folder = MakeFolder(L"O'Brien {x} 100%MODULE% \u00e9t\u00e9 \u65e5\u672c.v6");
    const std::wstring module = folder + L"kalvor60.dll";
    ASSERT_TRUE(Copy(L"registration_fixture_script_only.dll", module));
    ASSERT_TRUE(Copy(Widen(KALVOR_TYPELIB_FILE), folder + L"kalvor60.tlb"));
    HMODULE loaded = Load(module);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(ModuleFileName(loaded), module);

    ASSERT_EQ(RegisterClassEntries(loaded, true), S_OK);
    ExpectClassEntries(HKEY_CLASSES_ROOT, module);
    ASSERT_EQ(RegisterTypeLibrary(loaded), S_OK);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryPathKey), folder + L"kalvor60.tlb");
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR"), folder);

    EXPECT_EQ(RegisterClassEntries(loaded, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
    EXPECT_EQ(UnregisterTypeLibrary(), S_OK);
}

TEST_F(RegistrationTest, PathLongerThanMaxPathRegistersClassEntriesInFull) {
    std::wstring folder = MakeFolder(L"kalvor long");
    for (int i = 0; folder.size() <= MAX_PATH + 40; ++i) {
        folder += std::wstring(40, static_cast<wchar_t>(L'a' + i)) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
        copies_.push_back(folder);
    }
    const std::wstring module = folder + L"kalvor60.dll";
    ASSERT_TRUE(Copy(L"registration_fixture.dll", module));
    HMODULE loaded = Load(module);
    ASSERT_TRUE(loaded) << GetLastError();
    ASSERT_EQ(ModuleFileName(loaded), module);

    ASSERT_EQ(RegisterClassEntries(loaded, true), S_OK);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, ClassKey + L"\\InprocServer32"), module);
    EXPECT_EQ(RegisterClassEntries(loaded, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
    // The type library loader cannot take such a path; it is refused, not truncated.
    EXPECT_EQ(RegisterTypeLibrary(loaded), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, LibraryKey));
}

TEST(WithoutExceptions, RunningOutOfMemoryBecomesAResult) {
    EXPECT_EQ(WithoutExceptions([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(WithoutExceptions([] { return S_FALSE; }), S_FALSE);
}

}  // namespace
