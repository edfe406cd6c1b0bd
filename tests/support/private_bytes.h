// The process's private bytes, for tests that look for leaks over many calls.
#pragma once

#include <windows.h>
#include <psapi.h>

// The commit charge, which Wine reports as PagefileUsage (PrivateUsage stays 0).
inline SIZE_T PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}
