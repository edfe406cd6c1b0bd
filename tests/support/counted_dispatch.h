// An IDispatch of a test's own: it has no type information and counts the references it is given, so that a
// test can see that none is kept; what it answers to names and calls is its subclass's.
#pragma once

#include <windows.h>
#include <oaidl.h>

class CountedDispatch : public IDispatch {
public:
    CountedDispatch() = default;
    virtual ~CountedDispatch() = default;
    CountedDispatch(const CountedDispatch&) = delete;
    CountedDispatch& operator=(const CountedDispatch&) = delete;

    ULONG Refs() const { return refs_; }
    // The object as an argument (VT_DISPATCH), lent without a reference of its own.
    VARIANT Arg() {
        VARIANT v;
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = this;
        return v;
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ? this : nullptr;
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return --refs_; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }

private:
    ULONG refs_ = 1;
};
