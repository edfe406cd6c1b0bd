// Version: the file version of the module that holds the object, as "major.minor.build.revision".
#include "com/module_path.h"
#include "com/no_exceptions.h"
#include "object/own_module.h"
#include "object/quorvel.h"

#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace {

// Empty when the module carries no readable version resource.
std::wstring FileVersionText() {
    std::wstring path;
    if (FAILED(ModulePath(OwnModule(), &path))) {
        return {};
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        return {};
    }
    // A failed allocation gives null here instead of throwing, so it ends in the same empty text
    // as an unreadable resource.
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (!block || !GetFileVersionInfoW(path.c_str(), 0, size, block.get())) {
        return {};
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoLength = 0;
    // On success info points into block, so the numbers must be formatted before block is freed on
    // return.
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
    return WithoutExceptions([&] {
        *pVal = SysAllocString(FileVersionText().c_str());
        // Empty version text still allocates an empty, non-null string and answers S_OK; null
        // means the allocation failed.
        return *pVal ? S_OK : E_OUTOFMEMORY;
    });
}
