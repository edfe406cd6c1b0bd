// After regsvr32, a client finds the help file where the registration says: the registered help folder
// joined with the library's help file name is the Fennic8.chm that the build put beside the DLL.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"
#include "tests/server/registered_entries.h"

#include <windows.h>
#include <oleauto.h>

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(RegisteredHelp, HelpFolderHoldsTheLibrarysHelpFile) {
    auto folder = ReadString(HKEY_CLASSES_ROOT, LibraryKey + L"\\HELPDIR");
    ASSERT_TRUE(folder) << "no HELPDIR under " << Narrow(LibraryKey.c_str());
    if (!folder->empty() && folder->back() == L'\\') folder->pop_back();
    EXPECT_EQ(DllPath().substr(0, DllPath().find_last_of(L'\\')), *folder);

    ComRef<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(LIBID_Quorvel6Lib, KALVOR_TYPELIB_MAJOR, KALVOR_TYPELIB_MINOR, 0, library.Put()), S_OK);
    Bstr helpFile;
    ASSERT_EQ(library->GetDocumentation(-1, nullptr, nullptr, nullptr, helpFile.Put()), S_OK);
    ASSERT_NE(helpFile.Get(), nullptr);
    // The answer may carry a folder in front of the name; the registered folder is what a client joins.
    std::wstring name = helpFile.Get();
    name.erase(0, name.find_last_of(L'\\') + 1);
    ASSERT_FALSE(name.empty());

    const std::wstring path = *folder + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << Narrow(path.c_str()) << " does not exist";
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << Narrow(path.c_str());
}

}  // namespace
