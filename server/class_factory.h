// The class object of Quorvel. All apartments share it, so its count is interlocked and changed under its
// own lock together with the module lock it implies: a client reference (count 2 and up) keeps the module
// loaded, the module's own cached reference (count 1) does not.
#pragma once

#include "server/server_module.h"

class CQuorvelFactory final : public IClassFactory {
public:
    explicit CQuorvelFactory(InstanceCreator createInstance);
    ~CQuorvelFactory();
    CQuorvelFactory(const CQuorvelFactory&) = delete;
    CQuorvelFactory& operator=(const CQuorvelFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    volatile LONG count_ = 1;  // the creator's reference
    InstanceCreator createInstance_;
    CRITICAL_SECTION countLock_;
};

// The class-object creator of the class table.
HRESULT CreateQuorvelFactory(InstanceCreator createInstance, REFIID riid, void** ppv);
