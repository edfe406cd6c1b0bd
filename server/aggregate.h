// The aggregated form of Quorvel: the controlling object holds this non-delegating IUnknown, while the
// inner object's own IUnknown members forward to the controlling object.
#pragma once

#include "object/quorvel.h"

#include <windows.h>
#include <unknwn.h>

class CQuorvelAggregate final : public IUnknown {
public:
    static HRESULT Create(QuorvelHost& host, IUnknown* outer, REFIID riid, void** ppv);
    CQuorvelAggregate(const CQuorvelAggregate&) = delete;
    CQuorvelAggregate& operator=(const CQuorvelAggregate&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

private:
    CQuorvelAggregate(QuorvelHost& host, IUnknown* outer) : inner_(host, outer) {}
    ~CQuorvelAggregate() = default;

    LONG count_ = 1;  // the creator's reference; plain, as the inner object's (apartment-threaded)
    CQuorvel inner_;
};
