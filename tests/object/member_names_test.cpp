// The member-name table: built from a description, it answers each member's name as the description's own
// search does, and refuses a description whose names it cannot compare the platform's way.
#include "object/member_names.h"

#include "com/owners.h"
#include "tests/object/test_host.h"
#include "tests/support/member_name_forms.h"

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Function {
    const wchar_t* name;
    MEMBERID id;
};

// A description made in memory with the given methods, in order. (An in-memory dispatch description
// under Wine counts functions it cannot hand out.)
HRESULT Describe(const std::vector<Function>& functions, ComRef<ITypeInfo>& info) {
    ComRef<ICreateTypeLib2> library;
    HRESULT hr = CreateTypeLib2(SYS_WIN32, L"names.tlb", library.Put());
    if (FAILED(hr)) return hr;
    ComRef<ICreateTypeInfo> created;
    hr = library->CreateTypeInfo(const_cast<LPOLESTR>(L"INames"), TKIND_INTERFACE, created.Put());
    for (UINT index = 0; SUCCEEDED(hr) && index < functions.size(); ++index) {
        FUNCDESC function{};
        function.memid = functions[index].id;
        function.funckind = FUNC_PUREVIRTUAL;
        function.invkind = INVOKE_FUNC;
        function.callconv = CC_STDCALL;
        function.elemdescFunc.tdesc.vt = VT_HRESULT;
        hr = created->AddFuncDesc(index, &function);
        LPOLESTR name = const_cast<LPOLESTR>(functions[index].name);
        if (SUCCEEDED(hr)) hr = created->SetFuncAndParamNames(index, &name, 1);
    }
    if (SUCCEEDED(hr)) hr = created->LayOut();
    return FAILED(hr) ? hr : created->QueryInterface(IID_ITypeInfo, info.PutVoid());
}

// Every name of the description, in three cases, is answered by the table with the DISPID that the
// description's own search gives.
void ExpectAnswersEveryName(ITypeInfo* info) {
    const auto names = CMemberNames::FromTypeInfo(info);
    ASSERT_NE(names, nullptr);
    const std::vector<std::wstring> declared = FunctionNames(info);
    ASSERT_FALSE(declared.empty());
    for (const std::wstring& name : declared) {
        for (const std::wstring& form : CaseForms(name)) {
            LPOLESTR asked = const_cast<LPOLESTR>(form.c_str());
            DISPID expected = DISPID_UNKNOWN;
            ASSERT_EQ(info->GetIDsOfNames(&asked, 1, &expected), S_OK);
            DISPID id = DISPID_UNKNOWN;
            EXPECT_TRUE(names->Find(form.c_str(), &id)) << testing::PrintToString(form);
            EXPECT_EQ(expected, id) << testing::PrintToString(form);
        }
    }
}

TEST(MemberNames, AnswersEveryMemberOfTheInterface) {
    TestHost host;
    ComRef<ITypeInfo> info;
    ASSERT_EQ(host.FetchTypeInfo(0, info.Put()), S_OK);
    ExpectAnswersEveryName(info.Get());

    // Names that the platform may match otherwise than by ASCII case are left to the description.
    const auto names = CMemberNames::FromTypeInfo(info.Get());
    ASSERT_NE(names, nullptr);
    static const wchar_t* const LeftToPlatform[] = {nullptr,          L"",
                                                    L"Val-ue",        L"Value ",
                                                    L"Val\u00adue",   L"\ufb01scalQuarter",
                                                    L"WEE\u212aINFO", L"DAY\u0130NFO",
                                                    L"FiscalQuarte",  L"FiscalQuarterX"};
    for (const wchar_t* name : LeftToPlatform) {
        DISPID id = 0x0badf00d;
        EXPECT_FALSE(names->Find(name, &id)) << (name ? std::wstring(name).size() : 0);
        EXPECT_EQ(id, 0x0badf00d);
    }
}

TEST(MemberNames, TheFirstOfOneNameWins) {
    ComRef<ITypeInfo> info;
    ASSERT_EQ(Describe({{L"Alpha", 1}, {L"Same", 5}, {L"SAME", 6}, {L"Omega", 9}}, info), S_OK);
    ExpectAnswersEveryName(info.Get());
}

// One name that the table cannot compare the platform's way leaves the whole description to its own search,
// so no earlier or later member can be answered where the platform would match that name.
TEST(MemberNames, RefusesADescriptionWithNamesItCannotCompare) {
    static const struct {
        const wchar_t* name;
        bool tabled;
    } MiddleRows[] = {{L"Beta_2", true}, {L"V\u00e1lue", false}, {L"Hour-24", false}, {L"Day Info", false}};
    for (const auto& row : MiddleRows) {
        ComRef<ITypeInfo> info;
        ASSERT_EQ(Describe({{L"Alpha", 1}, {row.name, 2}, {L"Omega", 3}}, info), S_OK);
        EXPECT_EQ(row.tabled, CMemberNames::FromTypeInfo(info.Get()) != nullptr) << std::wstring(row.name).size();
    }
}

}  // namespace
