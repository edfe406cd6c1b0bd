// Version: the file version of the module that holds the object, as "major.minor.build.revision".
#include "object/quorvel.h"

#include <cwchar>
#include <memory>
#include <new>
#include <string>

#include "object/own_module.h"

namespace {

// The module's full path, however long: the buffer grows until the path fits.
std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}

// Empty when the module carries no readable version resource.
std::wstring FileVersionText() {
    const std::wstring path = ModulePath(OwnModule());
    if (path.empty()) {
        return {};
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        return {};
    }
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (!block || !GetFileVersionInfoW(path.c_str(), 0, size, block.get())) {
        return {};
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoLength = 0;
    if (!VerQueryValueW(block.get(), L"\\", reinterpret_cast<void**>(&info), &infoLength) || !info ||
        infoLength < sizeof(VS_FIXEDFILEINFO)) {
        return {};
    }
    wchar_t text[64];
    swprintf(text, sizeof text / sizeof text[0], L"%u.%u.%u.%u", HIWORD(info->dwFileVersionMS),
             LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    return text;
}

}  // namespace

HRESULT CQuorvel::get_Version(BSTR* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullptr;
    std::wstring text;
    try {
        text = FileVersionText();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *pVal = SysAllocString(text.c_str());
    return *pVal ? S_OK : E_OUTOFMEMORY;
}
