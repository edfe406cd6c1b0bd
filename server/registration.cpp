#include "server/registration.h"

#include <oleauto.h>

#include <memory>
#include <string>

#include "iquorvel.h"
#include "server/no_exceptions.h"
#include "server/registry_script.h"
#include "server/registry_win32.h"

namespace {

constexpr WORD RegistryScriptId = 101;

HRESULT LastErrorResult() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The module's full path, however long: the buffer grows until the whole name fits.
HRESULT ModulePath(HMODULE module, std::wstring* path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return LastErrorResult();
        if (length < buffer.size()) {
            buffer.resize(length);
            *path = std::move(buffer);
            return S_OK;
        }
        if (buffer.size() > 0x10000) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        buffer.resize(buffer.size() * 2);
    }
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

struct TypeLibReleaser {
    void operator()(ITypeLib* library) const { library->Release(); }
};

HRESULT ClassEntries(HMODULE module, bool doRegister, HKEY root) {
    std::wstring path;
    HRESULT hr = ModulePath(module, &path);
    if (FAILED(hr)) return hr;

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
    kalvor::Win32Registry registry(root);
    return kalvor::RunRegistryScript(script, replacements, doRegister, registry);
}

HRESULT TypeLibrary(HMODULE module) {
    std::wstring path;
    HRESULT hr = ModulePath(module, &path);
    if (FAILED(hr)) return hr;

    ITypeLib* loaded = nullptr;
    if (FAILED(LoadTypeLibrary(path, &loaded))) {
        path = TypeLibraryBeside(path);
        hr = LoadTypeLibrary(path, &loaded);
        if (FAILED(hr)) return hr;
    }
    const std::unique_ptr<ITypeLib, TypeLibReleaser> library(loaded);
    std::wstring helpDirectory = path.substr(0, FileNameStart(path));
    return RegisterTypeLib(library.get(), path.data(), helpDirectory.data());
}

}  // namespace

HRESULT RegisterClassEntries(HMODULE module, bool doRegister, HKEY root) {
    return WithoutExceptions([&] { return ClassEntries(module, doRegister, root); });
}

HRESULT RegisterTypeLibrary(HMODULE module) {
    return WithoutExceptions([&] { return TypeLibrary(module); });
}

HRESULT UnregisterTypeLibrary() {
#ifdef _WIN64
    constexpr SYSKIND platform = SYS_WIN64;
#else
    constexpr SYSKIND platform = SYS_WIN32;
#endif
    return UnRegisterTypeLib(LIBID_Quorvel6Lib, 1, 0, 0, platform);
}

UserClassesRoot::UserClassesRoot() {
    const LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                        &classes_, nullptr);
    result_ = HRESULT_FROM_WIN32(status);
    if (status != ERROR_SUCCESS) return;
    redirect_.emplace(classes_);
    result_ = redirect_->Result();
}

UserClassesRoot::~UserClassesRoot() {
    redirect_.reset();
    if (classes_) RegCloseKey(classes_);
}
