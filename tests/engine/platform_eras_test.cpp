// The era list read from the registry of this build tree's Wine prefix, which has none of its own.
#include "engine/eras.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

constexpr wchar_t ErasKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Nls\\Calendars\\Japanese\\Eras";

// A test body starts with a key that exists but holds no values: SetUp removes what an earlier run
// left and creates the key afresh, and TearDown removes it again so that no era leaks into the
// next test.
class PlatformEras : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ErasKey);
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ErasKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ErasKey);
    }

    // The size is in bytes and reaches the registry unchanged, which lets a test store data with
    // no terminator or with half a character.
    void Set(const std::wstring& name, DWORD type, const void* data, size_t size) {
        ASSERT_EQ(RegSetValueExW(key_, name.c_str(), 0, type, static_cast<const BYTE*>(data), DWORD(size)),
                  ERROR_SUCCESS);
    }
    void SetText(const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
        // The extra character is the terminating NUL, which std::wstring keeps right behind its
        // text.
        Set(name, type, text.data(), (text.size() + 1) * sizeof(wchar_t));
    }

    HKEY key_ = nullptr;
};

TEST_F(PlatformEras, NoKeyGivesNoList) {
    RegCloseKey(key_);
    // TearDown closes key_ as well, so the handle is cleared to keep it from being closed twice.
    key_ = nullptr;
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, ErasKey), ERROR_SUCCESS);
    EraList list;
    EXPECT_FALSE(ReadPlatformEras(list));
    EXPECT_FALSE(list.Usable());
}

// Four values survive: 1868, 2019, 2037 and 2038. The others fail by their type, name, date (2033
// has no 29 February), number of parts or length.
TEST_F(PlatformEras, SkipsEveryValueThatIsNoEra) {
    SetText(L"1868 01 01", L"明治_明_Meiji_M");
    SetText(L"2019 05 01", L"令和_令_Reiwa_R");
    const DWORD number = 20300101;
    Set(L"2030 01 01", REG_DWORD, &number, sizeof number);
    SetText(L"2031 01 01", L"a_b_c_d", REG_EXPAND_SZ);
    SetText(L"2032 01 01 and more", L"a_b_c_d");
    SetText(L"", L"a_b_c_d");
    SetText(L"2033 02 29", L"a_b_c_d");
    SetText(L"2034 01 01", L"a_b_c");
    // Far longer than any buffer the reader grows to, and longer than an era's data.
    SetText(L"2035 01 01", L"a_b_c_" + std::wstring(3 << 20, L'd'));
    SetText(L"2036 01 01", L"a_b_c_" + std::wstring(256, L'd'));
    // Valid up to its first NUL, with more than a buffer's worth after it.
    const std::wstring padded = L"試験_試_Test_T" + std::wstring(1, L'\0') + std::wstring(300000, L'x');
    Set(L"2037 01 01", REG_SZ, padded.data(), padded.size() * sizeof(wchar_t));
    // An odd byte count: the last half character is not read.
    const std::wstring odd = L"x_y_z_w";
    // Seven characters of two bytes and one more byte make 15. That last byte is half of the
    // string's own terminator, so nothing past the buffer is read.
    Set(L"2038 01 01", REG_SZ, odd.data(), odd.size() * sizeof(wchar_t) + 1);
    // Counting these 300 values as eras would exceed the limit of 64 and make the list unusable.
    for (int i = 0; i < 300; ++i) {
        SetText(L"other " + std::to_wstring(i), L"a_b_c_d");
    }

    EraList list;
    ASSERT_TRUE(ReadPlatformEras(list));
    ASSERT_TRUE(list.Usable());
    const EraTable table = list.Table();
    ASSERT_EQ(table.eras.size(), 4u);
    EXPECT_EQ(table.eras[0].firstDay, 18680101);
    EXPECT_EQ(table.eras[1].names[2], u"Reiwa");
    EXPECT_EQ(table.eras[2].firstDay, 20370101);
    EXPECT_EQ(table.eras[2].names[0], u"試験");
    EXPECT_EQ(table.eras[2].names[3], u"T");
    EXPECT_EQ(table.eras[3].firstDay, 20380101);
    EXPECT_EQ(table.eras[3].names[3], u"w");
}

// Years 1000 to 1063 fill the list exactly, and 2000 is the 65th era. Reading still returns true
// then; only Usable() tells of the excess.
TEST_F(PlatformEras, MoreThan64ErasAreNotUsed) {
    for (int i = 0; i < 64; ++i) {
        SetText(std::to_wstring(1000 + i) + L" 01 01", L"a_b_c_d");
    }
    EraList all;
    ASSERT_TRUE(ReadPlatformEras(all));
    EXPECT_TRUE(all.Usable());
    EXPECT_EQ(all.Table().eras.size(), 64u);
    SetText(L"2000 01 01", L"a_b_c_d");
    EraList tooMany;
    ASSERT_TRUE(ReadPlatformEras(tooMany));
    EXPECT_FALSE(tooMany.Usable());
}

// A key without eras reads as true, unlike a missing key, while Usable() is false for both.
TEST_F(PlatformEras, AnEmptyKeyGivesAnEmptyList) {
    EraList list;
    EXPECT_TRUE(ReadPlatformEras(list));
    EXPECT_FALSE(list.Usable());
}

}  // namespace
}  // namespace kalvor
