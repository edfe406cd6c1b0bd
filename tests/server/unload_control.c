/* The control of the unload test: a plain C DLL linked as kalvor60.dll is, whose rounds of load, call and
   unload show what the platform itself keeps of a round. */
#include <windows.h>

__declspec(dllexport) int ControlAnswer(void) { return 2024; }
