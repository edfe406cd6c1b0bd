#include "server/server_module.h"

#include "iquorvel.h"
#include "server/class_factory.h"
#include "server/object_host.h"
#include "server/registration.h"

#include <optional>

namespace {

CServerModule module;

constinit CQuorvelFactory quorvelFactory(CreateQuorvelInstance);

const ClassRow classTable[] = {
    {&CLSID_Quorvel, RegisterClassEntries, &quorvelFactory},
    {nullptr, nullptr, nullptr},
};

}  // namespace

CServerModule& ServerModule() { return module; }

void CServerModule::Attach(HINSTANCE instance) {
    instance_ = instance;
    classTable_ = classTable;
    lockCount_ = 0;
}

HRESULT CServerModule::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const ClassRow* row = classTable_;
    while (row->clsid && !IsEqualCLSID(*row->clsid, rclsid))
        ++row;
    if (!row->clsid) return CLASS_E_CLASSNOTAVAILABLE;
    return row->classObject->QueryInterface(riid, ppv);
}

namespace {

HRESULT RegisterClasses(const ClassRow* table, HINSTANCE instance) {
    for (const ClassRow* row = table; row->clsid; ++row) {
        HRESULT hr = row->registerEntries(instance, true);
        if (FAILED(hr)) return hr;
    }
    return RegisterTypeLibrary(instance);
}

// Everything is attempted; the first failure is what could not be removed.
HRESULT UnregisterClasses(const ClassRow* table, HINSTANCE instance) {
    HRESULT result = S_OK;
    for (const ClassRow* row = table; row->clsid; ++row) {
        const HRESULT hr = row->registerEntries(instance, false);
        if (SUCCEEDED(result)) result = hr;
    }
    const HRESULT hr = UnregisterTypeLibrary(instance);
    return FAILED(result) ? result : hr;
}

// Every registration export runs here, one process at a time, for the machine or for the current user.
HRESULT Registration(const ClassRow* table, HINSTANCE instance, bool install, bool forUser) {
    const RegistrationLock lock;
    if (FAILED(lock.Result())) return lock.Result();
    std::optional<UserClassesRoot> userClasses;
    if (forUser) {
        userClasses.emplace();
        if (FAILED(userClasses->Result())) return userClasses->Result();
    }
    return install ? RegisterClasses(table, instance) : UnregisterClasses(table, instance);
}

}  // namespace

HRESULT CServerModule::RegisterServer() { return Registration(classTable_, instance_, true, false); }

HRESULT CServerModule::UnregisterServer() { return Registration(classTable_, instance_, false, false); }

HRESULT CServerModule::Install(bool install, const wchar_t* commandLine) {
    const bool forUser = commandLine && *commandLine;
    if (forUser && CompareStringOrdinal(commandLine, -1, L"user", -1, TRUE) != CSTR_EQUAL) return E_INVALIDARG;
    return Registration(classTable_, instance_, install, forUser);
}

// libstdc++'s release of what it keeps for the life of a process (its emergency exception pool); it
// declares this in no header.
namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        module.Attach(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        // The statically linked runtime allocates its pool on every load and never frees it: a process that
        // goes on after unloading us (reserved is null) would lose it each time. At process exit it stays.
        if (!reserved) __gnu_cxx::__freeres();
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() { return module.CanUnload() ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return module.GetClassObject(rclsid, riid, ppv); }

STDAPI DllRegisterServer() { return module.RegisterServer(); }

STDAPI DllUnregisterServer() { return module.UnregisterServer(); }

STDAPI DllInstall(BOOL install, LPCWSTR commandLine) { return module.Install(install != FALSE, commandLine); }
