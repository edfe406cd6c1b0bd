// After regsvr32, a client finds the help file where the registration says: the registered help folder
// joined with the library's help file name is the Fennic8.chm that the build put beside the DLL.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "com/com_ref.h"
#include "dll_under_test.h"
#include "iquorvel.h"
#include "registered_entries.h"

namespace {

TEST(RegisteredHelp, HelpFolderHoldsTheLibrarysHelpFile) {
    auto folder = ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR");
    ASSERT_TRUE(folder) << "no HELPDIR under " << Narrow(LibraryKey.c_str());
    if (!folder->empty() && folder->back() == L'\\') folder->pop_back();
    EXPECT_EQ(DllPath().substr(0, DllPath().find_last_of(L'\\')), *folder);

    ComRef<ITypeLib> library;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_Quorvel6Lib, 1, 0, 0, library.Put()));
    BSTR helpFile = nullptr;
    ASSERT_EQ(S_OK, library->GetDocumentation(-1, nullptr, nullptr, nullptr, &helpFile));
    ASSERT_NE(nullptr, helpFile);
    // The answer may carry a folder in front of the name; the registered folder is what a client joins.
    std::wstring name = helpFile;
    SysFreeString(helpFile);
    name.erase(0, name.find_last_of(L'\\') + 1);
    ASSERT_FALSE(name.empty());

    const std::wstring path = *folder + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << Narrow(path.c_str()) << " does not exist";
    EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_DIRECTORY) << Narrow(path.c_str());
}

}  // namespace
