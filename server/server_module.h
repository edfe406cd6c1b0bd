// The module-wide record of the DLL: its instance handle, the class table and the lock count that decides
// whether the DLL may be unloaded.
#pragma once

#include <windows.h>
#include <unknwn.h>

// Creates an object of the class: a null outer selects the plain form, any other the aggregated one.
using InstanceCreator = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);
using ClassRegistrar = HRESULT (*)(HMODULE module, bool doRegister);

struct ClassRow {
    const CLSID* clsid;  // null ends the table
    ClassRegistrar registerEntries;
    IClassFactory* classObject;  // static: lives as long as the module
};

class CServerModule {
public:
    void Attach(HINSTANCE instance);

    void LockModule() { InterlockedIncrement(&lockCount_); }
    void UnlockModule() { InterlockedDecrement(&lockCount_); }
    bool CanUnload() const { return lockCount_ == 0; }

    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
    HRESULT RegisterServer();
    HRESULT UnregisterServer();
    // regsvr32 /i[:user]: no command line registers machine-wide, "user" for the current user only.
    HRESULT Install(bool install, const wchar_t* commandLine);

private:
    HINSTANCE instance_ = nullptr;
    const ClassRow* classTable_ = nullptr;
    volatile LONG lockCount_ = 0;
};

CServerModule& ServerModule();
