// Files that the build puts beside the running test program.
#pragma once

#include <windows.h>

#include <string>

// The full path of `name` in this program's folder.
inline std::string BesideThisProgram(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + name;
}
