#include "object/direct_dispatch.h"

#include "com/no_exceptions.h"
#include "com/owners.h"
#include "iquorvel.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace {

// One parameter's value on its way to the member, as ITypeInfo::Invoke hands it over: a VARIANT by value,
// an integer of the parameter's width, or a pointer for an [out] parameter and the result.
union Argument {
    VARIANT variant;
    int32_t integer;
    void* pointer;
};

// Where a member writes its result, zeroed as ITypeInfo::Invoke zeroes it.
// Only a string or a VARIANT result has an owner, so that an integer result costs no call to free one.
struct Result {
    SHORT int16 = 0;
    LONG int32 = 0;
    std::optional<Bstr> string;
    std::optional<Variant> variant;
};

// What a C++ parameter type can hold; checked against the type of the description's parameter.
enum class Shape : uint8_t { Variant, Int16, Int32, String, VariantRef, StringRef, Int16Ref, Int32Ref, Other };

template <class T>
constexpr Shape IntegerShape(Shape int16, Shape int32) {
    if constexpr (!std::is_integral_v<T> && !std::is_enum_v<T>) {
        return Shape::Other;
    } else {
        return sizeof(T) == 2 ? int16 : sizeof(T) == 4 ? int32 : Shape::Other;
    }
}

template <class T>
constexpr Shape ShapeOf() {
    if constexpr (std::is_same_v<T, VARIANT>) {
        return Shape::Variant;
    } else if constexpr (std::is_same_v<T, VARIANT*>) {
        return Shape::VariantRef;
    } else if constexpr (std::is_same_v<T, BSTR>) {
        return Shape::String;
    } else if constexpr (std::is_same_v<T, BSTR*>) {
        return Shape::StringRef;
    } else if constexpr (std::is_pointer_v<T>) {
        return IntegerShape<std::remove_pointer_t<T>>(Shape::Int16Ref, Shape::Int32Ref);
    } else {
        return IntegerShape<T>(Shape::Int16, Shape::Int32);
    }
}

// The shape that a parameter of this automation type needs.
Shape ShapeFor(VARTYPE type) {
    switch (type) {
        case VT_VARIANT: return Shape::Variant;
        case VT_I2:
        case VT_BOOL: return Shape::Int16;
        case VT_I4: return Shape::Int32;
        case VT_BSTR: return Shape::String;
        case VT_BYREF | VT_VARIANT: return Shape::VariantRef;
        case VT_BYREF | VT_BSTR: return Shape::StringRef;
        case VT_BYREF | VT_I2:
        case VT_BYREF | VT_BOOL: return Shape::Int16Ref;
        case VT_BYREF | VT_I4: return Shape::Int32Ref;
        default: return Shape::Other;
    }
}

template <class T>
T Unpack(Argument& argument) {
    if constexpr (std::is_same_v<T, VARIANT>) {
        return argument.variant;
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(argument.pointer);
    } else {
        return static_cast<T>(argument.integer);
    }
}

template <class T>
struct Signature;

template <class Interface, class... Parameters>
struct Signature<HRESULT (STDMETHODCALLTYPE Interface::*)(Parameters...)> {
    static constexpr std::array<Shape, sizeof...(Parameters)> shapes{ShapeOf<Parameters>()...};

    // The object is the most derived interface, which begins with every interface it derives from.
    template <auto Member, size_t... Index>
    static HRESULT Call(IDispatch* object, Argument* arguments, std::index_sequence<Index...>) {
        return (static_cast<Interface*>(object)->*Member)(Unpack<Parameters>(arguments[Index])...);
    }
};

template <auto Member>
HRESULT CallMember(IDispatch* object, Argument* arguments) {
    using Of = Signature<decltype(Member)>;
    return Of::template Call<Member>(object, arguments, std::make_index_sequence<Of::shapes.size()>());
}

struct DirectCall {
    const wchar_t* name;
    INVOKEKIND kind;
    int slot;
    HRESULT (*call)(IDispatch* object, Argument* arguments);
    const Shape* shapes;
    size_t count;
};

template <auto Member>
constexpr DirectCall MakeDirectCall(const wchar_t* name, INVOKEKIND kind, int slot) {
    using Of = Signature<decltype(Member)>;
    return {name, kind, slot, &CallMember<Member>, Of::shapes.data(), Of::shapes.size()};
}

#include "direct_calls.inc"

// The automation type that ITypeInfo::Invoke gives a parameter: an enumeration is a VT_I4, a pointer
// VT_BYREF over what it points to. False for every type not made here.
bool AutomationType(ITypeInfo* info, const TYPEDESC& type, VARTYPE& vt) {
    if (type.vt == VT_PTR) {
        if (!type.lptdesc || !AutomationType(info, *type.lptdesc, vt) || (vt & VT_BYREF)) return false;
        vt |= VT_BYREF;
        return true;
    }
    if (type.vt == VT_USERDEFINED) {
        ComRef<ITypeInfo> referenced;
        if (FAILED(info->GetRefTypeInfo(type.hreftype, referenced.Put()))) return false;
        TYPEATTR* attributes = nullptr;
        if (FAILED(referenced->GetTypeAttr(&attributes))) return false;
        const bool enumeration = attributes->typekind == TKIND_ENUM;
        referenced->ReleaseTypeAttr(attributes);
        vt = VT_I4;
        return enumeration;
    }
    vt = type.vt;
    return vt == VT_VARIANT || vt == VT_I2 || vt == VT_I4 || vt == VT_BOOL || vt == VT_BSTR;
}

// A default that reads the same whatever the width it is read at: ITypeInfo::Invoke hands the default's
// own bits to the member, which reads as many as its parameter holds.
bool DefaultValue(const VARIANT& value, VARTYPE parameter, int32_t& out) {
    switch (V_VT(&value)) {
        case VT_I4: out = V_I4(&value); break;
        case VT_I2: out = V_I2(&value); break;
        case VT_BOOL: out = V_BOOL(&value); break;
        default: return false;
    }
    if (parameter == VT_I4) return V_VT(&value) == VT_I4;
    out = static_cast<int16_t>(out);
    return parameter == VT_I2 || parameter == VT_BOOL;
}

// Types that ITypeInfo::Invoke copies into a VARIANT parameter with no more than a copy of the bits or of
// a string: the member gets the same value. Objects, arrays and records are left to it.
bool PlainVariant(const VARIANT& v) {
    switch (V_VT(&v)) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_ERROR:
        case VT_BOOL:
        case VT_DECIMAL:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
        case VT_BYREF | VT_VARIANT: return true;
        case VT_BSTR: return V_BSTR(&v) != nullptr;
        default: return false;
    }
}

// An argument for a parameter of the given type, converted as VariantChangeType converts it, for the
// sources whose conversion cannot differ: integers that fit, booleans and Empty, also through a script's
// variable. False for everything else, and for what would not convert.
bool TakeArgument(const VARIANT& given, VARTYPE type, Argument& argument) {
    if (type == VT_VARIANT) {
        if (!PlainVariant(given)) return false;
        argument.variant = given;
        return true;
    }
    if (type == (VT_BYREF | VT_VARIANT)) {
        if (V_VT(&given) != (VT_BYREF | VT_VARIANT)) return false;
        argument.pointer = V_VARIANTREF(&given);
        return true;
    }
    const VARIANT* source = &given;
    if (V_VT(source) == (VT_BYREF | VT_VARIANT)) {
        source = V_VARIANTREF(source);
        if (!source) return false;
    }
    // A string parameter reads the caller's string, which the description would hand over as a copy.
    if (type == VT_BSTR) {
        if (V_VT(source) != VT_BSTR) return false;
        argument.pointer = V_BSTR(source);
        return true;
    }
    int32_t value = 0;
    switch (V_VT(source)) {
        case VT_EMPTY: break;
        case VT_I2: value = V_I2(source); break;
        case VT_I4: value = V_I4(source); break;
        case VT_BOOL: value = V_BOOL(source); break;
        case VT_UI1: value = V_UI1(source); break;
        default: return false;
    }
    if (type == VT_BOOL && V_VT(source) != VT_BOOL) {
        value = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_I2 && (value < -32768 || value > 32767)) {
        return false;
    }
    argument.integer = value;
    return true;
}

void* ResultSlot(VARTYPE type, Result& result) {
    switch (type & ~VT_BYREF) {
        case VT_I2:
        case VT_BOOL: return &result.int16;
        case VT_I4: return &result.int32;
        case VT_BSTR: return result.string.emplace().Put();
        default: {
            VARIANT* v = result.variant.emplace().Get();
            std::memset(v, 0, sizeof *v);
            return v;
        }
    }
}

// Whether a VARIANT result can be handed over as it is instead of copied: its copy would be the same.
bool MovableResult(const VARIANT& v) {
    return (V_VT(&v) & VT_ARRAY) ? !(V_VT(&v) & VT_BYREF) : PlainVariant(v) && V_VT(&v) != (VT_BYREF | VT_VARIANT);
}

// Hands the result to the caller as ITypeInfo::Invoke does: over the caller's VARIANT without clearing it,
// a null string as an empty one. What the caller does not take is freed with the storage.
HRESULT DeliverResult(VARTYPE type, Result& result, VARIANT* out) {
    const VARTYPE held = type & ~VT_BYREF;
    if (!out) return S_OK;
    VariantInit(out);
    switch (held) {
        case VT_I2:
            V_VT(out) = VT_I2;
            V_I2(out) = result.int16;
            return S_OK;
        case VT_BOOL:
            V_VT(out) = VT_BOOL;
            V_BOOL(out) = result.int16;
            return S_OK;
        case VT_I4:
            V_VT(out) = VT_I4;
            V_I4(out) = result.int32;
            return S_OK;
        case VT_BSTR:
            if (*result.string) {
                V_VT(out) = VT_BSTR;
                V_BSTR(out) = result.string->Detach();
                return S_OK;
            }
            break;
        default:
            if (MovableResult(*result.variant->Get())) {
                // Handed over whole: the storage keeps nothing to clear.
                *out = *result.variant->Get();
                V_VT(result.variant->Get()) = VT_EMPTY;
                return S_OK;
            }
            break;
    }
    // Copied as the description copies it: a null string becomes an empty one.
    BSTR none = nullptr;
    VARIANT reference;
    V_VT(&reference) = type;
    V_BYREF(&reference) = held == VT_BSTR ? static_cast<void*>(&none) : result.variant->Get();
    return VariantCopyInd(out, &reference);
}

// A failing member as ITypeInfo::Invoke reports it: DISP_E_EXCEPTION, its HRESULT as the scode and what
// the thread's error object says; nothing else of the caller's EXCEPINFO is touched.
HRESULT ReportFailure(HRESULT hr, EXCEPINFO* exception) {
    if (exception) {
        exception->scode = hr;
        ComRef<IErrorInfo> error;
        if (GetErrorInfo(0, error.Put()) == S_OK) {
            error->GetDescription(&exception->bstrDescription);
            error->GetHelpFile(&exception->bstrHelpFile);
            error->GetSource(&exception->bstrSource);
            error->GetHelpContext(&exception->dwHelpContext);
        }
    }
    return DISP_E_EXCEPTION;
}

}  // namespace

bool CDirectDispatch::Describe(ITypeInfo* info, const FUNCDESC& function, Member& member) {
    if ((function.funckind != FUNC_PUREVIRTUAL && function.funckind != FUNC_VIRTUAL) ||
        function.callconv != CC_STDCALL || function.elemdescFunc.tdesc.vt != VT_HRESULT || function.cParamsOpt < 0 ||
        function.cParams > MaxParameters || function.oVft % sizeof(void*) != 0) {
        return false;
    }
    int32_t found = -1;
    for (size_t i = 0; i < std::size(directCalls); ++i) {
        if (directCalls[i].slot == static_cast<int>(function.oVft / sizeof(void*))) found = static_cast<int32_t>(i);
    }
    if (found < 0) return false;
    const DirectCall* call = &directCalls[found];
    if (call->kind != function.invkind || call->count != static_cast<size_t>(function.cParams)) return false;
    Bstr name;
    if (FAILED(info->GetDocumentation(function.memid, name.Put(), nullptr, nullptr, nullptr)) || !name ||
        std::wcscmp(name.Get(), call->name) != 0) {
        return false;
    }

    for (SHORT i = 0; i < function.cParams; ++i) {
        const ELEMDESC& element = function.lprgelemdescParam[i];
        const USHORT flags = element.paramdesc.wParamFlags;
        VARTYPE type = VT_EMPTY;
        if (!AutomationType(info, element.tdesc, type) || ShapeFor(type) != call->shapes[i]) return false;
        if (flags & PARAMFLAG_FRETVAL) {
            if (i != function.cParams - 1 || flags != (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL) || !(type & VT_BYREF)) {
                return false;
            }
            member.result = type;
            continue;
        }
        Parameter& parameter = member.parameters[member.count++];
        parameter = {type, (flags & PARAMFLAG_FOPT) != 0, (flags & PARAMFLAG_FHASDEFAULT) != 0, 0};
        if (type == (VT_BYREF | VT_VARIANT)) {
            // An [out] VARIANT that the caller's variable receives.
            if (flags != PARAMFLAG_FOUT) return false;
        } else if ((type & VT_BYREF) || (flags & ~(PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT)) ||
                   !(flags & PARAMFLAG_FIN)) {
            return false;
        } else if (parameter.hasDefault) {
            // A default without the optional mark is required after all; a VARIANT default is left to the
            // description.
            const PARAMDESCEX* described = element.paramdesc.pparamdescex;
            if (!parameter.optional || type == VT_VARIANT || !described ||
                !DefaultValue(described->varDefaultValue, type, parameter.defaultValue)) {
                return false;
            }
        } else if (parameter.optional && type != VT_VARIANT) {
            // Left out, it would arrive as the bits of a VT_ERROR VARIANT read as an integer.
            return false;
        }
    }
    member.call = found;
    return true;
}

bool CDirectDispatch::AddMembers(ITypeInfo* info, int depth) {
    TYPEATTR* attributes = nullptr;
    if (depth > 8 || FAILED(info->GetTypeAttr(&attributes))) return false;
    const WORD functions = attributes->cFuncs;
    const WORD bases = attributes->cImplTypes;
    info->ReleaseTypeAttr(attributes);
    const size_t levelStart = members_.size();
    for (UINT index = 0; index < functions; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(info->GetFuncDesc(index, &function))) return false;
        // The description's dispatcher never picks a restricted member.
        if (!(function->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
            Member member{function->memid, function->invkind, -1, 0, VT_EMPTY, {}, -1};
            if (!Describe(info, *function, member)) member.call = -1;
            members_.push_back(member);
        }
        info->ReleaseFuncDesc(function);
    }
    // A DISPID met again further down the bases: which of the two the description picks is its own
    // business, so neither is called here.
    for (size_t i = levelStart; i < members_.size(); ++i) {
        for (size_t j = 0; j < levelStart; ++j) {
            if (members_[j].id == members_[i].id) members_[i].call = members_[j].call = -1;
        }
    }
    if (bases == 0) return true;
    HREFTYPE reference = 0;
    ComRef<ITypeInfo> base;
    return SUCCEEDED(info->GetRefTypeOfImplType(0, &reference)) &&
           SUCCEEDED(info->GetRefTypeInfo(reference, base.Put())) && AddMembers(base.Get(), depth + 1);
}

std::unique_ptr<const CDirectDispatch> CDirectDispatch::FromTypeInfo(ITypeInfo* info) {
    TYPEATTR* attributes = nullptr;
    if (!info || FAILED(info->GetTypeAttr(&attributes))) return nullptr;
    const TYPEKIND kind = attributes->typekind;
    const WORD flags = attributes->wTypeFlags;
    info->ReleaseTypeAttr(attributes);
    if ((flags & TYPEFLAG_FRESTRICTED) ||
        !(kind == TKIND_INTERFACE || (kind == TKIND_DISPATCH && (flags & TYPEFLAG_FDUAL)))) {
        return nullptr;
    }
    // A dual interface's dispatch description calls the members of its interface half.
    ComRef<ITypeInfo> vtable;
    if (kind == TKIND_DISPATCH) {
        HREFTYPE reference = 0;
        if (FAILED(info->GetRefTypeOfImplType(-1, &reference)) ||
            FAILED(info->GetRefTypeInfo(reference, vtable.Put()))) {
            return nullptr;
        }
    } else {
        info->AddRef();
        *vtable.Put() = info;
    }
    std::unique_ptr<CDirectDispatch> table(new (std::nothrow) CDirectDispatch);
    // Without the memory for a whole table there is none, and every call goes to the description.
    const HRESULT built = WithoutExceptions([&] {
        if (!table || !table->AddMembers(vtable.Get(), 0)) return E_FAIL;
        for (size_t i = table->members_.size(); i-- > 0;) {
            const DISPID id = table->members_[i].id;
            if (id < 0 || id >= 1024) continue;
            if (table->firstOfId_.size() <= static_cast<size_t>(id)) table->firstOfId_.resize(id + 1, -1);
            table->members_[i].next = table->firstOfId_[id];
            table->firstOfId_[id] = static_cast<int32_t>(i);
        }
        return S_OK;
    });
    if (FAILED(built)) return nullptr;
    return table;
}

const CDirectDispatch::Member* CDirectDispatch::Find(DISPID id, WORD flags) const {
    if (id >= 0 && static_cast<size_t>(id) < firstOfId_.size()) {
        for (int32_t i = firstOfId_[id]; i >= 0; i = members_[i].next) {
            if (members_[i].kind & flags) return &members_[i];
        }
        return nullptr;
    }
    for (const Member& member : members_) {
        if (member.id == id && (member.kind & flags)) return &member;
    }
    return nullptr;
}

std::optional<HRESULT> CDirectDispatch::Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS* params,
                                               VARIANT* result, EXCEPINFO* exception) const {
    if (!params || params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg)) return std::nullopt;
    const Member* member = Find(id, flags);
    if (!member || member->call < 0 || params->cArgs > member->count) return std::nullopt;
    // A put takes its value as the one argument, named DISPID_PROPERTYPUT; nothing else names an argument.
    if (member->kind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) {
        if (params->cNamedArgs != 1 || params->cArgs != 1 || member->count != 1 || !params->rgdispidNamedArgs ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return std::nullopt;
        }
    } else if (params->cNamedArgs != 0) {
        return std::nullopt;
    }

    // Each argument is written as far as its member reads it.
    Argument arguments[MaxParameters];
    for (UINT i = 0; i < member->count; ++i) {
        const Parameter& parameter = member->parameters[i];
        // Positional arguments arrive last first.
        const VARIANT* given = i < params->cArgs ? &params->rgvarg[params->cArgs - 1 - i] : nullptr;
        if (given && parameter.optional && V_VT(given) == VT_ERROR && V_ERROR(given) == DISP_E_PARAMNOTFOUND) {
            given = nullptr;
        }
        if (given) {
            if (!TakeArgument(*given, parameter.type, arguments[i])) return std::nullopt;
        } else if (!parameter.optional) {
            return std::nullopt;
        } else if (parameter.hasDefault) {
            arguments[i].integer = parameter.defaultValue;
        } else {
            std::memset(&arguments[i].variant, 0, sizeof arguments[i].variant);
            V_VT(&arguments[i].variant) = VT_ERROR;
            V_ERROR(&arguments[i].variant) = DISP_E_PARAMNOTFOUND;
        }
    }
    Result storage;
    if (member->result != VT_EMPTY) arguments[member->count].pointer = ResultSlot(member->result, storage);

    const HRESULT hr = directCalls[member->call].call(object, arguments);
    if (member->result != VT_EMPTY) {
        // Delivered also when the member fails, whatever it left there.
        if (const HRESULT delivered = DeliverResult(member->result, storage, result); FAILED(delivered)) {
            return delivered;
        }
    }
    if (FAILED(hr)) return ReportFailure(hr, exception);
    return S_OK;
}
