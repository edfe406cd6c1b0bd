// Self-registration: the class entries from the module's registry script and its type library. No routine
// throws: the exports call them, and running out of memory answers E_OUTOFMEMORY.
#pragma once

#include "server/registry_win32.h"

#include <windows.h>

#include <optional>

// Reads REGISTRY 101 from `module`, substitutes the module's path and runs it against HKEY_CLASSES_ROOT
// (or what a ClassesRootRedirect makes it stand for). Unregistering leaves a class key that names another
// server that is there, and, while another server of the class is registered (the other bitness's), the
// ProgIDs, which both registry views share.
HRESULT RegisterClassEntries(HMODULE module, bool doRegister);

// Registers the type library embedded in `module`, or else the ".tlb" file of the same name beside it,
// after removing this platform's registration of the earlier library version 1.0.
HRESULT RegisterTypeLibrary(HMODULE module);

// Removes this platform's registrations of Quorvel6Lib, the current version and 1.0, also when the file
// one names is gone (the module was moved since it registered): the entry is then pointed at the library
// of `module`, so that the platform can read which interfaces to remove; then the interface keys, in each
// registry view, that name the library when that view shows no entry of it. While another server of the
// class is registered, only this platform's entries go: the interface keys are still needed. S_OK when
// there is nothing to remove.
HRESULT UnregisterTypeLibrary(HMODULE module);

// While it lives, HKEY_CLASSES_ROOT of this process stands for `target` (for example
// HKEY_CURRENT_USER\Software\Classes). This is the one way to move a registration: RegisterTypeLib takes
// no root of its own, so only the process's view of HKEY_CLASSES_ROOT moves the class entries and the
// type library together.
class ClassesRootRedirect {
public:
    explicit ClassesRootRedirect(HKEY target) : result_(RegOverridePredefKey(HKEY_CLASSES_ROOT, target)) {}
    ~ClassesRootRedirect() {
        if (result_ == ERROR_SUCCESS) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    }
    ClassesRootRedirect(const ClassesRootRedirect&) = delete;
    ClassesRootRedirect& operator=(const ClassesRootRedirect&) = delete;

    HRESULT Result() const { return HRESULT_FROM_WIN32(result_); }

private:
    LONG result_;
};

// HKEY_CURRENT_USER\Software\Classes standing for HKEY_CLASSES_ROOT while it lives: registration for the
// current user only. The key is created first, since a fresh profile lacks it.
class UserClassesRoot {
public:
    UserClassesRoot();
    UserClassesRoot(const UserClassesRoot&) = delete;
    UserClassesRoot& operator=(const UserClassesRoot&) = delete;

    HRESULT Result() const { return result_; }

private:
    RegKey classes_;  // outlives the redirect that refers to it
    std::optional<ClassesRootRedirect> redirect_;
    HRESULT result_;
};

// Long enough for several installers in a queue; a registration itself takes well under a second.
constexpr DWORD RegistrationWaitMs = 30000;

// The named mutex that serialises registration across processes, opened (created if absent) but not
// waited for: in the global namespace, else in the session's. Null on failure.
KernelHandle OpenRegistrationMutex();

// Holds the registration mutex for the life of a scope, so that two installers never interleave
// their writes. A mutex whose holder died is taken over: the registration that follows rewrites the
// entries whole, as every registration does.
class RegistrationLock {
public:
    explicit RegistrationLock(DWORD waitMs = RegistrationWaitMs);
    ~RegistrationLock();
    RegistrationLock(const RegistrationLock&) = delete;
    RegistrationLock& operator=(const RegistrationLock&) = delete;

    // S_OK when held; HRESULT_FROM_WIN32(ERROR_TIMEOUT) when another registration kept it too long.
    HRESULT Result() const { return result_; }

private:
    KernelHandle mutex_;
    HRESULT result_;
};
