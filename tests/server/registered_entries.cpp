#include "tests/server/registered_entries.h"

#include "iquorvel.h"
#include "server/registry_win32.h"

namespace {

struct ExpectedValue {
    std::wstring key;
    // Empty for the key's default value. The row does not own the text, so string literals are
    // used here.
    const wchar_t* name;
    std::wstring value;
};

std::vector<ExpectedValue> ClassEntryValues(const std::wstring& modulePath) {
    const std::wstring clsid = Braced(CLSID_Quorvel);
    return {
        {L"Mirabo.Kalvor6.6", L"", L"Mirabo Kalvor Object 6.0"},
        {L"Mirabo.Kalvor6.6\\CLSID", L"", clsid},
        {L"Mirabo.Kalvor6", L"", L"Mirabo Kalvor Object 6.0"},
        {L"Mirabo.Kalvor6\\CLSID", L"", clsid},
        {L"Mirabo.Kalvor6\\CurVer", L"", L"Mirabo.Kalvor6.6"},
        {ClassKey, L"", L"Mirabo Kalvor Object 6.0"},
        {ClassKey + L"\\ProgID", L"", L"Mirabo.Kalvor6.6"},
        {ClassKey + L"\\VersionIndependentProgID", L"", L"Mirabo.Kalvor6"},
        {ClassKey + L"\\InprocServer32", L"", modulePath},
        {ClassKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
    };
}

}  // namespace

#include <gtest/gtest.h>

std::wstring Braced(REFGUID guid) {
    // A braced GUID takes 38 characters and a terminator, so 39 of the 40 places are used.
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

const std::wstring ClassKey = L"CLSID\\" + Braced(CLSID_Quorvel);
const std::wstring LibraryKey = L"TypeLib\\" + Braced(LIBID_Quorvel6Lib) + L"\\" +
                                std::to_wstring(KALVOR_TYPELIB_MAJOR) + L"." + std::to_wstring(KALVOR_TYPELIB_MINOR);
const std::wstring LibraryPathKey = LibraryKey + (sizeof(void*) == 8 ? L"\\0\\win64" : L"\\0\\win32");
const std::wstring InterfaceKey = L"Interface\\" + Braced(IID_IQuorvel);
const std::wstring Interface2Key = L"Interface\\" + Braced(IID_IQuorvel2);
const std::wstring Interface3Key = L"Interface\\" + Braced(IID_IQuorvel3);

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view) {
    RegKey key;
    // Any failure counts as absence, even a key that exists but may not be read.
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) == ERROR_SUCCESS;
}

std::optional<std::wstring> ReadString(HKEY root, const std::wstring& path, const wchar_t* name) {
    wchar_t data[2048];
    DWORD size = sizeof data;
    DWORD type = 0;
    // The default value is asked for with a null name. RegGetValueW terminates the string even if
    // it was stored without a terminator; a value that does not fit the 4096 bytes fails and reads
    // as nullopt, just like a missing one.
    if (RegGetValueW(root, path.c_str(), *name ? name : nullptr, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    return std::wstring(data);
}

void ExpectClassEntries(HKEY root, const std::wstring& modulePath) {
    for (const auto& row : ClassEntryValues(modulePath)) {
        EXPECT_EQ(ReadString(root, row.key, row.name), row.value) << row.key << " " << row.name;
    }

    RegKey programmable;
    ASSERT_EQ(RegOpenKeyExW(root, (ClassKey + L"\\Programmable").c_str(), 0, KEY_READ, programmable.Put()),
              ERROR_SUCCESS);
    // Starting at 1 keeps a query that fills in nothing from passing as an empty key.
    DWORD subkeys = 1, values = 1;
    EXPECT_EQ(RegQueryInfoKeyW(programmable.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u);
}

void ExpectNoClassEntries(HKEY root) {
    EXPECT_FALSE(KeyExists(root, L"Mirabo.Kalvor6.6"));
    EXPECT_FALSE(KeyExists(root, L"Mirabo.Kalvor6"));
    EXPECT_FALSE(KeyExists(root, ClassKey));
    // This makes the check fit only where a registration has created CLSID before; on an untouched
    // root it fails.
    EXPECT_TRUE(KeyExists(root, L"CLSID"));
}

std::vector<std::wstring> MissingEntries(HKEY root, const std::wstring& modulePath) {
    std::vector<ExpectedValue> expected = ClassEntryValues(modulePath);
    expected.push_back({LibraryPathKey, L"", modulePath});
    const std::wstring version = LibraryKey.substr(LibraryKey.rfind(L'\\') + 1);
    for (const std::wstring& key : {InterfaceKey, Interface2Key, Interface3Key}) {
        expected.push_back({key + L"\\TypeLib", L"", Braced(LIBID_Quorvel6Lib)});
        expected.push_back({key + L"\\TypeLib", L"Version", version});
        expected.push_back({key + L"\\ProxyStubClsid32", L"", L"{00020424-0000-0000-C000-000000000046}"});
    }
    std::vector<std::wstring> missing;
    for (const auto& row : expected) {
        if (ReadString(root, row.key, row.name) != row.value) missing.push_back(row.key + L" " + row.name);
    }
    if (!KeyExists(root, ClassKey + L"\\Programmable")) missing.push_back(ClassKey + L"\\Programmable");
    return missing;
}

std::vector<std::wstring> RemainingKeys(HKEY root) {
    std::vector<std::wstring> remaining;
    for (const std::wstring& key :
         {std::wstring(L"Mirabo.Kalvor6.6"), std::wstring(L"Mirabo.Kalvor6"), ClassKey,
          L"TypeLib\\" + Braced(LIBID_Quorvel6Lib), InterfaceKey, Interface2Key, Interface3Key}) {
        if (KeyExists(root, key)) remaining.push_back(key);
    }
    return remaining;
}
