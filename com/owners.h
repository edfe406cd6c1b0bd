// Owners of what COM and Win32 hand out, each freed one way, here, when its owner goes: interface
// pointers, the descriptions a type information lends, SAFEARRAYs and their locked elements, BSTRs,
// VARIANTs, EXCEPINFOs, registry keys, kernel handles and critical sections. The product and its tests
// alike hold resources through these.
#pragma once

#include <windows.h>
#include <oaidl.h>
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
    // One more reference for an out parameter; null stays null.
    HRESULT CopyTo(T** out) const {
        if (!out) return E_POINTER;
        *out = this->Get();
        if (*out) (*out)->AddRef();
        return S_OK;
    }
    // Another interface of the same object, by the IID its type declares; other is left empty when there is
    // none.
    template <class U>
    HRESULT Query(ComRef<U>& other) const {
        if (!this->Get()) return E_POINTER;
        return this->Get()->QueryInterface(__uuidof(U), other.PutVoid());
    }
};

namespace owned {

struct TypeAttrAccess {
    static HRESULT Fetch(ITypeInfo* info, UINT, TYPEATTR** out) { return info->GetTypeAttr(out); }
    static void Free(ITypeInfo* info, TYPEATTR* attributes) { info->ReleaseTypeAttr(attributes); }
};
struct FuncDescAccess {
    static HRESULT Fetch(ITypeInfo* info, UINT index, FUNCDESC** out) { return info->GetFuncDesc(index, out); }
    static void Free(ITypeInfo* info, FUNCDESC* function) { info->ReleaseFuncDesc(function); }
};
struct VarDescAccess {
    static HRESULT Fetch(ITypeInfo* info, UINT index, VARDESC** out) { return info->GetVarDesc(index, out); }
    static void Free(ITypeInfo* info, VARDESC* variable) { info->ReleaseVarDesc(variable); }
};

}  // namespace owned

// A description that a type information lends out (its TYPEATTR, a FUNCDESC or a VARDESC), handed back
// to it when the owner goes; the owner holds a reference to the type information meanwhile.
template <class Description, class Access>
class TypeInfoPart {
public:
    TypeInfoPart() = default;
    ~TypeInfoPart() { Reset(); }
    TypeInfoPart(const TypeInfoPart&) = delete;
    TypeInfoPart& operator=(const TypeInfoPart&) = delete;

    // The type information's own description (the index picks a member or a variable); whatever was held
    // is handed back first.
    HRESULT Fetch(ITypeInfo* info, UINT index = 0) {
        Reset();
        if (!info) return E_POINTER;
        Description* part = nullptr;
        const HRESULT hr = Access::Fetch(info, index, &part);
        if (FAILED(hr) || !part) return FAILED(hr) ? hr : E_FAIL;
        info->AddRef();
        info_ = info;
        part_ = part;
        return S_OK;
    }
    const Description* operator->() const { return part_; }
    const Description* Get() const { return part_; }
    explicit operator bool() const { return part_ != nullptr; }
    void Reset() {
        if (!part_) return;
        Access::Free(info_, part_);
        info_->Release();
        part_ = nullptr;
        info_ = nullptr;
    }

private:
    ITypeInfo* info_ = nullptr;
    Description* part_ = nullptr;
};

using TypeAttrRef = TypeInfoPart<TYPEATTR, owned::TypeAttrAccess>;
using FuncDescRef = TypeInfoPart<FUNCDESC, owned::FuncDescAccess>;
using VarDescRef = TypeInfoPart<VARDESC, owned::VarDescAccess>;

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
