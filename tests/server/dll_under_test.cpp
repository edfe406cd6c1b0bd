/*
 * Turns the build's Unix path into a Windows one, loads the DLL from it and looks up its entry
 * points by name, once per process through Dll().
 */
#include "tests/server/dll_under_test.h"

std::wstring DllPath() {
    // KALVOR_DLL_PATH is the Unix path of the build tree as Wine's drive Z: sees it.
    const std::string unixPath = KALVOR_DLL_PATH;
    std::wstring path = L"Z:";
    // "/b/x.dll" becomes "Z:\b\x.dll"; going through unsigned char keeps a byte above 0x7F from
    // being sign-extended.
    for (char c : unixPath)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return path;
}

DllExports LoadDll(const wchar_t* path) {
    DllExports loaded;
    HMODULE module = LoadLibraryW(path);
    if (!module) return loaded;
    loaded.module = module;
    // An export that is not found stays null while the others are still filled in, so check each
    // pointer before calling it.
    loaded.canUnloadNow = reinterpret_cast<decltype(loaded.canUnloadNow)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    loaded.getClassObject = reinterpret_cast<decltype(loaded.getClassObject)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    loaded.registerServer = reinterpret_cast<decltype(loaded.registerServer)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    loaded.unregisterServer = reinterpret_cast<decltype(loaded.unregisterServer)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
    loaded.install =
        reinterpret_cast<decltype(loaded.install)>(reinterpret_cast<void*>(GetProcAddress(module, "DllInstall")));
    return loaded;
}

const DllExports& Dll() {
    // Initialised once even when several threads arrive together; a failed load is kept too and
    // not retried.
    static const DllExports exports = LoadDll(DllPath().c_str());
    return exports;
}

std::string Narrow(const wchar_t* text) {
    std::string narrow;
    // Null gives an empty string, and each UTF-16 unit from 0x80 up becomes one '?'.
    for (; text && *text; ++text)
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}
