/*
 * Loads the type information from the library beside the module on first use and keeps it;
 * DirectDispatch builds on that copy, so it gives null until a fetch has succeeded.
 */
#include "tests/object/test_host.h"

#include "com/module_path.h"
#include "iquorvel.h"

#include <string>

HRESULT TestHost::FetchTypeInfo(LCID, ITypeInfo** ppTInfo) {
    *ppTInfo = nullptr;
    if (!info_) {
        std::wstring path;
        ModulePath(nullptr, &path);
        // Without a backslash, npos + 1 wraps to 0 and the bare file name replaces the whole path.
        path.replace(path.find_last_of(L'\\') + 1, std::wstring::npos, L"quorvel.tlb");
        ComRef<ITypeLib> library;
        HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put());
        if (FAILED(hr)) {
            return hr;
        }
        hr = library->GetTypeInfoOfGuid(IID_IQuorvel3, info_.Put());
        if (FAILED(hr)) {
            return hr;
        }
    }
    return info_.CopyTo(ppTInfo);
}

const CDirectDispatch* TestHost::DirectDispatch() {
    if (!direct_ && info_) direct_ = CDirectDispatch::FromTypeInfo(info_.Get());
    return direct_.get();
}
