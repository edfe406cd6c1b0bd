// Self-registration: the class entries from the module's registry script and its type library. No routine
// throws: the exports call them, and running out of memory answers E_OUTOFMEMORY.
#pragma once

#include <windows.h>

#include <optional>

// Reads REGISTRY 101 from `module`, substitutes the module's path and runs it against `root`.
HRESULT RegisterClassEntries(HMODULE module, bool doRegister, HKEY root = HKEY_CLASSES_ROOT);

// Registers the type library embedded in `module`, or else the ".tlb" file of the same name beside it.
HRESULT RegisterTypeLibrary(HMODULE module);

// Removes the registration of Quorvel6Lib 1.0.
HRESULT UnregisterTypeLibrary();

// While it lives, HKEY_CLASSES_ROOT of this process stands for `target` (for example
// HKEY_CURRENT_USER\Software\Classes), so the class entries and the type library land there.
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
    ~UserClassesRoot();
    UserClassesRoot(const UserClassesRoot&) = delete;
    UserClassesRoot& operator=(const UserClassesRoot&) = delete;

    HRESULT Result() const { return result_; }

private:
    HKEY classes_ = nullptr;
    std::optional<ClassesRootRedirect> redirect_;
    HRESULT result_;
};
