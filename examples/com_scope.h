// What the C++ examples hold for the length of a scope: the COM apartment and a VARIANT.
#pragma once

#include <windows.h>
#include <oleauto.h>

// Keeps COM initialised on this thread for the life of main.
struct ComApartment {
    HRESULT hr = CoInitialize(nullptr);
    ~ComApartment() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

// Owns one VARIANT and clears it, with any array or string inside, when it goes.
struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};
