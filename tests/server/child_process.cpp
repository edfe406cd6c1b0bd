/*
 * Starts a child process from a command line, waits for it and turns its end into one number, with
 * -1 for a failed start or wait.
 */
#include "tests/server/child_process.h"

KernelHandle StartProcess(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the string taken by value.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return KernelHandle();
    // Owned only so that the thread handle is closed on return.
    const KernelHandle thread(process.hThread);
    return KernelHandle(process.hProcess);
}

long ExitCodeOf(HANDLE process) {
    DWORD code = 0;
    if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) return -1;
    return static_cast<long>(code);
}

long RunProcess(const std::wstring& command) {
    const KernelHandle process = StartProcess(command);
    if (!process) return -1;
    return ExitCodeOf(process.Get());
}

long RunRegsvr32(const std::wstring& switches, const std::wstring& dll) {
    return RunProcess(L"regsvr32.exe /s " + switches + L" \"" + dll + L"\"");
}
