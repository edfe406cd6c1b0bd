// Registration against the real registry. HKEY_CLASSES_ROOT of this process is redirected to a private
// key, so the tests never touch what other programs of the prefix have registered.
#include "server/registration.h"

#include "com/module_path.h"
#include "com/no_exceptions.h"
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/registered_entries.h"

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::wstring ModuleFileName(HMODULE module) {
    std::wstring path;
    ModulePath(module, &path);
    return path;
}

// The backslash stays: "C:\a\b.dll" gives "C:\a\". Without a backslash, npos + 1 wraps to 0 and
// the result is empty.
std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// Widens char by char without a code page, so it is right for ASCII text only.
std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }

// Gives each test an empty classes root of its own and undoes what the test loaded and copied.
// Tests should load modules through Load and create files through Copy or MakeFolder, or else
// clean up themselves.
class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the roots of test programs running at the same time apart.
        const std::wstring path = L"Software\\KalvorRegistrationTest\\" + std::to_wstring(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  classes_.Put(), nullptr),
                  ERROR_SUCCESS);
        // The redirect is made in place once the key is open; its result is checked because a test
        // that ran without it would write to the real classes root.
        redirect_.emplace(classes_.Get());
        ASSERT_EQ(redirect_->Result(), S_OK);
    }

    void TearDown() override {
        // Modules go first, because Windows does not delete the file of a DLL that is still
        // loaded.
        for (HMODULE module : loaded_)
            FreeLibrary(module);
        // The redirect ends before the key it points to is closed and its tree deleted.
        redirect_.reset();
        classes_.Reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KalvorRegistrationTest");
        // Going backwards removes files before their folder and inner folders before outer ones,
        // since RemoveDirectoryW takes only empty folders. DeleteFileW fails on a folder, which is
        // how the two kinds of entry are told apart.
        for (auto it = copies_.rbegin(); it != copies_.rend(); ++it) {
            if (!DeleteFileW(it->c_str())) RemoveDirectoryW(it->c_str());
        }
    }

    HMODULE Load(const std::wstring& path) {
        HMODULE module = LoadLibraryW(path.c_str());
        // A null module is returned but not recorded, so the caller has to check it.
        if (module) loaded_.push_back(module);
        return module;
    }

    // A new folder in the temporary folder; removed again (with what Copy put there) after the test.
    std::wstring MakeFolder(const std::wstring& name) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so the name can follow directly.
        const std::wstring folder = temp + name + L"\\";
        // The result is not checked: a folder left by an earlier run serves as well, and if there
        // is none the copy into it fails.
        CreateDirectoryW(folder.c_str(), nullptr);
        copies_.push_back(folder);
        return folder;
    }

    bool Copy(const std::wstring& from, const std::wstring& to) {
        // FALSE lets the copy replace a file of the same name. Only a copy that succeeded is
        // recorded for removal.
        if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return false;
        copies_.push_back(to);
        return true;
    }

    RegKey classes_;
    std::optional<ClassesRootRedirect> redirect_;
    std::vector<HMODULE> loaded_;
    std::vector<std::wstring> copies_;
};

TEST_F(RegistrationTest, RegistersAndUnregistersClassEntries) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    ASSERT_EQ(RegisterClassEntries(module, true), S_OK);
    // The second call runs over existing entries and must succeed and leave the same result.
    ASSERT_EQ(RegisterClassEntries(module, true), S_OK);
    ExpectClassEntries(HKEY_CLASSES_ROOT, ModuleFileName(module));
    ExpectClassEntries(classes_.Get(), ModuleFileName(module));  // the redirect really moved the writes

    EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
    // Unregistering again finds nothing to remove and still has to return S_OK.
    EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
}

TEST_F(RegistrationTest, UnregisteringWhatWasNeverRegistered) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Mirabo.Kalvor6"));
    // CLSID must not appear either: unregistering may not create the keys it walks through. That
    // is also why ExpectNoClassEntries, which wants CLSID to exist, is not used here.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
    EXPECT_EQ(UnregisterTypeLibrary(module), S_OK);  // nothing to remove is no failure
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib"));
}

TEST_F(RegistrationTest, RegistersUnderAnotherRoot) {
    HMODULE module = Load(L"registration_fixture.dll");
    ASSERT_TRUE(module);
    RegKey other;
    ASSERT_EQ(
        RegCreateKeyExW(classes_.Get(), L"OtherRoot", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, other.Put(), nullptr),
        ERROR_SUCCESS);
    {
        // This redirect lies inside the fixture's own. The checks after each block use the key
        // handles instead of HKEY_CLASSES_ROOT, so they do not depend on which root is in force
        // once it has ended.
        const ClassesRootRedirect redirect(other.Get());
        ASSERT_EQ(redirect.Result(), S_OK);
        ASSERT_EQ(RegisterClassEntries(module, true), S_OK);
    }
    ExpectClassEntries(other.Get(), ModuleFileName(module));
    EXPECT_FALSE(KeyExists(classes_.Get(), L"Mirabo.Kalvor6"));
    {
        const ClassesRootRedirect redirect(other.Get());
        EXPECT_EQ(RegisterClassEntries(module, false), S_OK);
    }
    ExpectNoClassEntries(other.Get());
}

TEST_F(RegistrationTest, ModuleWithoutScriptOrTypeLibrary) {
    // The test program carries neither resource, and no .tlb lies beside it.
    const HRESULT missing = RegisterClassEntries(GetModuleHandleW(nullptr), true);
    // Only the kind of failure is fixed: a Win32 error wrapped in an HRESULT, whatever its code.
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
    // HELPDIR is expected with its trailing backslash, as Folder returns it.
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR"), Folder(path));
    EXPECT_TRUE(KeyExists(classes_.Get(), LibraryKey));

    ComRef<ITypeLib> library;
    // Loading by GUID and version shows that the entries lead to a library that can be used, not
    // merely that they exist.
    ASSERT_EQ(LoadRegTypeLib(LIBID_Quorvel6Lib, KALVOR_TYPELIB_MAJOR, KALVOR_TYPELIB_MINOR, 0, library.Put()), S_OK);
    // The library is let go before it is unregistered.
    library.Reset();

    EXPECT_EQ(UnregisterTypeLibrary(module), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, LibraryKey));
}

TEST_F(RegistrationTest, FallsBackToTypeLibraryBesideTheModule) {
    // The folder's dot must not be taken for the module's extension: this module has none.
    const std::wstring folder = MakeFolder(L"kalvor.fallback");
    // Cutting this path at its last dot would look for "kalvor.tlb" beside the folder instead of
    // "kalvor60module.tlb" inside it.
    const std::wstring module = folder + L"kalvor60module";
    ASSERT_TRUE(Copy(L"registration_fixture_script_only.dll", module));
    ASSERT_TRUE(Copy(Widen(KALVOR_TYPELIB_FILE), folder + L"kalvor60module.tlb"));
    HMODULE loaded = Load(module + L".");  // a trailing dot loads a file without extension
    ASSERT_TRUE(loaded);
    // The module must report its path without the trailing dot, or the name of the .tlb would be
    // derived from another string.
    ASSERT_EQ(ModuleFileName(loaded), module);

    ASSERT_EQ(RegisterTypeLibrary(loaded), S_OK);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryPathKey), folder + L"kalvor60module.tlb");
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR"), folder);
    EXPECT_EQ(UnregisterTypeLibrary(loaded), S_OK);
}

TEST_F(RegistrationTest, PathWithApostropheBracesPercentAndNonAnsiCharacters) {
    // Each part tests a different step: the apostrophe could end a quoted value, %MODULE% could be
    // replaced a second time, and the last letters fit no single ANSI code page.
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
    EXPECT_EQ(UnregisterTypeLibrary(loaded), S_OK);
}

TEST_F(RegistrationTest, PathLongerThanMaxPathRegistersClassEntriesInFull) {
    std::wstring folder = MakeFolder(L"kalvor long");
    // Each round adds 41 characters until the folder is longer than 300, well past the 260 of
    // MAX_PATH. From a start of 50, six rounds give 296 and a seventh 337. The parts are named a,
    // b, c and so on, and each is recorded so that TearDown can remove it from the inside out.
    for (int i = 0; folder.size() <= MAX_PATH + 40; ++i) {
        folder += std::wstring(40, static_cast<wchar_t>(L'a' + i)) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
        copies_.push_back(folder);
    }
    const std::wstring module = folder + L"kalvor60.dll";
    ASSERT_TRUE(Copy(L"registration_fixture.dll", module));
    HMODULE loaded = Load(module);
    ASSERT_TRUE(loaded) << GetLastError();
    // Shows that ModulePath returns the long path whole; the value checks below build on it.
    ASSERT_EQ(ModuleFileName(loaded), module);

    ASSERT_EQ(RegisterClassEntries(loaded, true), S_OK);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, ClassKey + L"\\InprocServer32"), module);
    EXPECT_EQ(RegisterClassEntries(loaded, false), S_OK);
    ExpectNoClassEntries(HKEY_CLASSES_ROOT);
    // The type library loader cannot take such a path; it is refused, not truncated.
    EXPECT_EQ(RegisterTypeLibrary(loaded), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, LibraryKey));
}

// Unregistration after the registered file has gone (the DLL was moved): the library is still removed
// when this module carries it, and a module that cannot re-register it reports that it could not.
TEST_F(RegistrationTest, UnregistersATypeLibraryWhoseFileIsGone) {
    // The file is copied and loaded without the helpers because the test itself has to unload and
    // delete it; only the folder is left to TearDown.
    const std::wstring gone = MakeFolder(L"kalvor gone") + L"kalvor60.dll";
    ASSERT_TRUE(CopyFileW(L"registration_fixture.dll", gone.c_str(), FALSE));
    HMODULE first = LoadLibraryW(gone.c_str());
    ASSERT_TRUE(first);
    // The result is checked only after FreeLibrary, so a failed registration does not leave the
    // module loaded and its file locked.
    const HRESULT registered = RegisterTypeLibrary(first);
    FreeLibrary(first);
    ASSERT_EQ(registered, S_OK);
    ASSERT_TRUE(DeleteFileW(gone.c_str()));
    // Makes sure the interface entries exist, so that their absence at the end proves they were
    // removed.
    ASSERT_TRUE(KeyExists(HKEY_CLASSES_ROOT, InterfaceKey));

    HMODULE withoutLibrary = Load(L"registration_fixture_script_only.dll");
    ASSERT_TRUE(withoutLibrary);
    EXPECT_TRUE(FAILED(UnregisterTypeLibrary(withoutLibrary)));
    // The failed attempt must leave the registration as it was, still naming the deleted file.
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, LibraryPathKey), gone);

    HMODULE withLibrary = Load(L"registration_fixture.dll");
    ASSERT_TRUE(withLibrary);
    EXPECT_EQ(UnregisterTypeLibrary(withLibrary), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\" + Braced(LIBID_Quorvel6Lib)));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, InterfaceKey));
    EXPECT_EQ(UnregisterTypeLibrary(withLibrary), S_OK);
}

// What another registration does with the lock decides how long this one waits and what it answers.
enum class Holder { Keeps, Releases, Dies };

TEST(RegistrationLock, WaitsForTheHolderAndTakesOverFromOneThatDied) {
    // With Keeps the wait has to run out. With Dies the lock must accept a mutex whose owner ended
    // without releasing it.
    static const struct {
        Holder holder;
        HRESULT expected;
    } cases[] = {
        {Holder::Keeps, HRESULT_FROM_WIN32(ERROR_TIMEOUT)},
        {Holder::Releases, S_OK},
        {Holder::Dies, S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.holder));
        // Both events are manual-reset and start unsignalled: held says that the mutex is taken,
        // done lets the Keeps holder go.
        const KernelHandle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        const KernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // A mutex belongs to a thread and can be taken again by its owner, so the holder has to be
        // a second thread.
        std::thread holder([&] {
            // A thread that ends still owning the mutex abandons it.
            const KernelHandle mutex = OpenRegistrationMutex();
            WaitForSingleObject(mutex.Get(), INFINITE);
            SetEvent(held.Get());
            if (c.holder == Holder::Keeps) WaitForSingleObject(done.Get(), INFINITE);
            // The pause lets the other thread begin its wait while the mutex is still owned.
            if (c.holder == Holder::Releases) Sleep(200);
            if (c.holder != Holder::Dies) ReleaseMutex(mutex.Get());
        });
        // Without this wait the lock below could take the mutex before the holder does.
        ASSERT_EQ(WaitForSingleObject(held.Get(), 10000), WAIT_OBJECT_0);
        {
            // 300 ms keeps the case that must time out short; 10 seconds leaves ample room beyond
            // the 200 ms of Releases. The scope ends the lock before the next round, whose holder
            // needs the same mutex.
            const RegistrationLock lock(c.holder == Holder::Keeps ? 300 : 10000);
            EXPECT_EQ(lock.Result(), c.expected);
            // Only now may the Keeps holder release; without this signal join would wait forever.
            SetEvent(done.Get());
        }
        holder.join();
    }
}

TEST(WithoutExceptions, RunningOutOfMemoryBecomesAResult) {
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    EXPECT_EQ(WithoutExceptions([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    // S_FALSE passes through unchanged and is not flattened to S_OK.
    EXPECT_EQ(WithoutExceptions([] { return S_FALSE; }), S_FALSE);
}

}  // namespace
