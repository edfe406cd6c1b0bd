// Late-bound calls made without the type information's dispatcher. ITypeInfo::Invoke coerces every
// argument through the heap and locks before it calls the member; the shapes of call that clients make
// all the time (positional arguments of the parameter's own type or a simple integer one, a script's
// variable by reference, a left-out optional argument, a property put) are made here instead, with the
// very same outcome. Every other shape is left to ITypeInfo::Invoke untouched.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDirectDispatch {
public:
    // Null when the description is not a dual interface's. A member whose description does not match
    // its C++ declaration, or uses a type this dispatcher does not take, is left to ITypeInfo::Invoke.
    static std::unique_ptr<const CDirectDispatch> FromTypeInfo(ITypeInfo* info);

    // Invokes as ITypeInfo::Invoke would on object, the most derived interface of the description, and
    // returns its HRESULT; nullopt, with nothing touched and nothing called, when the call is not one of
    // the shapes made here.
    std::optional<HRESULT> Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* exception) const;

private:
    static constexpr int MaxParameters = 8;

    struct Parameter {
        VARTYPE type;  // VT_VARIANT, VT_I2, VT_I4 (also an enumeration), VT_BOOL or VT_BYREF | VT_VARIANT
        bool optional;
        bool hasDefault;
        int32_t defaultValue;
    };

    struct Member {
        DISPID id;
        INVOKEKIND kind;
        int32_t call;    // the generated call, or -1: left to ITypeInfo::Invoke
        uint8_t count;   // parameters before the result
        VARTYPE result;  // VT_BYREF | the result's type, or VT_EMPTY for none
        Parameter parameters[MaxParameters];
        int32_t next;  // the next member of the same DISPID, or -1
    };

    CDirectDispatch() = default;
    bool AddMembers(ITypeInfo* info, int depth);
    static bool Describe(ITypeInfo* info, const FUNCDESC& function, Member& member);
    // The member ITypeInfo::Invoke would pick: the first of that DISPID whose kind is among flags.
    const Member* Find(DISPID id, WORD flags) const;

    std::vector<Member> members_;     // in the order ITypeInfo::Invoke looks them up
    std::vector<int32_t> firstOfId_;  // by DISPID from 0: the first member of it, or -1
};
