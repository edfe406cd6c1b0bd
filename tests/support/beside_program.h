// Files that the build puts beside the running test program.
#pragma once

#include "com/module_path.h"

#include <windows.h>

#include <string>

// The full path of `name` in this program's folder, in the ANSI code page that callers pass it on in.
inline std::string BesideThisProgram(const char* name) {
    std::wstring path;
    ModulePath(nullptr, &path);
    path.erase(path.find_last_of(L'\\') + 1);
    const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, folder.data(), size, nullptr, nullptr);
    return folder + name;
}
