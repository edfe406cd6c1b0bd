// The COM apartment that the C++ examples hold for the length of main.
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
