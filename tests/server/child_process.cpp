#include "tests/server/child_process.h"

HANDLE StartProcess(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

long ExitCodeOf(HANDLE process) {
    DWORD code = 0;
    if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) return -1;
    return static_cast<long>(code);
}

long RunProcess(const std::wstring& command) {
    HANDLE process = StartProcess(command);
    if (!process) return -1;
    const long code = ExitCodeOf(process);
    CloseHandle(process);
    return code;
}

long RunRegsvr32(const std::wstring& switches, const std::wstring& dll) {
    return RunProcess(L"regsvr32.exe /s " + switches + L" \"" + dll + L"\"");
}
