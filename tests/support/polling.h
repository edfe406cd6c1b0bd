// Waiting on something another thread or process brings about, with no event to wait for.
#pragma once

#include <windows.h>

// Polls `done` every 10 ms until it holds or `timeoutMs` have passed; says whether it held.
template <class Condition>
bool Eventually(DWORD timeoutMs, Condition done) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(10);
    }
    return true;
}
