// The benchmarks' yardstick: a minimal in-process automation server whose one object, "Kalvor.NoOp",
// answers the property Value with a constant and does nothing else, as cheap as a late-bound call gets.
// A static class object, a plain count per object, registration of the class and its ProgID.
#include "com/owners.h"

#include <windows.h>
#include <oleauto.h>

#include <cwchar>
#include <initializer_list>
#include <new>

namespace {

// {6F1D7A52-3C0B-4E8A-9B5D-2A7C4E9F1B30}
constexpr CLSID CLSID_NoOp = {0x6f1d7a52, 0x3c0b, 0x4e8a, {0x9b, 0x5d, 0x2a, 0x7c, 0x4e, 0x9f, 0x1b, 0x30}};
// The GUID text has to match CLSID_NoOp field by field. DllRegisterServer also cuts the ProgID's
// CLSID value out of this string, so the six-character prefix must stay as it is.
constexpr wchar_t ClassKey[] = L"CLSID\\{6F1D7A52-3C0B-4E8A-9B5D-2A7C4E9F1B30}";
constexpr wchar_t ProgId[] = L"Kalvor.NoOp";
constexpr DISPID ValueId = 1;

HMODULE thisModule;
// One count for the whole module: live objects, references on the factory and LockServer calls all
// add to it, and DllCanUnloadNow tests it for zero.
LONG locks;

class NoOpObject final : public IDispatch {
public:
    NoOpObject() { InterlockedIncrement(&locks); }
    ~NoOpObject() { InterlockedDecrement(&locks); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // IDispatch derives from IUnknown, so one pointer serves both identifiers. For anything
        // else the caller gets the null stored above.
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // The plain increment relies on the "Apartment" model that DllRegisterServer writes: COM then
    // brings the calls on an object to the thread of its apartment.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because refs_ no longer exists after delete this.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1 || !names || !ids) return E_INVALIDARG;
        if (!IsValue(names[0])) {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = ValueId;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // The flag is tested as a bit, so a caller that combines DISPATCH_METHOD with
        // DISPATCH_PROPERTYGET (1 | 2 = 3) gets the value too.
        if (id != ValueId || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (result) {
            // VariantInit overwrites without freeing, so the caller's VARIANT must own nothing on
            // entry.
            VariantInit(result);
            V_VT(result) = VT_I4;
            V_I4(result) = 2;
        }
        return S_OK;
    }

private:
    // The one name, in any case of its ASCII letters: a lookup as cheap as a name lookup gets.
    static bool IsValue(const OLECHAR* name) {
        const OLECHAR* expected = L"value";
        // A shorter name stops at its own terminator: "Val" fails where 0 meets 'u', so nothing
        // past its end is read. "Values" passes the loop and fails the final test for the end.
        for (; *expected; ++name, ++expected) {
            const OLECHAR c = *name >= L'A' && *name <= L'Z' ? static_cast<OLECHAR>(*name - L'A' + L'a') : *name;
            if (c != *expected) return false;
        }
        return *name == 0;
    }

    // Starts at one for the creator, a reference that CreateInstance gives up again.
    ULONG refs_ = 1;
};

class NoOpFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // Static: a reference is a module lock.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&locks)); }
    // Nothing is deleted at zero because the factory is a static object. The number returned is
    // the module's count, which includes live objects.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&locks)); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // With nothrow, lack of memory becomes an HRESULT instead of an exception crossing the COM
        // boundary.
        auto* object = new (std::nothrow) NoOpObject;
        if (!object) return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(riid, ppv);
        // On success the count goes 1, 2, 1 and the client holds the last reference. With an
        // unsupported riid it goes from 1 to 0, which deletes the object while hr carries the
        // error.
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            InterlockedIncrement(&locks);
        } else {
            InterlockedDecrement(&locks);
        }
        return S_OK;
    }
};

NoOpFactory factory;

HRESULT SetValue(const wchar_t* path, const wchar_t* name, const wchar_t* value) {
    RegKey key;
    // Creates the key with its missing parents, or opens it if it exists. A null `name` below then
    // sets the key's default value.
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr);
    if (status == ERROR_SUCCESS) {
        // The size is in bytes and includes the terminator: "Apartment" has 9 characters, so (9 +
        // 1) * 2 = 20.
        status = RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t)));
    }
    return HRESULT_FROM_WIN32(status);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Kept for DllRegisterServer: a null module handle would give GetModuleFileNameW the path
        // of the host program instead of this DLL.
        thisModule = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_NoOp)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return locks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(thisModule, path, MAX_PATH);
    // A result equal to the buffer size means the path was cut off, and a truncated path must not
    // be registered.
    if (length == 0 || length == MAX_PATH) return E_FAIL;
    const wchar_t* clsid = ClassKey + 6;  // the braced GUID after "CLSID\"
    wchar_t server[96];
    std::swprintf(server, 96, L"%ls\\InprocServer32", ClassKey);
    wchar_t progIdClass[64];
    std::swprintf(progIdClass, 64, L"%ls\\CLSID", ProgId);
    // The braced list is evaluated in full before the loop starts, so all three values are
    // attempted even if one fails. The loop then returns the first failure in list order.
    for (HRESULT hr : {SetValue(server, nullptr, path), SetValue(server, L"ThreadingModel", L"Apartment"),
                       SetValue(progIdClass, nullptr, clsid)}) {
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

STDAPI DllUnregisterServer() {
    // The tree is removed because the class key has the InprocServer32 subkey. The results are not
    // looked at, so unregistering an absent server also succeeds.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ProgId);
    return S_OK;
}
