// Late-bound calls, made from the interface's description without the type information's dispatcher:
// each member is called through its vtable slot by a call written from the IDL, its arguments matched by
// position and by name and converted as VariantChangeType converts them, and every malformed request is
// answered as IDispatch::Invoke documents it. The platform's ITypeInfo::Invoke is not used: it copies an
// [out] argument back by position whatever the names, leaks its copies when a call fails and takes
// requests that the contract refuses.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>
#include <vector>

class CDirectDispatch {
public:
    // Null when the description is not a dual interface's or cannot be read. A member whose description
    // does not match its C++ declaration is never called: its DISPID answers DISP_E_MEMBERNOTFOUND.
    static std::unique_ptr<const CDirectDispatch> FromTypeInfo(ITypeInfo* info);

    // IDispatch::Invoke on object, the most derived interface of the description.
    HRESULT Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argumentError) const;

    // Whether the member that flags pick for that DISPID is one this table calls.
    bool Calls(DISPID id, WORD flags) const;

    static constexpr int MaxParameters = 8;

    struct Parameter {
        VARTYPE type;  // VT_VARIANT, VT_I2, VT_I4 (also an enumeration), VT_BOOL, VT_BSTR, or
                       // VT_BYREF | VT_VARIANT for an [out] VARIANT
        bool optional;
        bool hasDefault;
        int32_t defaultValue;
    };

    struct Member {
        DISPID id;
        INVOKEKIND kind;
        int32_t call;    // the generated call, or -1: never called
        uint8_t count;   // parameters before the result
        VARTYPE result;  // VT_BYREF | the result's type, or VT_EMPTY for none
        Parameter parameters[MaxParameters];
        int32_t next;  // the next member of the same DISPID, or -1
    };

private:
    CDirectDispatch() = default;
    bool AddMembers(ITypeInfo* info, int depth);
    static bool Describe(ITypeInfo* info, const FUNCDESC& function, Member& member);
    // The member IDispatch::Invoke calls: the first of that DISPID whose kind is among flags, the most
    // derived interface's first.
    const Member* Find(DISPID id, WORD flags) const;

    std::vector<Member> members_;     // the most derived interface's first, each in its description's order
    std::vector<int32_t> firstOfId_;  // by DISPID from 0: the first member of it, or -1
};
