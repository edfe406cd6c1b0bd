// An allocator spy that refuses one request to the task allocator, the n-th after it is armed, as a process
// running out of memory at that point would; BSTRs and SAFEARRAYs are allocated through that allocator.
// Keep it static: the platform may hold a spy until the blocks it saw are freed.
#pragma once

#include <windows.h>
#include <objbase.h>

class FailingAllocation final : public IMallocSpy {
public:
    // Refuses the n-th request from now (1 for the next one).
    HRESULT Arm(int n) {
        refused_ = 0;
        if (const HRESULT hr = CoRegisterMallocSpy(this); FAILED(hr)) return hr;
        // Wine's allocator looks a freed block up in a table that it makes for the first block spied on:
        // without one, freeing a block from before the spy reads a null table.
        CoTaskMemFree(CoTaskMemAlloc(1));
        refused_ = n;
        requests_ = 0;
        return S_OK;
    }
    void Disarm() { CoRevokeMallocSpy(); }
    // Whether the armed request was reached and refused.
    bool Refused() const { return requests_ >= refused_; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMallocSpy) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // A zero answer to a non-empty request makes the allocator fail it.
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T request) override { return ++requests_ == refused_ ? 0 : request; }
    STDMETHODIMP_(void*) PostAlloc(void* actual) override { return actual; }
    STDMETHODIMP_(void*) PreFree(void* request, BOOL) override { return request; }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override {
        *newRequest = request;
        return ++requests_ == refused_ ? 0 : size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreGetSize(void* request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreDidAlloc(void* request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

private:
    int refused_ = 0;
    int requests_ = 0;
};
