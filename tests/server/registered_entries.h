// The registry entries of the class and its type library, read back from the real registry by the tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

std::wstring Braced(REFGUID guid);

extern const std::wstring ClassKey;
extern const std::wstring LibraryKey;
// The type library is registered for the platform of the module that registers it.
extern const std::wstring LibraryPathKey;
extern const std::wstring InterfaceKey;   // IQuorvel's
extern const std::wstring Interface2Key;  // IQuorvel2's
extern const std::wstring Interface3Key;  // IQuorvel3's

// `view` may add KEY_WOW64_32KEY or KEY_WOW64_64KEY to look into the other registry view.
bool KeyExists(HKEY root, const std::wstring& path, REGSAM view = 0);
// A REG_SZ value; an empty name reads the default value.
std::optional<std::wstring> ReadString(HKEY root, const std::wstring& path, const wchar_t* name = L"");

// The two ProgIDs and the class key as the registry script writes them, with `modulePath` as the server.
void ExpectClassEntries(HKEY root, const std::wstring& modulePath);
// The ProgIDs and the class key are gone; the CLSID key stays.
void ExpectNoClassEntries(HKEY root);

// What is missing or wrong, one line each, in the class entries and the type library that `modulePath`
// registered: empty when the registration is complete.
std::vector<std::wstring> MissingEntries(HKEY root, const std::wstring& modulePath);
// The keys of ours that are still there: the ProgIDs, the class key, the library and the interfaces.
std::vector<std::wstring> RemainingKeys(HKEY root);
