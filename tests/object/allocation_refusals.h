// Allocator spies for the out-of-memory tests: each refuses some requests to the task allocator, as a
// process out of memory would; SAFEARRAYs and strings are allocated through that allocator. Keep one
// static, since the platform may hold a spy until blocks it saw are freed.
#pragma once

#include <windows.h>
#include <objbase.h>

// A spy that passes every request on, except those that Refuses picks.
class AllocationSpy : public IMallocSpy {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMallocSpy) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // A zero answer to a non-empty request makes the allocator fail it.
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T request) override { return Refuses(request, false) ? 0 : request; }
    STDMETHODIMP_(void*) PostAlloc(void* actual) override { return actual; }
    STDMETHODIMP_(void*) PreFree(void* request, BOOL) override { return request; }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override {
        *newRequest = request;
        return Refuses(size, true) ? 0 : size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreGetSize(void* request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreDidAlloc(void* request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

protected:
    ~AllocationSpy() = default;
    // Whether to refuse a request of that many bytes, a new block or, with growth, a block resized.
    virtual bool Refuses(SIZE_T request, bool growth) = 0;
};

// While armed, refuses every request of at least `refused` bytes.
class LargeAllocationsFail final : public AllocationSpy {
public:
    explicit LargeAllocationsFail(SIZE_T refused) : refused_(refused) {}

    HRESULT Arm() {
        refusals_ = 0;
        return CoRegisterMallocSpy(this);
    }
    void Disarm() { CoRevokeMallocSpy(); }
    int Refusals() const { return refusals_; }

private:
    bool Refuses(SIZE_T request, bool growth) override {
        if (growth || request < refused_) return false;
        ++refusals_;
        return true;
    }

    SIZE_T refused_;
    int refusals_ = 0;
};

// Refuses one request, the n-th after it is armed, a new block or a larger one.
class FailingAllocation final : public AllocationSpy {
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

private:
    bool Refuses(SIZE_T, bool) override { return ++requests_ == refused_; }

    int refused_ = 0;
    int requests_ = 0;
};
