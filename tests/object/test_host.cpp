#include "tests/object/test_host.h"

#include <string>

#include "com/module_path.h"
#include "iquorvel.h"

TestHost::~TestHost() {
    if (info_) {
        info_->Release();
    }
}

HRESULT TestHost::FetchTypeInfo(LCID, ITypeInfo** ppTInfo) {
    *ppTInfo = nullptr;
    if (!info_) {
        std::wstring path;
        ModulePath(nullptr, &path);
        path.replace(path.find_last_of(L'\\') + 1, std::wstring::npos, L"quorvel.tlb");
        ITypeLib* library = nullptr;
        HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
        if (FAILED(hr)) {
            return hr;
        }
        hr = library->GetTypeInfoOfGuid(IID_IQuorvel, &info_);
        library->Release();
        if (FAILED(hr)) {
            return hr;
        }
    }
    info_->AddRef();
    *ppTInfo = info_;
    return S_OK;
}
