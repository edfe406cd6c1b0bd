// Prints what the type library carried by kalvor60.dll tells a help viewer, one line each:
//   library <help context> <help file>
//   member <get|put|method> <help context> <name>
//   enum <name>
// The help checks read these lines and look each context up in the compiled help file.
#include "com/owners.h"
#include "tests/server/dll_under_test.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Wine answers ITypeLib::GetDocumentation(-1) with the help-string context in place of the help context,
// so the library's context comes from the MSFT header of the embedded file, 32 bits at byte 44.
bool LibraryHelpContext(DWORD* context) {
    HMODULE data = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!data) return false;
    bool found = false;
    if (HRSRC resource = FindResourceW(data, MAKEINTRESOURCEW(1), L"TYPELIB")) {
        const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(data, resource)));
        if (bytes && SizeofResource(data, resource) >= 48 && std::memcmp(bytes, "MSFT", 4) == 0) {
            std::memcpy(context, bytes + 44, sizeof *context);
            found = true;
        }
    }
    FreeLibrary(data);
    return found;
}

const char* KindOf(const FUNCDESC& function) {
    switch (function.invkind) {
        case INVOKE_PROPERTYGET: return "get";
        case INVOKE_FUNC: return "method";
        default: return "put";
    }
}

bool PrintMembers(ITypeInfo* info) {
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) return false;
    const WORD count = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);
    for (WORD index = 0; index < count; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(info->GetFuncDesc(index, &function))) return false;
        Bstr name;
        DWORD context = 0;
        info->GetDocumentation(function->memid, name.Put(), nullptr, &context, nullptr);
        std::printf("member %s %lu %s\n", KindOf(*function), context, Narrow(name.Get()).c_str());
        info->ReleaseFuncDesc(function);
    }
    return true;
}

}  // namespace

int main() {
    ComRef<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library.Put()))) {
        std::fprintf(stderr, "help_contexts: the type library of %s does not load\n",
                     Narrow(DllPath().c_str()).c_str());
        return 1;
    }
    DWORD libraryContext = 0;
    Bstr helpFile;
    if (!LibraryHelpContext(&libraryContext) ||
        FAILED(library->GetDocumentation(-1, nullptr, nullptr, nullptr, helpFile.Put()))) {
        std::fprintf(stderr, "help_contexts: the library's help entries cannot be read\n");
        return 1;
    }
    std::printf("library %lu %s\n", libraryContext, Narrow(helpFile.Get()).c_str());

    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        ComRef<ITypeInfo> info;
        TYPEATTR* attributes = nullptr;
        if (FAILED(library->GetTypeInfo(index, info.Put())) || FAILED(info->GetTypeAttr(&attributes))) return 1;
        Bstr typeName;
        info->GetDocumentation(MEMBERID_NIL, typeName.Put(), nullptr, nullptr, nullptr);
        if (attributes->typekind == TKIND_ENUM) std::printf("enum %s\n", Narrow(typeName.Get()).c_str());
        const bool dual = attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL);
        info->ReleaseTypeAttr(attributes);
        // The vtable half of the dual interface holds its own members only, without those of IDispatch.
        ComRef<ITypeInfo> vtable;
        HREFTYPE reference = 0;
        if (dual && (FAILED(info->GetRefTypeOfImplType(-1, &reference)) ||
                     FAILED(info->GetRefTypeInfo(reference, vtable.Put())) || !PrintMembers(vtable.Get())))
            return 1;
    }
    return 0;
}
