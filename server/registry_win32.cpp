#include "server/registry_win32.h"

#include <string>

namespace kalvor {
namespace {

HKEY Handle(Registry::Key key) { return reinterpret_cast<HKEY>(key); }

// Registry names must end with a zero, which a view does not promise.
std::wstring Terminated(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

bool SameName(std::u16string_view a, const wchar_t* b) {
    const std::wstring wide = Terminated(a);
    return CompareStringOrdinal(wide.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

int32_t Win32Registry::OpenRoot(std::u16string_view name, Key* key) {
    static const struct {
        const wchar_t* shortName;
        const wchar_t* longName;
        HKEY root;
    } roots[] = {
        {L"HKCR", L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {L"HKCU", L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKLM", L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {L"HKU", L"HKEY_USERS", HKEY_USERS},
        {L"HKCC", L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    };
    for (const auto& root : roots) {
        if (SameName(name, root.shortName) || SameName(name, root.longName)) {
            *key = reinterpret_cast<Key>(root.root);
            return ERROR_SUCCESS;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

int32_t Win32Registry::OpenKey(Key parent, std::u16string_view name, Access access, Key* key) {
    HKEY opened = nullptr;
    const LONG error = RegOpenKeyExW(Handle(parent), Terminated(name).c_str(), 0,
                                     access == Access::Full ? KEY_ALL_ACCESS : KEY_READ, &opened);
    if (error == ERROR_SUCCESS) *key = reinterpret_cast<Key>(opened);
    return error;
}

int32_t Win32Registry::CreateKey(Key parent, std::u16string_view name, Key* key) {
    HKEY created = nullptr;
    const LONG error = RegCreateKeyExW(Handle(parent), Terminated(name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &created, nullptr);
    if (error == ERROR_SUCCESS) *key = reinterpret_cast<Key>(created);
    return error;
}

// The interpreter hands back each key it opened; its owner closes it.
void Win32Registry::CloseKey(Key key) { const RegKey closing(Handle(key)); }

int32_t Win32Registry::SetStringValue(Key key, std::u16string_view valueName, std::u16string_view text) {
    const std::wstring data = Terminated(text);
    return RegSetValueExW(Handle(key), valueName.empty() ? nullptr : Terminated(valueName).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

int32_t Win32Registry::DeleteValue(Key key, std::u16string_view valueName) {
    return RegDeleteValueW(Handle(key), valueName.empty() ? nullptr : Terminated(valueName).c_str());
}

int32_t Win32Registry::DeleteTree(Key parent, std::u16string_view name) {
    return RegDeleteTreeW(Handle(parent), Terminated(name).c_str());
}

// RegDeleteKeyW refuses a key that still has subkeys.
int32_t Win32Registry::DeleteLeafKey(Key parent, std::u16string_view name) {
    return RegDeleteKeyW(Handle(parent), Terminated(name).c_str());
}

}  // namespace kalvor
