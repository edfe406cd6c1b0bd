// The era list that Windows keeps in the registry and updates when an era begins. Its values are
// outside input: every value is read, but only eras are kept, and each value's data is read in bounded
// buffers. A key deleted or changed while it is read gives no list, never a part of one.
#include "engine/eras.h"

#include <windows.h>

#include <vector>

namespace kalvor {

namespace {

constexpr wchar_t ErasKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Nls\\Calendars\\Japanese\\Eras";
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

enum class DataRead { Read, TooLarge, Failed };

// The value's data as it is now. Failed when it is gone, which means the key changed under the reader.
DataRead ReadData(HKEY key, const wchar_t* name, DWORD& type, std::vector<unsigned char>& data) {
    for (DWORD capacity = FirstDataCapacity; capacity <= MaxDataCapacity; capacity *= 2) {
        data.resize(capacity);
        DWORD size = capacity;
        const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        if (status == ERROR_SUCCESS && size <= capacity) {
            data.resize(size);
            return DataRead::Read;
        }
        if (status != ERROR_MORE_DATA) {
            return DataRead::Failed;
        }
    }
    return DataRead::TooLarge;
}

}  // namespace

bool ReadPlatformEras(EraList& list) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ErasKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    const KeyOwner owner(key);
    std::vector<unsigned char> data;
    for (DWORD index = 0;; ++index) {
        wchar_t name[NameCapacity];
        DWORD nameLength = NameCapacity;
        DWORD type = REG_NONE;
        const LSTATUS status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            return true;
        }
        // A name too long for an era's is skipped; any other error (the key deleted) ends the read.
        if (status == ERROR_MORE_DATA) {
            continue;
        }
        if (status != ERROR_SUCCESS) {
            return false;
        }
        if (type != REG_SZ || nameLength >= NameCapacity) {
            continue;
        }
        const DataRead read = ReadData(key, name, type, data);
        if (read == DataRead::Failed) {
            return false;
        }
        const std::u16string_view nameText(reinterpret_cast<const char16_t*>(name), nameLength);
        if (read == DataRead::Read && !list.Add(nameText, type, data)) {
            return true;  // more eras than a list may hold: it is not used, whatever else the key holds
        }
    }
}

}  // namespace kalvor
