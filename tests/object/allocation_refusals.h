// An allocator spy for the out-of-memory tests of the members that hand out memory.
#pragma once

#include <windows.h>
#include <objbase.h>

// While armed, refuses every request to the task allocator of at least `refused` bytes, as a process out
// of memory would: the platform's allocator spy may fail a request, and SAFEARRAYs and long strings are
// allocated through that allocator. Keep one static, since the platform may hold a spy until blocks it saw
// are freed.
class LargeAllocationsFail final : public IMallocSpy {
public:
    explicit LargeAllocationsFail(SIZE_T refused) : refused_(refused) {}

    HRESULT Arm() {
        refusals_ = 0;
        return CoRegisterMallocSpy(this);
    }
    void Disarm() { CoRevokeMallocSpy(); }
    int Refusals() const { return refusals_; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMallocSpy) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // A zero answer to a non-empty request makes the allocator fail it.
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T request) override {
        if (request < refused_) return request;
        ++refusals_;
        return 0;
    }
    STDMETHODIMP_(void*) PostAlloc(void* actual) override { return actual; }
    STDMETHODIMP_(void*) PreFree(void* request, BOOL) override { return request; }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override {
        *newRequest = request;
        return size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreGetSize(void* request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreDidAlloc(void* request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

private:
    SIZE_T refused_;
    int refusals_ = 0;
};
