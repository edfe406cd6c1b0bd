// The era list that Windows keeps in the registry and updates when an era begins. Its values are
// outside input: every read is bounded, and a value that changes between two calls is read again or
// skipped.
#include "engine/eras.h"

#include <windows.h>

#include <vector>

namespace kalvor {

namespace {

constexpr wchar_t ErasKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Nls\\Calendars\\Japanese\\Eras";
// Enough to find more than EraListMaxEras eras among other values, few enough to read quickly.
constexpr DWORD MaxValuesRead = 4096;
// An era's name has ten characters; a longer name fails to fit and is skipped.
constexpr DWORD NameCapacity = 16;
// Data is read in growing buffers up to this size; a longer value is skipped.
constexpr DWORD FirstDataCapacity = 1024;
constexpr DWORD MaxDataCapacity = 1 << 20;

class KeyOwner {
public:
    explicit KeyOwner(HKEY key) : key_(key) {}
    ~KeyOwner() { RegCloseKey(key_); }
    KeyOwner(const KeyOwner&) = delete;
    KeyOwner& operator=(const KeyOwner&) = delete;

private:
    HKEY key_;
};

// The value's data as it is now, or false when it is gone or larger than MaxDataCapacity.
bool ReadData(HKEY key, const wchar_t* name, DWORD& type, std::vector<unsigned char>& data) {
    for (DWORD capacity = FirstDataCapacity; capacity <= MaxDataCapacity; capacity *= 2) {
        data.resize(capacity);
        DWORD size = capacity;
        const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        if (status == ERROR_SUCCESS && size <= capacity) {
            data.resize(size);
            return true;
        }
        if (status != ERROR_MORE_DATA) {
            return false;
        }
    }
    return false;
}

}  // namespace

bool ReadPlatformEras(EraList& list) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ErasKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    const KeyOwner owner(key);
    std::vector<unsigned char> data;
    for (DWORD index = 0; index < MaxValuesRead; ++index) {
        wchar_t name[NameCapacity];
        DWORD nameLength = NameCapacity;
        DWORD type = REG_NONE;
        const LSTATUS status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ || nameLength >= NameCapacity ||
            !ReadData(key, name, type, data)) {
            continue;
        }
        const std::u16string_view nameText(reinterpret_cast<const char16_t*>(name), nameLength);
        if (!list.Add(nameText, type, data)) {
            break;
        }
    }
    return true;
}

}  // namespace kalvor
