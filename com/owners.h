// Owners of what COM and Win32 hand out, each freed one way, here, when its owner goes: interface
// pointers, SAFEARRAYs and their locked elements, BSTRs, VARIANTs, EXCEPINFOs, registry keys, kernel
// handles and critical sections. The product and its tests alike hold resources through these.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <utility>

namespace owned {

inline void FreeString(BSTR text) { SysFreeString(text); }
inline void DestroyArray(SAFEARRAY* array) { SafeArrayDestroy(array); }
inline void CloseKey(HKEY key) { RegCloseKey(key); }
inline void CloseKernelHandle(HANDLE handle) { CloseHandle(handle); }
template <class T>
void ReleaseInterface(T* pointer) {
    pointer->Release();
}

}  // namespace owned

// One resource, freed by `Free` unless it is null. Movable, never copied.
template <class Handle, void (*Free)(Handle)>
class UniqueHandle {
public:
    UniqueHandle() = default;
    // Takes over a resource that the caller already owns.
    explicit UniqueHandle(Handle owned) : handle_(owned) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Detach()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Detach());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    // The slot for an out parameter; whatever was held is freed first.
    Handle* Put() {
        Reset();
        return &handle_;
    }
    // Hands the resource to the caller, who frees it.
    Handle Detach() { return std::exchange(handle_, Handle{}); }
    void Reset(Handle owned = Handle{}) {
        if (handle_ != Handle{}) Free(handle_);
        handle_ = owned;
    }

private:
    Handle handle_{};
};

using Bstr = UniqueHandle<BSTR, owned::FreeString>;
using SafeArrayRef = UniqueHandle<SAFEARRAY*, owned::DestroyArray>;
using RegKey = UniqueHandle<HKEY, owned::CloseKey>;
// An event, mutex, semaphore, process or thread; null when none was had.
using KernelHandle = UniqueHandle<HANDLE, owned::CloseKernelHandle>;

// One reference to an interface (or to an object that counts its references the COM way).
template <class T>
class ComRef : public UniqueHandle<T*, owned::ReleaseInterface<T>> {
public:
    using UniqueHandle<T*, owned::ReleaseInterface<T>>::UniqueHandle;

    T* operator->() const { return this->Get(); }
    void** PutVoid() { return reinterpret_cast<void**>(this->Put()); }
};

// The elements of an array, locked for the life of the scope.
template <class T>
class SafeArrayData {
public:
    explicit SafeArrayData(SAFEARRAY* array)
        : array_(array), hr_(SafeArrayAccessData(array, reinterpret_cast<void**>(&cells_))) {}
    ~SafeArrayData() {
        if (SUCCEEDED(hr_)) SafeArrayUnaccessData(array_);
    }
    SafeArrayData(const SafeArrayData&) = delete;
    SafeArrayData& operator=(const SafeArrayData&) = delete;

    HRESULT Result() const { return hr_; }
    T* Cells() const { return cells_; }

private:
    SAFEARRAY* array_;
    T* cells_ = nullptr;
    HRESULT hr_;
};

// A VARIANT and whatever it holds (a string, an array, a reference), cleared when its owner goes.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* Get() { return &value_; }
    const VARIANT* Get() const { return &value_; }
    // The slot for an [out] VARIANT; whatever was held is cleared first.
    VARIANT* Put() {
        VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// The error description that IDispatch::Invoke fills, with its three strings.
class ExcepInfo {
public:
    ExcepInfo() = default;
    ~ExcepInfo() { Clear(); }
    ExcepInfo(const ExcepInfo&) = delete;
    ExcepInfo& operator=(const ExcepInfo&) = delete;

    const EXCEPINFO* operator->() const { return &info_; }
    // The slot for Invoke's EXCEPINFO argument; any earlier description is freed first.
    EXCEPINFO* Put() {
        Clear();
        return &info_;
    }

private:
    void Clear() {
        owned::FreeString(info_.bstrSource);
        owned::FreeString(info_.bstrDescription);
        owned::FreeString(info_.bstrHelpFile);
        info_ = EXCEPINFO{};
    }

    EXCEPINFO info_{};
};

// A critical section that lives as long as its owner; entered through SectionGuard.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

private:
    friend class SectionGuard;
    CRITICAL_SECTION section_;
};

// Holds a critical section for the life of a scope.
class SectionGuard {
public:
    explicit SectionGuard(CriticalSection& section) : section_(section.section_) { EnterCriticalSection(&section_); }
    ~SectionGuard() { LeaveCriticalSection(&section_); }
    SectionGuard(const SectionGuard&) = delete;
    SectionGuard& operator=(const SectionGuard&) = delete;

private:
    CRITICAL_SECTION& section_;
};
