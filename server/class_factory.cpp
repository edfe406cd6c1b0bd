#include "server/class_factory.h"

STDMETHODIMP CQuorvelFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

// The counts returned are for debugging only; these are the ones a static object gives.
STDMETHODIMP_(ULONG) CQuorvelFactory::AddRef() {
    ServerModule().LockModule();
    return 2;
}

STDMETHODIMP_(ULONG) CQuorvelFactory::Release() {
    ServerModule().UnlockModule();
    return 1;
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
