// What kalvor60.dll carries besides code: the registry script as installers' tools expect it, the
// version resource, and the About dialog's template and cursor.
#include "tests/server/dll_under_test.h"

#include <windows.h>

#include <string_view>

#include <gtest/gtest.h>

namespace {

// Maps the DLL as a data file, so its resources can be read without running its entry point or
// resolving its imports. The fixture holds that mapping for one test, and the lookup helper
// returns views straight into it, so a view must not be used after teardown. The version test goes
// by path through the version API instead and keeps its own copy of the block.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(data_, nullptr);
    }
    void TearDown() override { FreeLibrary(data_); }

    // A resource that is not found comes back as an empty view, which the callers turn into a
    // failure.
    std::string_view Resource(LPCWSTR type, WORD id) {
        HRSRC resource = FindResourceW(data_, MAKEINTRESOURCEW(id), type);
        if (!resource) return {};
        return {static_cast<const char*>(LockResource(LoadResource(data_, resource))), SizeofResource(data_, resource)};
    }

    HMODULE data_ = nullptr;
};

// ANSI text with CR LF line ends and tab indentation, and no terminating zero byte.
TEST_F(ResourcesTest, RegistryScriptIsAnsiText) {
    const std::string_view script = Resource(L"REGISTRY", 101);
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.find("HKCR"), 0u);
    EXPECT_NE(script.find("\r\n\t"), std::string_view::npos);
    EXPECT_NE(script.find("%MODULE%"), std::string_view::npos);
    for (size_t i = 0; i < script.size(); ++i) {
        ASSERT_NE(script[i], '\0') << i;
        // Each byte is checked against its neighbour: CR LF passes at both positions, while an LF
        // at index 0 or a CR as the last byte fails, since the bounds tests leave it no partner.
        const bool lineFeedAfterReturn = script[i] != '\n' || (i > 0 && script[i - 1] == '\r');
        const bool returnBeforeLineFeed = script[i] != '\r' || (i + 1 < script.size() && script[i + 1] == '\n');
        ASSERT_TRUE(lineFeedAfterReturn && returnBeforeLineFeed) << i;
    }
}

TEST_F(ResourcesTest, FileVersion) {
    const std::wstring path = DllPath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_NE(size, 0u);
    // The pointers that VerQueryValueW returns below point into this buffer, so it must outlive
    // them.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, so 6.2 is written (2, 6) and gives 0x00060002.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 6));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 0));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    wchar_t* text = nullptr;
    // The key joins language 0409, US English, with code page 04B0, which is 1200, Unicode.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(Narrow(text), "6.2.0.0");
    for (const wchar_t* name :
         {L"\\StringFileInfo\\040904B0\\ProductName", L"\\StringFileInfo\\040904B0\\FileDescription"}) {
        ASSERT_TRUE(VerQueryValueW(block.data(), name, reinterpret_cast<void**>(&text), &length));
        EXPECT_EQ(Narrow(text), "Velmora Quorvel 6.2");
    }
}

TEST_F(ResourcesTest, AboutDialogAndCursor) {
    EXPECT_FALSE(Resource(MAKEINTRESOURCEW(5), 7012).empty());   // RT_DIALOG
    EXPECT_FALSE(Resource(MAKEINTRESOURCEW(12), 7021).empty());  // RT_GROUP_CURSOR
}

}  // namespace
