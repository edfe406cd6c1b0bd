#include "server/aggregate.h"

#include "com/owners.h"

#include <new>

HRESULT CQuorvelAggregate::Create(QuorvelHost& host, IUnknown* outer, REFIID riid, void** ppv) {
    // The creator's reference goes after the lookup: the caller's remains, or the failed lookup's
    // aggregate is destroyed.
    const ComRef<CQuorvelAggregate> aggregate(new (std::nothrow) CQuorvelAggregate(host, outer));
    if (!aggregate) return E_OUTOFMEMORY;
    return aggregate->QueryInterface(riid, ppv);
}

STDMETHODIMP CQuorvelAggregate::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown)) return inner_.InternalQueryInterface(riid, ppv);
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CQuorvelAggregate::AddRef() { return static_cast<ULONG>(++count_); }

STDMETHODIMP_(ULONG) CQuorvelAggregate::Release() {
    const LONG count = --count_;
    if (count == 0) {
        count_ = 1;  // guards against a Release re-entered during destruction
        delete this;
    }
    return static_cast<ULONG>(count);
}
