// The type library carried by kalvor60.dll, read back through ITypeLib and ITypeInfo and compared with
// the automation contract row by row, as the IDL declares it: a missing, extra or misplaced member is
// named, and a wrong DISPID, slot, parameter, default or help entry fails here. The released interfaces
// are held to their snapshot by the interface model, which writes the rows.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

enum class Kind { Get, Put, PutRef, Method };

struct MemberRow {
    int slot;
    const char* name;
    Kind kind;
    DISPID dispid;
    const char* params;  // "[flags] type name; ...", as RenderParams writes them
    DWORD helpContext;
    const char* helpString;
    bool hidden;
};

// Ties an interface to its own members. The tests derive the function counts, the vtable size and
// the expected base from this row, so a new member needs only its MemberRow at the right place.
struct InterfaceRow {
    const char* name;
    // Both halves of a dual interface answer to the same IID, so this one pointer serves to look
    // up the dispatch half and, through it, the vtable half.
    const IID* iid;
    const char* helpString;
    // Name of the direct base. It also decides which library the base must come from: "IDispatch"
    // means the standard OLE library, another name means the library under test.
    const char* base;
    // Inherited members are left out here. The last row must hold the highest slot, because the
    // expected vtable size is computed from it.
    std::span<const MemberRow> members;  // its own, in slot order
};

// An expected enumeration with its constants. Both the names and the values are checked, since
// scripts may pass either the symbol or the bare number.
struct EnumRow {
    const char* name;
    // In declaration order, because constant v of the library is compared with element v here. The
    // values are LONG to match the VT_I4 in which the library stores them.
    std::vector<std::pair<const char*, LONG>> constants;
};

struct TypeRow {
    const char* name;
    TYPEKIND kind;
};

struct LibraryRow {
    const char* name;
    const GUID* libid;
    WORD majorVersion;
    WORD minorVersion;
    const char* helpString;
    const char* helpFile;
    DWORD helpContext;
    const char* className;
    const char* classHelpString;
    const CLSID* clsid;
    const IID* defaultInterface;
};

// Written from the IDL by the interface model: Interfaces with their members, Enums, Types and Library.
// Put accessors carry no help entries of their own; their rows repeat those of the get accessor, which is
// what a lookup by DISPID answers.
#include "typelib_rows.inc"

// The flags the embedded file records for a type description of this kind.
DWORD FileFlags(TYPEKIND kind) {
    switch (kind) {
        case TKIND_DISPATCH: return TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
        case TKIND_COCLASS: return TYPEFLAG_FCANCREATE;
        default: return 0;
    }
}

UINT TypeIndex(const char* name) {
    for (UINT i = 0; i < std::size(Types); ++i) {
        if (std::strcmp(Types[i].name, name) == 0) return i;
    }
    return static_cast<UINT>(-1);
}

// Releases what ITypeInfo hands out for the life of a scope.
struct TypeAttr {
    // Borrowed without AddRef, so the type description must outlive this object. The tests declare
    // the ComRef first; locals are destroyed in reverse order, and the attributes are therefore
    // handed back while the reference is still held.
    ITypeInfo* info;
    TYPEATTR* attr = nullptr;
    // The result of the call is dropped, but attr stays null when it fails. Callers test attr for
    // null before they rely on it, and the destructor then has nothing to release.
    explicit TypeAttr(ITypeInfo* i) : info(i) { info->GetTypeAttr(&attr); }
    ~TypeAttr() {
        if (attr) info->ReleaseTypeAttr(attr);
    }
};

// Same scheme as TypeAttr, for the description of one function. The index counts the functions of
// that ITypeInfo from 0 and is neither a slot nor a DISPID.
struct FuncDesc {
    ITypeInfo* info;
    FUNCDESC* desc = nullptr;
    // An index out of range makes GetFuncDesc fail and leaves desc null, which the member test
    // asserts against before it reads any field.
    FuncDesc(ITypeInfo* i, UINT index) : info(i) { info->GetFuncDesc(index, &desc); }
    ~FuncDesc() {
        if (desc) info->ReleaseFuncDesc(desc);
    }
};

// Receives the four results of GetDocumentation. Callers pass null for those they do not need, and
// the matching fields keep their initial values.
struct Documentation {
    Bstr name;
    Bstr helpString;
    // Starts at a value that no row expects. A lookup that failed to write the context then cannot
    // pass for the 0 that several tests look for.
    DWORD helpContext = 0xFFFFFFFF;
    Bstr helpFile;
};

// The type that `info` implements at `index`; -1 is the interface half of a dual interface.
HRESULT ImplementedType(ITypeInfo* info, UINT index, ITypeInfo** implemented) {
    // A type refers to another through a handle that has meaning only for the ITypeInfo that
    // issued it, so both steps must go through the same info. When the first step fails, its error
    // is returned and the output pointer is not touched.
    HREFTYPE ref = 0;
    const HRESULT hr = info->GetRefTypeOfImplType(index, &ref);
    return FAILED(hr) ? hr : info->GetRefTypeInfo(ref, implemented);
}

// Spells a type the way the tables do. The info must be the one the TYPEDESC came from, since a
// user-defined type is stored as a reference that only its owner can resolve.
std::string TypeName(ITypeInfo* info, const TYPEDESC& type) {
    switch (type.vt) {
        case VT_I2: return "short";
        case VT_I4: return "long";
        case VT_BOOL: return "VARIANT_BOOL";
        case VT_BSTR: return "BSTR";
        case VT_VARIANT: return "VARIANT";
        // Recurses once for each level of indirection and adds a star on the way back, so a
        // pointer to VT_I2 becomes "short*". RenderParams strips the first level of an [out]
        // parameter before it gets here.
        case VT_PTR: return TypeName(info, *type.lptdesc) + "*";
        case VT_USERDEFINED: {
            ComRef<ITypeInfo> referenced;
            // A reference that cannot be resolved gives "?", which matches no row, so the
            // comparison shows the failure beside the rest of the parameter list.
            if (FAILED(info->GetRefTypeInfo(type.hreftype, referenced.Put()))) return "?";
            Documentation doc;
            referenced->GetDocumentation(MEMBERID_NIL, doc.name.Put(), nullptr, nullptr, nullptr);
            return Narrow(doc.name.Get());
        }
        // Types outside the contract still get a distinct text, such as "vt5" for VT_R8, so that a
        // mismatch tells which type was found.
        default: return "vt" + std::to_string(type.vt);
    }
}

// Writes a default value without its type. Enumeration defaults are stored as VT_I4 and appear as
// numbers, a VT_I2 of 1 as "1", and a VT_BOOL as a word, whatever nonzero value stands for true.
std::string DefaultText(const VARIANT& value) {
    switch (V_VT(&value)) {
        case VT_BOOL: return V_BOOL(&value) ? "true" : "false";
        case VT_I4: return std::to_string(V_I4(&value));
        case VT_I2: return std::to_string(V_I2(&value));
        default: return "vt" + std::to_string(V_VT(&value));
    }
}

// Writes the parameters as the contract lists them: an [out] parameter shows the type it points to, an
// optional one without default is "optional", one with a default "default v".
std::string RenderParams(ITypeInfo* info, const FUNCDESC& func) {
    // The first name is the member's own and the parameters follow, so 16 entries leave room for
    // 15 parameters. The longest row, EnumWeekdays, has six and needs seven entries.
    BSTR names[16] = {};
    UINT nameCount = 0;
    // The lookup goes by DISPID, not by function index, so for a property with two accessors it
    // yields the names that belong to the get accessor.
    info->GetNames(func.memid, names, 16, &nameCount);
    // GetNames gives the caller ownership of the strings it returns; only the first nameCount
    // entries have been filled.
    std::vector<Bstr> owned;
    for (UINT i = 0; i < nameCount; ++i)
        owned.emplace_back(names[i]);
    std::string text;
    for (SHORT i = 0; i < func.cParams; ++i) {
        const ELEMDESC& element = func.lprgelemdescParam[i];
        const USHORT flags = element.paramdesc.wParamFlags;
        std::string marks;
        // Puts a comma between marks but not before the first. The marks are added in a fixed
        // order, whatever the order in the IDL, and the tables must use the same one: in, out,
        // retval, then optional or default.
        auto mark = [&marks](const std::string& m) { marks += (marks.empty() ? "" : ", ") + m; };
        if (flags & PARAMFLAG_FIN) mark("in");
        if (flags & PARAMFLAG_FOUT) mark("out");
        if (flags & PARAMFLAG_FRETVAL) mark("retval");
        // A parameter with a default also has the optional flag, so "optional" is written only
        // when no default follows. An optional VARIANT gives "[in, optional] VARIANT Date", while
        // an optional enumeration with the value 1 gives "[in, default 1] qrvWeekdayConst
        // Weekday".
        if ((flags & PARAMFLAG_FOPT) && !(flags & PARAMFLAG_FHASDEFAULT)) mark("optional");
        if (flags & PARAMFLAG_FHASDEFAULT) {
            // No row contains these words, so a default on a parameter that lacks the optional
            // flag shows up as a mismatch instead of being hidden by the shorter notation.
            if (!(flags & PARAMFLAG_FOPT)) mark("not optional");
            // pparamdescex is valid only when PARAMFLAG_FHASDEFAULT is set, so it must not be read
            // outside this branch.
            mark("default " + DefaultText(element.paramdesc.pparamdescex->varDefaultValue));
        }
        // An [out] parameter is passed by address, and the tables name what the address leads to:
        // a pointer to VT_I2 marked out and retval reads "[out, retval] short pVal". A pointer
        // that is not [out] keeps its star.
        const TYPEDESC& type =
            (flags & PARAMFLAG_FOUT) && element.tdesc.vt == VT_PTR ? *element.tdesc.lptdesc : element.tdesc;
        if (i) text += "; ";
        text += "[" + marks + "] " + TypeName(info, type);
        // Names after the member's own. A put accessor shares its DISPID with the get accessor, whose
        // names a lookup by DISPID answers, so its unnamed value parameter shows no name.
        if (func.invkind != INVOKE_PROPERTYPUT && static_cast<UINT>(i + 1) < nameCount) {
            // Entry 0 is the member's name, hence the shift by one: parameter i finds its name at
            // i + 1.
            text += " " + Narrow(names[i + 1]);
        }
    }
    return text;
}

const char* KindText(INVOKEKIND kind) {
    switch (kind) {
        case INVOKE_PROPERTYGET: return "get";
        case INVOKE_PROPERTYPUT: return "put";
        case INVOKE_PROPERTYPUTREF: return "putref";
        case INVOKE_FUNC: return "method";
        default: return "other";
    }
}

const char* KindText(Kind kind) {
    switch (kind) {
        case Kind::Get: return "get";
        case Kind::Put: return "put";
        case Kind::PutRef: return "putref";
        default: return "method";
    }
}

// Compares what the library holds, in order, with the rows and names each difference: a row the library
// lacks, one it holds beyond the rows, one out of order among those both hold. True when they agree.
bool SameOrder(const std::string& where, const char* position, int first, const std::vector<std::string>& expected,
               const std::vector<std::string>& found) {
    auto holds = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    bool same = true;
    std::vector<std::string> expectedShared, foundShared;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (holds(found, expected[i])) {
            expectedShared.push_back(expected[i]);
        } else {
            ADD_FAILURE() << where << ": " << expected[i] << " is missing (expected at " << position << " "
                          << first + static_cast<int>(i) << ")";
            same = false;
        }
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (holds(expected, found[i])) {
            foundShared.push_back(found[i]);
        } else {
            ADD_FAILURE() << where << ": " << found[i] << " at " << position << " " << first + static_cast<int>(i)
                          << " is extra";
            same = false;
        }
    }
    for (size_t i = 0; i < expectedShared.size(); ++i) {
        if (expectedShared[i] != foundShared[i]) {
            const auto at = [](const std::vector<std::string>& names, const std::string& name) {
                return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
            };
            ADD_FAILURE() << where << ": " << expectedShared[i] << " is misplaced: at " << position << " "
                          << first + at(found, expectedShared[i]) << ", expected at " << position << " "
                          << first + at(expected, expectedShared[i]);
            same = false;
        }
    }
    return same;
}

class TypeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // REGKIND_NONE: reading the library back must not register it in the prefix.
        ASSERT_EQ(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library_.Put()), S_OK);
    }

    // The interface half of a dual interface, where the vtable slots are recorded.
    void GetVtableInterface(const IID& iid, ITypeInfo** vtable) {
        ComRef<ITypeInfo> dispatch;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(iid, dispatch.Put()), S_OK);
        // Index -1 asks a dual dispatch interface for its other half. The dispatch half flattens
        // inherited members into one list, whereas the half returned here holds just its own, in
        // line with the spans in Interfaces.
        ASSERT_EQ(ImplementedType(dispatch.Get(), static_cast<UINT>(-1), vtable), S_OK);
    }

    ComRef<ITypeLib> library_;
};

TEST_F(TypeLibraryTest, LibraryAttributesAndHelp) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library_->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, *Library.libid));
    EXPECT_EQ(attr->lcid, 0u);
    EXPECT_EQ(attr->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    EXPECT_EQ(attr->wMajorVerNum, Library.majorVersion);
    EXPECT_EQ(attr->wMinorVerNum, Library.minorVersion);
    // Loaded from a file, the library reports that it has a disk image; it carries no flags of its own.
    EXPECT_EQ(attr->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, 0);
    library_->ReleaseTLibAttr(attr);

    Documentation doc;
    ASSERT_EQ(
        library_->GetDocumentation(-1, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, doc.helpFile.Put()),
        S_OK);
    EXPECT_EQ(Narrow(doc.name.Get()), Library.name);
    EXPECT_EQ(Narrow(doc.helpString.Get()), Library.helpString);
    EXPECT_EQ(Narrow(doc.helpFile.Get()), Library.helpFile);
}

// Wine answers the library's help context with another field and drops TYPEFLAG_FOLEAUTOMATION from the
// dispatch half of a dual interface, so these are read from the embedded MSFT file itself: a header of
// 0x54 bytes (4 more with a help DLL) holding the flags at 28 and the help context at 44, the offsets of
// the type descriptions, then the segment directory, whose first entry locates the 0x64-byte descriptions
// with their flags at 48.
TEST_F(TypeLibraryTest, EmbeddedFileHeaderAndTypeFlags) {
    HMODULE data = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    HRSRC resource = FindResourceW(data, MAKEINTRESOURCEW(1), L"TYPELIB");
    ASSERT_NE(resource, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(data, resource)));
    const size_t size = SizeofResource(data, resource);
    auto at = [&](size_t offset) {
        DWORD value = 0;
        if (offset + sizeof value <= size) std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    ASSERT_GE(size, 0x54u);
    EXPECT_EQ(std::memcmp(bytes, "MSFT", 4), 0);
    EXPECT_EQ(at(28), 0u);
    EXPECT_EQ(at(44), Library.helpContext);
    const DWORD typeCount = at(32);
    ASSERT_EQ(typeCount, std::size(Types));
    const size_t segments = 0x54 + ((at(20) & 0x100) ? 4 : 0) + 4 * typeCount;
    const size_t descriptions = at(segments);
    for (DWORD i = 0; i < typeCount; ++i) {
        EXPECT_EQ(at(descriptions + 0x64 * i + 48), FileFlags(Types[i].kind)) << Types[i].name;
    }
    FreeLibrary(data);
}

TEST_F(TypeLibraryTest, TypesInOrder) {
    std::vector<std::string> expected, found;
    for (const TypeRow& row : Types)
        expected.push_back(row.name);
    for (UINT i = 0; i < library_->GetTypeInfoCount(); ++i) {
        Documentation doc;
        library_->GetDocumentation(static_cast<INT>(i), doc.name.Put(), nullptr, nullptr, nullptr);
        found.push_back(Narrow(doc.name.Get()));
    }
    ASSERT_TRUE(SameOrder("the library", "index", 0, expected, found));
    for (UINT i = 0; i < std::size(Types); ++i) {
        TYPEKIND kind = TKIND_MAX;
        ASSERT_EQ(library_->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, Types[i].kind) << Types[i].name;
    }
}

TEST_F(TypeLibraryTest, EnumerationsHoldTheirConstants) {
    for (const EnumRow& row : Enums) {
        SCOPED_TRACE(row.name);
        ComRef<ITypeInfo> info;
        ASSERT_EQ(library_->GetTypeInfo(TypeIndex(row.name), info.Put()), S_OK);
        TypeAttr attr(info.Get());
        ASSERT_NE(attr.attr, nullptr);
        EXPECT_EQ(attr.attr->typekind, TKIND_ENUM);
        EXPECT_TRUE(IsEqualGUID(GUID_NULL, attr.attr->guid));
        EXPECT_EQ(attr.attr->wTypeFlags, 0);
        EXPECT_EQ(attr.attr->cbSizeInstance, 4u);
        Documentation doc;
        info->GetDocumentation(MEMBERID_NIL, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
        EXPECT_EQ(doc.helpString.Get(), nullptr);
        EXPECT_EQ(doc.helpContext, 0u);
        std::vector<std::string> expected, found;
        for (const auto& constant : row.constants)
            expected.push_back(constant.first);
        for (UINT v = 0; v < attr.attr->cVars; ++v) {
            VARDESC* var = nullptr;
            ASSERT_EQ(info->GetVarDesc(v, &var), S_OK);
            Documentation constant;
            info->GetDocumentation(var->memid, constant.name.Put(), nullptr, nullptr, nullptr);
            found.push_back(Narrow(constant.name.Get()));
            info->ReleaseVarDesc(var);
        }
        if (!SameOrder(row.name, "index", 0, expected, found)) continue;
        for (UINT v = 0; v < attr.attr->cVars; ++v) {
            VARDESC* var = nullptr;
            ASSERT_EQ(info->GetVarDesc(v, &var), S_OK);
            Documentation constant;
            info->GetDocumentation(var->memid, constant.name.Put(), constant.helpString.Put(), &constant.helpContext,
                                   nullptr);
            EXPECT_EQ(Narrow(constant.name.Get()), row.constants[v].first);
            EXPECT_EQ(constant.helpString.Get(), nullptr) << row.constants[v].first;
            EXPECT_EQ(constant.helpContext, 0u) << row.constants[v].first;
            EXPECT_EQ(var->varkind, VAR_CONST);
            ASSERT_EQ(V_VT(var->lpvarValue), VT_I4) << row.constants[v].first;
            EXPECT_EQ(V_I4(var->lpvarValue), row.constants[v].second) << row.constants[v].first;
            info->ReleaseVarDesc(var);
        }
    }
}

TEST_F(TypeLibraryTest, DualInterfaceAttributes) {
    size_t inherited = 0;
    for (const InterfaceRow& row : Interfaces) {
        SCOPED_TRACE(row.name);
        ComRef<ITypeInfo> dispatch;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(*row.iid, dispatch.Put()), S_OK);
        TypeAttr attr(dispatch.Get());
        ASSERT_NE(attr.attr, nullptr);
        EXPECT_EQ(attr.attr->typekind, TKIND_DISPATCH);
        EXPECT_EQ(attr.attr->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE),
                  TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE);
        // The dispatch half lists the members of the bases too, as the member-name table reads them.
        inherited += row.members.size();
        EXPECT_EQ(attr.attr->cFuncs, inherited + 7);
        Documentation doc;
        dispatch->GetDocumentation(MEMBERID_NIL, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
        EXPECT_EQ(Narrow(doc.name.Get()), row.name);
        EXPECT_EQ(Narrow(doc.helpString.Get()), row.helpString);
        EXPECT_EQ(doc.helpContext, 0u);

        ComRef<ITypeInfo> vtable;
        GetVtableInterface(*row.iid, vtable.Put());
        ASSERT_TRUE(vtable);
        TypeAttr vtableAttr(vtable.Get());
        EXPECT_EQ(vtableAttr.attr->typekind, TKIND_INTERFACE);
        EXPECT_EQ(vtableAttr.attr->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
        EXPECT_EQ(vtableAttr.attr->cFuncs, row.members.size());
        EXPECT_EQ(vtableAttr.attr->cbSizeVft, (row.members.back().slot + 1) * sizeof(void*));

        // IQuorvel derives from IDispatch of the standard OLE Automation library, the others from the
        // interface before them in this one.
        ComRef<ITypeInfo> base;
        ASSERT_EQ(ImplementedType(vtable.Get(), 0, base.Put()), S_OK);
        Documentation baseDoc;
        base->GetDocumentation(MEMBERID_NIL, baseDoc.name.Put(), nullptr, nullptr, nullptr);
        EXPECT_EQ(Narrow(baseDoc.name.Get()), row.base);
        ComRef<ITypeLib> baseLibrary;
        UINT baseIndex = 0;
        ASSERT_EQ(base->GetContainingTypeLib(baseLibrary.Put(), &baseIndex), S_OK);
        TLIBATTR* baseLibAttr = nullptr;
        baseLibrary->GetLibAttr(&baseLibAttr);
        EXPECT_TRUE(
            IsEqualGUID(std::strcmp(row.base, "IDispatch") == 0 ? IID_StdOle : *Library.libid, baseLibAttr->guid));
        baseLibrary->ReleaseTLibAttr(baseLibAttr);
    }
}

TEST_F(TypeLibraryTest, MembersInSlotOrder) {
    for (const InterfaceRow& described : Interfaces) {
        ComRef<ITypeInfo> vtable;
        GetVtableInterface(*described.iid, vtable.Put());
        ASSERT_TRUE(vtable);
        // The members the library holds by name and kind first, so that one missing or extra is named.
        std::vector<std::string> expected, found;
        for (const MemberRow& row : described.members)
            expected.push_back(std::string(row.name) + " " + KindText(row.kind));
        TypeAttr attr(vtable.Get());
        ASSERT_NE(attr.attr, nullptr);
        for (UINT index = 0; index < attr.attr->cFuncs; ++index) {
            FuncDesc func(vtable.Get(), index);
            ASSERT_NE(func.desc, nullptr);
            Documentation doc;
            vtable->GetDocumentation(func.desc->memid, doc.name.Put(), nullptr, nullptr, nullptr);
            found.push_back(Narrow(doc.name.Get()) + " " + KindText(func.desc->invkind));
        }
        if (!SameOrder(described.name, "slot", described.members.front().slot, expected, found)) continue;
        for (UINT index = 0; index < described.members.size(); ++index) {
            const MemberRow& row = described.members[index];
            SCOPED_TRACE(std::string(described.name) + "::" + row.name + " " + KindText(row.kind));
            FuncDesc func(vtable.Get(), index);
            ASSERT_NE(func.desc, nullptr);
            Documentation doc;
            vtable->GetDocumentation(func.desc->memid, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
            EXPECT_EQ(Narrow(doc.name.Get()), row.name);
            EXPECT_EQ(func.desc->oVft / sizeof(void*), row.slot);
            EXPECT_EQ(func.desc->memid, row.dispid);
            EXPECT_STREQ(KindText(func.desc->invkind), KindText(row.kind));
            EXPECT_EQ(RenderParams(vtable.Get(), *func.desc), row.params);
            EXPECT_EQ(doc.helpContext, row.helpContext);
            EXPECT_EQ(Narrow(doc.helpString.Get()), row.helpString);
            EXPECT_EQ(func.desc->wFuncFlags, row.hidden ? FUNCFLAG_FHIDDEN : 0);
            EXPECT_EQ(func.desc->funckind, FUNC_PUREVIRTUAL);
            EXPECT_EQ(func.desc->callconv, CC_STDCALL);
            EXPECT_EQ(func.desc->elemdescFunc.tdesc.vt, VT_HRESULT);
        }
    }
}

// Late-bound clients resolve the names on the dispatch half: each one knows its bases' members too, with
// the same DISPIDs.
TEST_F(TypeLibraryTest, NamesResolveToTheirDispids) {
    for (size_t i = 0; i < std::size(Interfaces); ++i) {
        ComRef<ITypeInfo> dispatch;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(*Interfaces[i].iid, dispatch.Put()), S_OK);
        // Includes the interface itself and those before it: one pass over 57 rows for IQuorvel,
        // then 57 and 23 for IQuorvel2. Properties with two accessors are looked up twice and must
        // give the same DISPID both times.
        for (size_t own = 0; own <= i; ++own) {
            for (const MemberRow& row : Interfaces[own].members) {
                // Widens the name character by character, which suffices because the member names
                // are plain ASCII. A writable copy is needed, as GetIDsOfNames takes an array of
                // non-const strings.
                std::wstring name(row.name, row.name + std::strlen(row.name));
                LPOLESTR names[] = {name.data()};
                // Starts as DISPID_UNKNOWN, which no row uses, so a lookup that writes nothing
                // cannot match by chance. In particular it cannot pass for Value, whose DISPID is
                // 0.
                MEMBERID memid = DISPID_UNKNOWN;
                EXPECT_EQ(dispatch->GetIDsOfNames(names, 1, &memid), S_OK) << Interfaces[i].name << " " << row.name;
                EXPECT_EQ(memid, row.dispid) << Interfaces[i].name << " " << row.name;
            }
        }
    }
}

TEST_F(TypeLibraryTest, CreatableClassWithDefaultInterface) {
    ComRef<ITypeInfo> coclass;
    ASSERT_EQ(library_->GetTypeInfo(TypeIndex(Library.className), coclass.Put()), S_OK);
    TypeAttr attr(coclass.Get());
    ASSERT_NE(attr.attr, nullptr);
    EXPECT_TRUE(IsEqualGUID(*Library.clsid, attr.attr->guid));
    EXPECT_EQ(attr.attr->wTypeFlags, TYPEFLAG_FCANCREATE);
    ASSERT_EQ(attr.attr->cImplTypes, 1);
    Documentation doc;
    coclass->GetDocumentation(MEMBERID_NIL, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
    EXPECT_EQ(Narrow(doc.name.Get()), Library.className);
    EXPECT_EQ(Narrow(doc.helpString.Get()), Library.classHelpString);
    EXPECT_EQ(doc.helpContext, 0u);
    INT implFlags = 0;
    coclass->GetImplTypeFlags(0, &implFlags);
    EXPECT_EQ(implFlags, IMPLTYPEFLAG_FDEFAULT);
    ComRef<ITypeInfo> implemented;
    ASSERT_EQ(ImplementedType(coclass.Get(), 0, implemented.Put()), S_OK);
    TypeAttr implementedAttr(implemented.Get());
    EXPECT_TRUE(IsEqualGUID(*Library.defaultInterface, implementedAttr.attr->guid));
}

}  // namespace
