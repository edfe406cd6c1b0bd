#include "server/registration.h"

#include "com/module_path.h"
#include "com/no_exceptions.h"
#include "com/owners.h"
#include "iquorvel.h"
#include "server/registry_script.h"

#include <oleauto.h>

#include <cwchar>
#include <iterator>
#include <set>
#include <span>
#include <string>

namespace {

constexpr WORD RegistryScriptId = 101;

#ifdef _WIN64
constexpr SYSKIND Platform = SYS_WIN64;
constexpr wchar_t PlatformKeyName[] = L"win64";
constexpr REGSAM OtherView = KEY_WOW64_32KEY;
#else
constexpr SYSKIND Platform = SYS_WIN32;
constexpr wchar_t PlatformKeyName[] = L"win32";
constexpr REGSAM OtherView = KEY_WOW64_64KEY;
#endif
// This process's own registry view, and both named: keys that each view keeps apart are looked up in all.
constexpr REGSAM RegistryViews[] = {0, KEY_WOW64_32KEY, KEY_WOW64_64KEY};

// 64-bit Windows keeps two registry views; a 32-bit one has only the process's own (Wine's 32-bit prefix
// takes a key opened with KEY_WOW64_64KEY out of a redirected HKEY_CLASSES_ROOT to the machine's).
bool TwoRegistryViews() {
    BOOL wow64 = FALSE;
    return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
}

HRESULT LastErrorResult() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// A GUID in its braced registry form, without allocating.
struct GuidText {
    wchar_t text[40];
};

GuidText Braced(REFGUID guid) {
    GuidText braced{};
    StringFromGUID2(guid, braced.text, 40);
    return braced;
}

// Position just after the last folder separator, or 0 when the path has none.
size_t FileNameStart(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// The same path with the file name's extension replaced by (or, without one, extended with) ".tlb";
// a dot in a folder name is left alone.
std::wstring TypeLibraryBeside(const std::wstring& modulePath) {
    const size_t dot = modulePath.find_last_of(L'.');
    const bool hasExtension = dot != std::wstring::npos && dot >= FileNameStart(modulePath);
    return modulePath.substr(0, hasExtension ? dot : modulePath.size()) + L".tlb";
}

// LoadTypeLib copies the path into a buffer of MAX_PATH characters (Wine's overruns it), so a longer
// path is refused here rather than handed over.
HRESULT LoadTypeLibrary(const std::wstring& path, ITypeLib** library) {
    if (path.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    return LoadTypeLib(path.c_str(), library);
}

bool SamePath(const std::wstring& a, const wchar_t* b) {
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

// A file is there, seen without the file-system redirection of a 32-bit process on 64-bit Windows, so that
// the other bitness's DLL in the system folder is looked for where it is.
bool FileExists(const wchar_t* path) {
    void* redirection = nullptr;
    const BOOL redirected = Wow64DisableWow64FsRedirection(&redirection);
    const DWORD attributes = GetFileAttributesW(path);
    if (redirected) Wow64RevertWow64FsRedirection(redirection);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

enum class ClassKey { Absent, ThisModule, AnotherServer, MissingFile };

// What the class key of a registry view names as its server. Under HKEY_CURRENT_USER Wine keeps one class
// key for both views: there the other view shows this view's key.
ClassKey ClassKeyInView(const std::wstring& modulePath, REGSAM view) {
    const std::wstring key = std::wstring(L"CLSID\\") + Braced(CLSID_Quorvel).text + L"\\InprocServer32";
    RegKey server;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE | view, server.Put()) != ERROR_SUCCESS)
        return ClassKey::Absent;
    wchar_t named[MAX_PATH + 1] = {};
    DWORD size = sizeof named;
    if (RegGetValueW(server.Get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr, named, &size) != ERROR_SUCCESS)
        return ClassKey::MissingFile;
    if (SamePath(modulePath, named)) return ClassKey::ThisModule;
    return FileExists(named) ? ClassKey::AnotherServer : ClassKey::MissingFile;
}

// Another server of the class is registered: the other bitness's class key, or this view's, names a DLL
// that is there and is not this one. The keys both views share (the ProgIDs, the type library, the
// interface keys) are then still needed. This view's key counts too: under HKEY_CURRENT_USER Wine keeps
// one for both bitnesses, and lets a key opened with KEY_WOW64_64KEY escape to the machine's classes.
bool OtherServerRegistered(const std::wstring& modulePath) {
    return (TwoRegistryViews() && ClassKeyInView(modulePath, OtherView) == ClassKey::AnotherServer) ||
           ClassKeyInView(modulePath, 0) == ClassKey::AnotherServer;
}

// The registry for an unregistration that must leave the keys both views share: it deletes only below the
// per-view CLSID key, so the script's ProgIDs stay.
class PerViewKeysOnly : public kalvor::Registry {
public:
    explicit PerViewKeysOnly(kalvor::Registry& registry) : registry_(registry) {}

    int32_t OpenRoot(std::u16string_view name, Key* key) override {
        const int32_t error = registry_.OpenRoot(name, key);
        if (error == 0) roots_.insert(*key);
        return error;
    }
    int32_t OpenKey(Key parent, std::u16string_view name, Access access, Key* key) override {
        const int32_t error = registry_.OpenKey(parent, name, access, key);
        if (error == 0 && (perView_.contains(parent) || (roots_.contains(parent) && IsClassesKey(name))))
            perView_.insert(*key);
        return error;
    }
    int32_t CreateKey(Key parent, std::u16string_view name, Key* key) override {
        return registry_.CreateKey(parent, name, key);
    }
    void CloseKey(Key key) override {
        perView_.erase(key);
        registry_.CloseKey(key);
    }
    int32_t SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) override {
        return registry_.SetStringValue(key, valueName, text);
    }
    int32_t DeleteValue(Key key, std::u16string_view valueName) override {
        return perView_.contains(key) ? registry_.DeleteValue(key, valueName) : ERROR_SUCCESS;
    }
    int32_t DeleteTree(Key parent, std::u16string_view name) override {
        return perView_.contains(parent) ? registry_.DeleteTree(parent, name) : ERROR_SUCCESS;
    }
    int32_t DeleteLeafKey(Key parent, std::u16string_view name) override {
        return perView_.contains(parent) ? registry_.DeleteLeafKey(parent, name) : ERROR_SUCCESS;
    }

private:
    static bool IsClassesKey(std::u16string_view name) {
        const std::wstring wide(name.begin(), name.end());
        return CompareStringOrdinal(wide.c_str(), -1, L"CLSID", -1, TRUE) == CSTR_EQUAL;
    }

    kalvor::Registry& registry_;
    std::set<Key> roots_;
    std::set<Key> perView_;  // a root's CLSID key and the keys opened below it
};

HRESULT ClassEntries(HMODULE module, bool doRegister) {
    std::wstring path;
    HRESULT hr = ModulePath(module, &path);
    if (FAILED(hr)) return hr;
    // A class key naming another server that is there is that server's (Wine keeps one under
    // HKEY_CURRENT_USER for both bitnesses): this module has nothing of its own to remove.
    if (!doRegister && ClassKeyInView(path, 0) == ClassKey::AnotherServer) return S_OK;

    const HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(RegistryScriptId), L"REGISTRY");
    if (!info) return LastErrorResult();
    const HGLOBAL loaded = LoadResource(module, info);
    if (!loaded) return LastErrorResult();
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    const int size = static_cast<int>(SizeofResource(module, info));
    if (!bytes || size == 0) return LastErrorResult();

    // The script is ANSI text without a terminating zero.
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes, size, nullptr, 0);
    if (length == 0) return LastErrorResult();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes, size, wide.data(), length);

    const std::u16string script(wide.begin(), wide.end());
    const std::u16string modulePath(path.begin(), path.end());
    const kalvor::ScriptReplacement replacements[] = {{u"Module", modulePath}};
    kalvor::Win32Registry registry;
    if (!doRegister && OtherServerRegistered(path)) {
        PerViewKeysOnly perView(registry);
        return kalvor::RunRegistryScript(script, replacements, false, perView);
    }
    return kalvor::RunRegistryScript(script, replacements, doRegister, registry);
}

// The library embedded in `module`, or else the ".tlb" file of the same name beside it; `path` names the
// one loaded.
HRESULT LoadModuleTypeLibrary(HMODULE module, std::wstring& path, ITypeLib** library) {
    const HRESULT hr = ModulePath(module, &path);
    if (FAILED(hr)) return hr;
    if (SUCCEEDED(LoadTypeLibrary(path, library))) return S_OK;
    path = TypeLibraryBeside(path);
    return LoadTypeLibrary(path, library);
}

struct LibraryVersion {
    WORD major;
    WORD minor;
};
constexpr LibraryVersion CurrentLibrary{KALVOR_TYPELIB_MAJOR, KALVOR_TYPELIB_MINOR};
constexpr LibraryVersion EarlierLibraries[] = {{1, 0}, {1, 1}};  // what 6.0 and 6.1 registered
constexpr LibraryVersion LibraryVersions[] = {CurrentLibrary, EarlierLibraries[0], EarlierLibraries[1]};

// A platform's entry of a version of the library; the registry writes the version in hexadecimal.
std::wstring LibraryEntryKey(LibraryVersion version, const wchar_t* platform) {
    wchar_t number[16];
    swprintf(number, sizeof number / sizeof number[0], L"%x.%x", version.major, version.minor);
    return std::wstring(L"TypeLib\\") + Braced(LIBID_Quorvel6Lib).text + L"\\" + number + L"\\0\\" + platform;
}

bool KeyExists(const std::wstring& key, REGSAM view = 0) {
    RegKey opened;
    return RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ | view, opened.Put()) == ERROR_SUCCESS;
}

// An entry of any version of the library is left for either platform, as `view` shows the library key.
bool LibraryEntryLeft(REGSAM view) {
    for (const LibraryVersion version : LibraryVersions) {
        if (KeyExists(LibraryEntryKey(version, L"win32"), view) || KeyExists(LibraryEntryKey(version, L"win64"), view))
            return true;
    }
    return false;
}

// This platform's entry of the library version, the one that UnRegisterTypeLib removes.
bool TypeLibraryRegistered(LibraryVersion version) { return KeyExists(LibraryEntryKey(version, PlatformKeyName)); }

// The interface keys that name this library although no entry of any version is left (someone deleted the
// library key): UnRegisterTypeLib finds nothing to start from, so they are removed here, taking the
// interfaces from the library this module carries. Keys that name another library are not ours and stay,
// and so do the interfaces while an entry of the library is left for either platform. A module without a
// library could never have registered one: there is nothing it can name.
HRESULT RemoveInterfacesOfAMissingLibrary(HMODULE module) {
    // The platform writes the interface keys into both registry views; each view's go when that view shows
    // no entry of the library.
    REGSAM views[std::size(RegistryViews)] = {};
    size_t viewCount = 0;
    for (const REGSAM view : RegistryViews) {
        if ((view == 0 || TwoRegistryViews()) && !LibraryEntryLeft(view)) views[viewCount++] = view;
    }
    if (viewCount == 0) return S_OK;
    std::wstring path;
    ComRef<ITypeLib> library;
    if (FAILED(LoadModuleTypeLibrary(module, path, library.Put()))) return S_OK;
    const std::wstring libraryId = Braced(LIBID_Quorvel6Lib).text;
    HRESULT result = S_OK;
    for (UINT i = 0, count = library->GetTypeInfoCount(); i < count; ++i) {
        ComRef<ITypeInfo> info;
        if (FAILED(library->GetTypeInfo(i, info.Put()))) continue;
        TYPEATTR* attributes = nullptr;
        if (FAILED(info->GetTypeAttr(&attributes))) continue;
        const GUID iid = attributes->guid;
        const bool automation =
            attributes->typekind == TKIND_DISPATCH ||
            (attributes->typekind == TKIND_INTERFACE && (attributes->wTypeFlags & TYPEFLAG_FOLEAUTOMATION));
        info->ReleaseTypeAttr(attributes);
        if (!automation) continue;
        const std::wstring key = Braced(iid).text;
        for (const REGSAM view : std::span(views, viewCount)) {
            RegKey interfaces;
            if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Interface", 0, KEY_ALL_ACCESS | view, interfaces.Put()) !=
                ERROR_SUCCESS) {
                continue;
            }
            wchar_t named[40] = {};
            DWORD size = sizeof named;
            if (RegGetValueW(interfaces.Get(), (key + L"\\TypeLib").c_str(), nullptr, RRF_RT_REG_SZ, nullptr, named,
                             &size) != ERROR_SUCCESS ||
                CompareStringOrdinal(named, -1, libraryId.c_str(), -1, TRUE) != CSTR_EQUAL) {
                continue;
            }
            const LONG status = RegDeleteTreeW(interfaces.Get(), key.c_str());
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND && SUCCEEDED(result))
                result = HRESULT_FROM_WIN32(status);
        }
    }
    return result;
}

HRESULT RemoveTypeLibrary(HMODULE module, LibraryVersion version) {
    if (!TypeLibraryRegistered(version)) return S_OK;
    if (FAILED(UnRegisterTypeLib(LIBID_Quorvel6Lib, version.major, version.minor, 0, Platform))) {
        // The platform reads the registered file to learn which interfaces to remove, and gives up when
        // it is gone (TYPE_E_INVALIDSTATE; the module was moved since it registered): point the entry at
        // this module's library, which holds the same interfaces and more, and remove it from there.
        std::wstring path;
        ComRef<ITypeLib> library;
        HRESULT hr = LoadModuleTypeLibrary(module, path, library.Put());
        if (FAILED(hr)) return hr;
        RegKey entry;
        LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, LibraryEntryKey(version, PlatformKeyName).c_str(), 0,
                                       KEY_SET_VALUE, entry.Put());
        if (status == ERROR_SUCCESS) {
            status = RegSetValueExW(entry.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                    static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
        }
        if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
        hr = UnRegisterTypeLib(LIBID_Quorvel6Lib, version.major, version.minor, 0, Platform);
        if (FAILED(hr)) return hr;
    }
    // What counts is that the entry is gone, whatever the call answered.
    return TypeLibraryRegistered(version) ? TYPE_E_REGISTRYACCESS : S_OK;
}

HRESULT TypeLibrary(HMODULE module) {
    // The earlier versions go first: removing one after this one is registered would remove the interface
    // keys that they share with it.
    for (const LibraryVersion version : EarlierLibraries) {
        const HRESULT hr = RemoveTypeLibrary(module, version);
        if (FAILED(hr)) return hr;
    }
    std::wstring path;
    ComRef<ITypeLib> library;
    const HRESULT hr = LoadModuleTypeLibrary(module, path, library.Put());
    if (FAILED(hr)) return hr;
    std::wstring helpDirectory = path.substr(0, FileNameStart(path));
    return RegisterTypeLib(library.Get(), path.data(), helpDirectory.data());
}

// This platform's entries of the library, without UnRegisterTypeLib, which would remove the interface keys
// that the other bitness's server still needs.
HRESULT RemovePlatformEntries() {
    for (const LibraryVersion version : LibraryVersions) {
        const std::wstring entry = LibraryEntryKey(version, PlatformKeyName);
        const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, entry.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(status);
        // The locale key goes with its last platform; RegDeleteKeyW leaves one that holds another.
        RegDeleteKeyW(HKEY_CLASSES_ROOT, entry.substr(0, entry.find_last_of(L'\\')).c_str());
    }
    return S_OK;
}

HRESULT RemoveTypeLibraries(HMODULE module) {
    std::wstring path;
    const HRESULT found = ModulePath(module, &path);
    if (FAILED(found)) return found;
    if (OtherServerRegistered(path)) return RemovePlatformEntries();
    for (const LibraryVersion version : LibraryVersions) {
        const HRESULT hr = RemoveTypeLibrary(module, version);
        if (FAILED(hr)) return hr;
    }
    return RemoveInterfacesOfAMissingLibrary(module);
}

// "<namespace>Quorvel registration {CLSID}", built without allocating.
struct MutexName {
    wchar_t text[96];
};

MutexName RegistrationMutexName(const wchar_t* nameSpace) {
    MutexName name{};
    swprintf(name.text, sizeof name.text / sizeof name.text[0], L"%lsQuorvel registration %ls", nameSpace,
             Braced(CLSID_Quorvel).text);
    return name;
}

}  // namespace

HRESULT RegisterClassEntries(HMODULE module, bool doRegister) {
    return WithoutExceptions([&] { return ClassEntries(module, doRegister); });
}

HRESULT RegisterTypeLibrary(HMODULE module) {
    return WithoutExceptions([&] { return TypeLibrary(module); });
}

HRESULT UnregisterTypeLibrary(HMODULE module) {
    return WithoutExceptions([&] { return RemoveTypeLibraries(module); });
}

UserClassesRoot::UserClassesRoot() {
    const LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                        classes_.Put(), nullptr);
    result_ = HRESULT_FROM_WIN32(status);
    if (status != ERROR_SUCCESS) return;
    redirect_.emplace(classes_.Get());
    result_ = redirect_->Result();
}

KernelHandle OpenRegistrationMutex() {
    // Only waiting and releasing are needed, so a mutex that another account created can be shared.
    constexpr DWORD access = SYNCHRONIZE | MUTEX_MODIFY_STATE;
    KernelHandle mutex(CreateMutexExW(nullptr, RegistrationMutexName(L"Global\\").text, 0, access));
    if (!mutex) mutex.Reset(CreateMutexExW(nullptr, RegistrationMutexName(L"Local\\").text, 0, access));
    return mutex;
}

RegistrationLock::RegistrationLock(DWORD waitMs) : mutex_(OpenRegistrationMutex()) {
    if (!mutex_) {
        result_ = LastErrorResult();
        return;
    }
    switch (WaitForSingleObject(mutex_.Get(), waitMs)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED: result_ = S_OK; break;
        case WAIT_TIMEOUT: result_ = HRESULT_FROM_WIN32(ERROR_TIMEOUT); break;
        default: result_ = LastErrorResult(); break;
    }
}

RegistrationLock::~RegistrationLock() {
    if (mutex_ && SUCCEEDED(result_)) ReleaseMutex(mutex_.Get());
}
