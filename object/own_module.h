// The module (DLL or program) whose image holds the object's code: its version resource and its
// dialog resources are the object's own.
#pragma once

#include <windows.h>

HMODULE OwnModule();
