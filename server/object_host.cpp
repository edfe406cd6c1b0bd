#include "server/object_host.h"

#include "com/owners.h"
#include "iquorvel.h"
#include "object/quorvel.h"
#include "server/aggregate.h"
#include "server/server_module.h"
#include "server/typeinfo_cache.h"

#include <new>

namespace {

CTypeInfoCache typeInfoCache(IID_IQuorvel3, LIBID_Quorvel6Lib, KALVOR_TYPELIB_MAJOR, KALVOR_TYPELIB_MINOR);
CObjectHost host;

}  // namespace

void CObjectHost::ObjectCreated() {
    typeInfoCache.AddObject();
    ServerModule().LockModule();
}

void CObjectHost::ObjectDestroyed() {
    ServerModule().UnlockModule();
    typeInfoCache.RemoveObject();
}

HRESULT CObjectHost::FetchTypeInfo(LCID lcid, ITypeInfo** ppTInfo) { return typeInfoCache.Fetch(lcid, ppTInfo); }

const CMemberNames* CObjectHost::MemberNames() { return typeInfoCache.MemberNames(); }

const CDirectDispatch* CObjectHost::DirectDispatch() { return typeInfoCache.DirectDispatch(); }

HRESULT CreateQuorvelInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (outer) return CQuorvelAggregate::Create(host, outer, riid, ppv);
    // A new object holds one reference for its creator; dropping it after the lookup leaves the
    // caller's reference alone, or destroys the object when the lookup failed.
    const ComRef<CQuorvel> object(new (std::nothrow) CQuorvel(host));
    if (!object) return E_OUTOFMEMORY;
    return object->QueryInterface(riid, ppv);
}
