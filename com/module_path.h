// The full path of a loaded module, read one way by the object, the registration and the tests.
#pragma once

#include <windows.h>

#include <string>

// The path of `module` (null: the program), however long: the buffer grows until the whole name fits.
// It allocates; callers at a COM boundary run it inside WithoutExceptions.
inline HRESULT ModulePath(HMODULE module, std::wstring* path) {
    // The longest path the wide-character file functions accept.
    constexpr size_t LongestPath = 32768;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            const DWORD error = GetLastError();
            return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            *path = std::move(buffer);
            return S_OK;
        }
        if (buffer.size() >= LongestPath) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        buffer.resize(buffer.size() * 2);
    }
}
