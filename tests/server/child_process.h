// Programs that the registration tests start: regsvr32 as installers run it, and processes that race.
#pragma once

#include "com/owners.h"

#include <windows.h>

#include <string>

// Starts `command` line; null when it cannot be started.
KernelHandle StartProcess(std::wstring command);
// The exit code of a started process once it ends, or -1 when it does not end within a minute.
long ExitCodeOf(HANDLE process);
// Runs `command` to its end and answers its exit code, or -1.
long RunProcess(const std::wstring& command);
// regsvr32 /s with `switches` on `dll`, as an installer runs it: its exit code, 0 for success.
long RunRegsvr32(const std::wstring& switches, const std::wstring& dll);
