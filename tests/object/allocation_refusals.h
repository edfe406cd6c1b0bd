// A spy on the task allocator, through which the platform allocates BSTRs, SAFEARRAYs and what its
// VARIANT conversions need: the requests that the chosen rule refuses fail, as in a process out of
// memory. One for the process, registered on first use and kept: the platform holds a spy until every
// block it saw is freed, which its string cache may never do.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <functional>

class AllocationSpy final : public IMallocSpy {
public:
    // Whether the request-th request since the rule was chosen, of `size` bytes, fails.
    using Rule = std::function<bool(int request, SIZE_T size)>;

    // Null when the platform refuses the spy.
    static AllocationSpy* Instance() {
        static AllocationSpy spy;
        static const bool registered = [] {
            if (CoRegisterMallocSpy(&spy) != S_OK) return false;
            // Wine's allocator looks a freed block up in a table that it makes for the first block spied on:
            // without one, freeing a block from before the spy, with the first request refused, reads a null
            // table.
            CoTaskMemFree(CoTaskMemAlloc(1));
            return true;
        }();
        return registered ? &spy : nullptr;
    }
    void Refuse(Rule rule) {
        requests_ = 0;
        refusals_ = 0;
        rule_ = std::move(rule);
    }
    void RefuseNothing() { rule_ = nullptr; }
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
        if (request == 0 || !rule_ || !rule_(++requests_, request)) return request;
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
    AllocationSpy() = default;

    Rule rule_;
    int requests_ = 0;
    int refusals_ = 0;
};
