// The class object of Quorvel: one static object that every apartment shares and nobody destroys. It keeps
// no count of its own: each reference a client holds is one module lock, so it needs no lock either.
#pragma once

#include "server/server_module.h"

class CQuorvelFactory final : public IClassFactory {
public:
    constexpr explicit CQuorvelFactory(InstanceCreator createInstance) : createInstance_(createInstance) {}
    CQuorvelFactory(const CQuorvelFactory&) = delete;
    CQuorvelFactory& operator=(const CQuorvelFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    const InstanceCreator createInstance_;
};
