#include "server/typeinfo_cache.h"

#include "com/owners.h"

CTypeInfoCache::CTypeInfoCache(const IID& iid, const GUID& libid, WORD majorVersion, WORD minorVersion)
    : iid_(iid), libid_(libid), majorVersion_(majorVersion), minorVersion_(minorVersion) {}

HRESULT CTypeInfoCache::Fetch(LCID lcid, ITypeInfo** ppTInfo) {
    if (!ppTInfo) return E_POINTER;
    *ppTInfo = nullptr;
    HRESULT hr = E_FAIL;
    SectionGuard guard(lock_);
    if (!typeInfo_) {
        // Loaded through the registration, not from the module file, so the registered library is what
        // late-bound clients see; the locale matters for this one load only.
        ComRef<ITypeLib> library;
        hr = LoadRegTypeLib(libid_, majorVersion_, minorVersion_, lcid, library.Put());
        if (SUCCEEDED(hr)) {
            ComRef<ITypeInfo> typeInfo;
            hr = library->GetTypeInfoOfGuid(iid_, typeInfo.Put());
            if (SUCCEEDED(hr)) {
                // Built before anyone sees the description, and never changed while it is cached.
                memberNames_ = CMemberNames::FromTypeInfo(typeInfo.Get());
                directDispatch_ = CDirectDispatch::FromTypeInfo(typeInfo.Get());
                *typeInfo_.Put() = typeInfo.Detach();
            }
        }
    }
    return typeInfo_ ? typeInfo_.CopyTo(ppTInfo) : hr;
}

const CMemberNames* CTypeInfoCache::MemberNames() {
    SectionGuard guard(lock_);
    return memberNames_.get();
}

const CDirectDispatch* CTypeInfoCache::DirectDispatch() {
    SectionGuard guard(lock_);
    return directDispatch_.get();
}

void CTypeInfoCache::AddObject() {
    SectionGuard guard(lock_);
    ++objectCount_;
}

void CTypeInfoCache::RemoveObject() {
    SectionGuard guard(lock_);
    if (objectCount_-- == 1) {
        typeInfo_.Reset();
        memberNames_.reset();
        directDispatch_.reset();
    }
}
