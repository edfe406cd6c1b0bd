// The type information of one interface, loaded through the registered type library on first demand and
// shared by every object of every apartment, with the tables of its member names and of its direct calls
// built from it; all are dropped with the last live object.
#pragma once

#include "com/owners.h"
#include "object/direct_dispatch.h"
#include "object/member_names.h"

#include <windows.h>
#include <oaidl.h>

#include <memory>

class CTypeInfoCache {
public:
    CTypeInfoCache(const IID& iid, const GUID& libid, WORD majorVersion, WORD minorVersion);
    CTypeInfoCache(const CTypeInfoCache&) = delete;
    CTypeInfoCache& operator=(const CTypeInfoCache&) = delete;

    // Loads the description if none is cached; on success adds one reference for the caller.
    HRESULT Fetch(LCID lcid, ITypeInfo** ppTInfo);
    // The names of the cached description; null when none is cached or its names could not be tabled.
    const CMemberNames* MemberNames();
    // The direct calls of the cached description; null when none is cached or it has none.
    const CDirectDispatch* DirectDispatch();
    void AddObject();
    void RemoveObject();

private:
    const IID& iid_;
    const GUID& libid_;
    WORD majorVersion_;
    WORD minorVersion_;
    // Guards everything below: the apartments share the cache.
    CriticalSection lock_;
    ComRef<ITypeInfo> typeInfo_;
    std::unique_ptr<const CMemberNames> memberNames_;
    std::unique_ptr<const CDirectDispatch> directDispatch_;
    LONG objectCount_ = 0;
};
