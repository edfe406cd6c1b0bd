#include "server/class_factory.h"

#include "server/section_guard.h"

#include <new>

CQuorvelFactory::CQuorvelFactory(InstanceCreator createInstance) : createInstance_(createInstance) {
    InitializeCriticalSection(&countLock_);
}

CQuorvelFactory::~CQuorvelFactory() { DeleteCriticalSection(&countLock_); }

STDMETHODIMP CQuorvelFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CQuorvelFactory::AddRef() {
    const SectionGuard guard(countLock_);
    const LONG count = InterlockedIncrement(&count_);
    if (count == 2) ServerModule().LockModule();
    return static_cast<ULONG>(count);
}

STDMETHODIMP_(ULONG) CQuorvelFactory::Release() {
    LONG count;
    {
        const SectionGuard guard(countLock_);
        count = InterlockedDecrement(&count_);
        if (count == 1) ServerModule().UnlockModule();
    }
    if (count == 0) {
        count_ = 1;  // guards against a Release re-entered during destruction
        delete this;
    }
    return static_cast<ULONG>(count);
}

STDMETHODIMP CQuorvelFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // An aggregated object can only hand its controlling object the non-delegating IUnknown.
    if (outer && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    return createInstance_(outer, riid, ppv);
}

STDMETHODIMP CQuorvelFactory::LockServer(BOOL lock) {
    if (lock)
        ServerModule().LockModule();
    else
        ServerModule().UnlockModule();
    return S_OK;
}

HRESULT CreateQuorvelFactory(InstanceCreator createInstance, REFIID riid, void** ppv) {
    auto* factory = new (std::nothrow) CQuorvelFactory(createInstance);
    if (!factory) return E_OUTOFMEMORY;
    // The creator's reference goes after the lookup: the caller's remains, or the failed lookup's
    // object is destroyed.
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}
