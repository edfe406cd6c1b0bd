// The kalvor60.dll of this build tree, loaded into the test program like any client loads it.
#pragma once

#include <windows.h>

#include <string>

struct DllExports {
    HMODULE module = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow)() = nullptr;
    HRESULT(STDAPICALLTYPE* getClassObject)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* registerServer)() = nullptr;
    HRESULT(STDAPICALLTYPE* unregisterServer)() = nullptr;
    HRESULT(STDAPICALLTYPE* install)(BOOL, LPCWSTR) = nullptr;
};

// The DLL's full Windows path.
std::wstring DllPath();
// Loads the DLL at path and finds its exports; every member is null when it cannot be loaded.
DllExports LoadDll(const wchar_t* path);
// Loads the DLL on the first call; every member is null when it cannot be loaded.
const DllExports& Dll();
std::string Narrow(const wchar_t* text);
