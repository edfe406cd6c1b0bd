// One of several processes that enter a registration export at the same moment:
//   registration_child.exe BARRIER register|unregister DLL
// It reports itself ready on the semaphore BARRIER.ready, waits for the event BARRIER.go, calls the export
// and exits with its HRESULT.
#include "com/owners.h"

#include <windows.h>
#include <objbase.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return static_cast<int>(E_INVALIDARG);
    const std::wstring barrier = argv[1];
    const bool doRegister = std::wstring(argv[2]) == L"register";
    HMODULE dll = LoadLibraryW(argv[3]);
    if (!dll) return static_cast<int>(HRESULT_FROM_WIN32(GetLastError()));
    using Export = HRESULT(STDAPICALLTYPE*)();
    const auto call = reinterpret_cast<Export>(
        reinterpret_cast<void*>(GetProcAddress(dll, doRegister ? "DllRegisterServer" : "DllUnregisterServer")));
    const KernelHandle ready(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, (barrier + L".ready").c_str()));
    const KernelHandle go(OpenEventW(SYNCHRONIZE, FALSE, (barrier + L".go").c_str()));
    if (!call || !ready || !go) return static_cast<int>(E_FAIL);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ReleaseSemaphore(ready.Get(), 1, nullptr);
    if (WaitForSingleObject(go.Get(), 60000) != WAIT_OBJECT_0) return static_cast<int>(E_ABORT);
    const HRESULT hr = call();
    CoUninitialize();
    return static_cast<int>(hr);
}
