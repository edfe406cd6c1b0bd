// Owners of what COM hands out: an interface pointer and a SAFEARRAY, released when their owner goes.
#pragma once

#include <windows.h>
#include <oleauto.h>

template <class T>
class ComRef {
public:
    ComRef() = default;
    // Takes over a reference that the caller already holds.
    explicit ComRef(T* owned) : pointer_(owned) {}
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // The slot for an out parameter; whatever was held is released first.
    T** Put() {
        Reset();
        return &pointer_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    // Hands the reference to the caller, who releases it.
    T* Detach() {
        T* pointer = pointer_;
        pointer_ = nullptr;
        return pointer;
    }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    T* pointer_ = nullptr;
};

class SafeArrayRef {
public:
    explicit SafeArrayRef(SAFEARRAY* array) : array_(array) {}
    ~SafeArrayRef() {
        if (array_) SafeArrayDestroy(array_);
    }
    SafeArrayRef(const SafeArrayRef&) = delete;
    SafeArrayRef& operator=(const SafeArrayRef&) = delete;

    SAFEARRAY* Get() const { return array_; }
    explicit operator bool() const { return array_ != nullptr; }
    // Hands the array to the caller, who destroys it.
    SAFEARRAY* Detach() {
        SAFEARRAY* array = array_;
        array_ = nullptr;
        return array;
    }

private:
    SAFEARRAY* array_;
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
