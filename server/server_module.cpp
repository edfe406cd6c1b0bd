#include "server/server_module.h"

#include "com/com_ref.h"
#include "iquorvel.h"
#include "server/class_factory.h"
#include "server/object_host.h"
#include "server/registration.h"
#include "server/section_guard.h"

#include <optional>

namespace {

CServerModule module;

ClassRow classTable[] = {
    {&CLSID_Quorvel, RegisterClassEntries, CreateQuorvelFactory, CreateQuorvelInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

CServerModule& ServerModule() { return module; }

void CServerModule::Attach(HINSTANCE instance) {
    instance_ = instance;
    classTable_ = classTable;
    lockCount_ = 0;
    for (ClassRow* row = classTable_; row->clsid; ++row)
        row->classObject.store(nullptr, std::memory_order_relaxed);
    InitializeCriticalSection(&classObjectLock_);
}

void CServerModule::Detach() {
    for (ClassRow* row = classTable_; row->clsid; ++row) {
        const ComRef<IUnknown> cached(row->classObject.exchange(nullptr));
    }
    DeleteCriticalSection(&classObjectLock_);
}

HRESULT CServerModule::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    ClassRow* row = classTable_;
    while (row->clsid && !IsEqualCLSID(*row->clsid, rclsid))
        ++row;
    if (!row->clsid) return CLASS_E_CLASSNOTAVAILABLE;

    HRESULT hr = S_OK;
    IUnknown* classObject = row->classObject.load(std::memory_order_acquire);
    if (!classObject) {
        // Checked again under the lock so that concurrent first requests make one class object.
        const SectionGuard guard(classObjectLock_);
        classObject = row->classObject.load(std::memory_order_relaxed);
        if (!classObject) {
            ComRef<IUnknown> created;
            hr = row->createClassObject(row->createInstance, IID_IUnknown, created.PutVoid());
            if (SUCCEEDED(hr)) {
                classObject = created.Detach();
                row->classObject.store(classObject, std::memory_order_release);
            }
        }
    }
    if (!classObject) return hr;
    return classObject->QueryInterface(riid, ppv);
}

namespace {

HRESULT RegisterClasses(ClassRow* table, HINSTANCE instance) {
    for (ClassRow* row = table; row->clsid; ++row) {
        HRESULT hr = row->registerEntries(instance, true);
        if (FAILED(hr)) return hr;
    }
    return RegisterTypeLibrary(instance);
}

// Everything is attempted; the first failure is what could not be removed.
HRESULT UnregisterClasses(ClassRow* table, HINSTANCE instance) {
    HRESULT result = S_OK;
    for (ClassRow* row = table; row->clsid; ++row) {
        const HRESULT hr = row->registerEntries(instance, false);
        if (SUCCEEDED(result)) result = hr;
    }
    const HRESULT hr = UnregisterTypeLibrary(instance);
    return FAILED(result) ? result : hr;
}

// Every registration export runs here, one process at a time, for the machine or for the current user.
HRESULT Registration(ClassRow* table, HINSTANCE instance, bool install, bool forUser) {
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

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module.Attach(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        module.Detach();
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() { return module.CanUnload() ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return module.GetClassObject(rclsid, riid, ppv); }

STDAPI DllRegisterServer() { return module.RegisterServer(); }

STDAPI DllUnregisterServer() { return module.UnregisterServer(); }

STDAPI DllInstall(BOOL install, LPCWSTR commandLine) { return module.Install(install != FALSE, commandLine); }
