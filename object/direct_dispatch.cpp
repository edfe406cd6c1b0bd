#include "object/direct_dispatch.h"

#include "com/no_exceptions.h"
#include "com/owners.h"
#include "iquorvel.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// One parameter's value on its way to the member: a VARIANT by value, an integer of the parameter's width,
// or a pointer for a string, an [out] parameter and the result.
union Argument {
    VARIANT variant;
    int32_t integer;
    void* pointer;
};

// Where a member writes its result, zeroed before the call.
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
    } else if constexpr (std::is_same_v<T, BSTR>) {
        return Shape::String;
    } else if constexpr (std::is_same_v<T, VARIANT*>) {
        return Shape::VariantRef;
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

template <class Of>
constexpr bool EveryShapeKnown() {
    for (Shape shape : Of::shapes) {
        if (shape == Shape::Other) return false;
    }
    return true;
}

template <auto Member>
constexpr DirectCall MakeDirectCall(const wchar_t* name, INVOKEKIND kind, int slot) {
    using Of = Signature<decltype(Member)>;
    static_assert(Of::shapes.size() <= CDirectDispatch::MaxParameters + 1, "a member with too many parameters");
    static_assert(EveryShapeKnown<Of>(), "a member with a parameter type that the direct calls cannot make");
    return {name, kind, slot, &CallMember<Member>, Of::shapes.data(), Of::shapes.size()};
}

#include "direct_calls.inc"

// The automation type of a parameter: an enumeration is a VT_I4, a pointer VT_BYREF over what it points
// to. False for every type not made here.
bool AutomationType(ITypeInfo* info, const TYPEDESC& type, VARTYPE& vt) {
    if (type.vt == VT_PTR) {
        if (!type.lptdesc || !AutomationType(info, *type.lptdesc, vt) || (vt & VT_BYREF)) return false;
        vt |= VT_BYREF;
        return true;
    }
    if (type.vt == VT_USERDEFINED) {
        ComRef<ITypeInfo> referenced;
        TypeAttrRef attributes;
        if (FAILED(info->GetRefTypeInfo(type.hreftype, referenced.Put())) ||
            FAILED(attributes.Fetch(referenced.Get()))) {
            return false;
        }
        vt = VT_I4;
        return attributes->typekind == TKIND_ENUM;
    }
    vt = type.vt;
    return vt == VT_VARIANT || vt == VT_I2 || vt == VT_I4 || vt == VT_BOOL || vt == VT_BSTR;
}

// A default that reads the same whatever the width it is read at: the member reads as many of its bits as
// its parameter holds.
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

// Whether a VARIANT may hold this type, as the platform's VariantCopy judges it.
bool ValidVariantType(VARTYPE vt) {
    const VARTYPE base = vt & VT_TYPEMASK;
    const VARTYPE extra = vt & ~VT_TYPEMASK;
    if ((extra & ~(VT_BYREF | VT_ARRAY)) || (extra && base <= VT_NULL)) return false;
    return (base < VT_VOID && base != 15) || base == VT_RECORD;
}

// Types that need no more than a copy of the bits or of a string for a copy of the VARIANT to be the same.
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

// The integer for a parameter of the given type, for the sources whose VariantChangeType conversion is a
// plain read: integers that fit, booleans and Empty. False for everything else, left to VariantChangeType.
bool PlainInteger(const VARIANT& source, VARTYPE type, int32_t& out) {
    int32_t value = 0;
    switch (V_VT(&source)) {
        case VT_EMPTY: break;
        case VT_I2: value = V_I2(&source); break;
        case VT_I4: value = V_I4(&source); break;
        case VT_BOOL: value = V_BOOL(&source); break;
        case VT_UI1: value = V_UI1(&source); break;
        default: return false;
    }
    if (type == VT_BOOL && V_VT(&source) != VT_BOOL) {
        value = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_I2 && (value < -32768 || value > 32767)) {
        return false;
    }
    out = value;
    return true;
}

// Whether a by-reference VARIANT refers to nothing, itself or, through a script's variable, what it holds.
bool DanglingReference(const VARIANT& given) {
    if (!(V_VT(&given) & VT_BYREF)) return false;
    if (!V_BYREF(&given)) return true;
    if (V_VT(&given) != (VT_BYREF | VT_VARIANT)) return false;
    const VARIANT& held = *V_VARIANTREF(&given);
    return (V_VT(&held) & VT_BYREF) && !V_BYREF(&held);
}

// What one call converts or receives for the caller, in the slot of its parameter: strings made by a
// conversion and the values of [out] parameters. Freed however the call ends; an [out] value goes to the
// caller's variable once the member has run.
class Frame {
public:
    Frame() = default;
    ~Frame() {
        for (uint32_t held = held_; held; held &= held - 1)
            VariantClear(&slots_[Index(held)]);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    VARIANT& Hold(UINT parameter) {
        VariantInit(&slots_[parameter]);
        held_ |= 1u << parameter;
        return slots_[parameter];
    }
    // The member writes its [out] value here, never read, and the caller's variable gets it afterwards.
    VARIANT* Output(UINT parameter, VARIANT* variable) {
        variables_[parameter] = variable;
        outputs_ |= 1u << parameter;
        return &Hold(parameter);
    }
    // Replaces what each [out] argument's variable held by what the member wrote.
    void DeliverOutputs() {
        for (uint32_t outputs = outputs_; outputs; outputs &= outputs - 1) {
            const int parameter = Index(outputs);
            VariantClear(variables_[parameter]);
            *variables_[parameter] = slots_[parameter];
            held_ &= ~(1u << parameter);
        }
        outputs_ = 0;
    }

private:
    static int Index(uint32_t bits) { return __builtin_ctz(bits); }

    VARIANT slots_[CDirectDispatch::MaxParameters];
    VARIANT* variables_[CDirectDispatch::MaxParameters];
    uint32_t held_ = 0;
    uint32_t outputs_ = 0;
};

// The value a parameter of the given type receives from the caller's argument: a VARIANT as the caller
// passed it, a script's variable for an [out] VARIANT, an integer or a string converted as
// VariantChangeType converts it (the caller's own string when it needs no conversion).
HRESULT TakeArgument(const VARIANT& given, VARTYPE type, UINT parameter, Frame& frame, Argument& argument) {
    if (type == VT_VARIANT) {
        if (!ValidVariantType(V_VT(&given))) return DISP_E_BADVARTYPE;
        // What a reference to nothing holds cannot be read.
        if (DanglingReference(given)) return DISP_E_TYPEMISMATCH;
        argument.variant = given;
        return S_OK;
    }
    if (type == (VT_BYREF | VT_VARIANT)) {
        // Only a variable can receive a value.
        if (V_VT(&given) != (VT_BYREF | VT_VARIANT) || !V_VARIANTREF(&given)) return DISP_E_TYPEMISMATCH;
        argument.pointer = frame.Output(parameter, V_VARIANTREF(&given));
        return S_OK;
    }
    if (DanglingReference(given)) return DISP_E_TYPEMISMATCH;
    const VARIANT& source = V_VT(&given) == (VT_BYREF | VT_VARIANT) ? *V_VARIANTREF(&given) : given;
    if (type == VT_BSTR) {
        if (V_VT(&source) == VT_BSTR) {
            argument.pointer = V_BSTR(&source);
            return S_OK;
        }
        if (V_VT(&source) == (VT_BYREF | VT_BSTR)) {
            argument.pointer = *V_BSTRREF(&source);
            return S_OK;
        }
    } else if (PlainInteger(source, type, argument.integer)) {
        return S_OK;
    }
    VARIANT& converted = frame.Hold(parameter);
    // The platform does not change its source, whatever its declaration says.
    const HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(&given), 0, type);
    if (FAILED(hr)) return hr;
    switch (type) {
        case VT_BSTR: argument.pointer = V_BSTR(&converted); break;
        case VT_I2: argument.integer = V_I2(&converted); break;
        case VT_BOOL: argument.integer = V_BOOL(&converted); break;
        default: argument.integer = V_I4(&converted); break;
    }
    return S_OK;
}

// Which argument each parameter takes, as its index in rgvarg or -1 when it is left out. Positional
// arguments, last first in rgvarg after the named ones, fill the first parameters; a named one the
// parameter its DISPID numbers, which no other argument may fill; a put's value is its one argument, named
// DISPID_PROPERTYPUT.
HRESULT MatchArguments(const CDirectDispatch::Member& member, const DISPPARAMS& params, int16_t* source,
                       UINT* argumentError) {
    const UINT named = params.cNamedArgs;
    const bool put = (member.kind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
    if (put && (named == 0 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
        if (named && argumentError) *argumentError = 0;
        return DISP_E_PARAMNOTFOUND;
    }
    if (params.cArgs > member.count) return DISP_E_BADPARAMCOUNT;
    const UINT positional = params.cArgs - named;
    for (UINT i = 0; i < member.count; ++i)
        source[i] = static_cast<int16_t>(i < positional ? params.cArgs - 1 - i : -1);
    for (UINT j = 0; j < named; ++j) {
        const DISPID parameter = put && j == 0 ? member.count - 1 : params.rgdispidNamedArgs[j];
        if (parameter < 0 || parameter >= member.count || source[parameter] >= 0) {
            if (argumentError) *argumentError = j;
            return DISP_E_PARAMNOTFOUND;
        }
        source[parameter] = static_cast<int16_t>(j);
    }
    return S_OK;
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

// Hands the result to the caller over its VARIANT, which is an [out] and not read: an enumeration as a
// VT_I4, a null string as an empty one, a reference by its value. What the caller does not take is freed
// with the storage.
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
    BSTR none = nullptr;
    VARIANT reference;
    V_VT(&reference) = type;
    V_BYREF(&reference) = held == VT_BSTR ? static_cast<void*>(&none) : result.variant->Get();
    return VariantCopyInd(out, &reference);
}

// A failing member: DISP_E_EXCEPTION with the whole EXCEPINFO written, its HRESULT as the scode (so wCode
// is 0) and what the thread's error object says, if any.
HRESULT ReportFailure(HRESULT hr, EXCEPINFO* exception) {
    if (exception) {
        *exception = EXCEPINFO{};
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
        function.cParams > MaxParameters + 1 || function.oVft % sizeof(void*) != 0) {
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
        if (member.count == MaxParameters) return false;
        Parameter& parameter = member.parameters[member.count++];
        parameter = {type, (flags & PARAMFLAG_FOPT) != 0, (flags & PARAMFLAG_FHASDEFAULT) != 0, 0};
        if (type == (VT_BYREF | VT_VARIANT)) {
            // An [out] VARIANT that the caller's variable receives.
            if (flags != PARAMFLAG_FOUT) return false;
        } else if ((type & VT_BYREF) || (flags & ~(PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT)) ||
                   !(flags & PARAMFLAG_FIN)) {
            return false;
        } else if (parameter.hasDefault) {
            // A default without the optional mark is required after all.
            const PARAMDESCEX* described = element.paramdesc.pparamdescex;
            if (!parameter.optional || !described ||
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
    TypeAttrRef attributes;
    if (depth > 8 || FAILED(attributes.Fetch(info))) return false;
    for (UINT index = 0; index < attributes->cFuncs; ++index) {
        FuncDescRef function;
        if (FAILED(function.Fetch(info, index))) return false;
        // A restricted member is not for late-bound callers.
        if (!(function->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
            Member member{function->memid, function->invkind, -1, 0, VT_EMPTY, {}, -1};
            if (!Describe(info, *function.Get(), member)) member.call = -1;
            members_.push_back(member);
        }
    }
    if (attributes->cImplTypes == 0) return true;
    HREFTYPE reference = 0;
    ComRef<ITypeInfo> base;
    return SUCCEEDED(info->GetRefTypeOfImplType(0, &reference)) &&
           SUCCEEDED(info->GetRefTypeInfo(reference, base.Put())) && AddMembers(base.Get(), depth + 1);
}

std::unique_ptr<const CDirectDispatch> CDirectDispatch::FromTypeInfo(ITypeInfo* info) {
    TypeAttrRef attributes;
    if (FAILED(attributes.Fetch(info))) return nullptr;
    const TYPEKIND kind = attributes->typekind;
    const WORD flags = attributes->wTypeFlags;
    attributes.Reset();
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
        vtable.Reset(info);
    }
    std::unique_ptr<CDirectDispatch> table(new (std::nothrow) CDirectDispatch);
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

bool CDirectDispatch::Calls(DISPID id, WORD flags) const {
    const Member* member = Find(id, flags);
    return member && member->call >= 0;
}

HRESULT CDirectDispatch::Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argumentError) const {
    if (!params || params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
        (params->cNamedArgs && !params->rgdispidNamedArgs)) {
        return E_INVALIDARG;
    }
    const Member* member = Find(id, flags);
    if (!member || member->call < 0) return DISP_E_MEMBERNOTFOUND;
    // Arguments to a property that takes none would index its value, which is no collection; the platform
    // reads the property first and answers so.
    const bool indexed = params->cArgs > 0 && member->count == 0 && member->kind == INVOKE_PROPERTYGET && result &&
                         member->result != VT_EMPTY;
    // Positional arguments alone, or a put's value, need no matching: the common calls.
    const bool put = (member->kind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
    const bool positional = put ? params->cNamedArgs == 1 && params->cArgs == 1 && member->count == 1 &&
                                      params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT
                                : params->cNamedArgs == 0;
    int16_t source[MaxParameters];
    if (positional && !indexed) {
        if (params->cArgs > member->count) return DISP_E_BADPARAMCOUNT;
    } else if (!indexed) {
        if (const HRESULT matched = MatchArguments(*member, *params, source, argumentError); FAILED(matched)) {
            return matched;
        }
    }

    // Each argument is written as far as its member reads it.
    Argument arguments[MaxParameters + 1];
    Frame frame;
    for (UINT i = 0; i < member->count; ++i) {
        const Parameter& parameter = member->parameters[i];
        const int index = positional ? (i < params->cArgs ? static_cast<int>(params->cArgs - 1 - i) : -1) : source[i];
        const VARIANT* given = index >= 0 ? &params->rgvarg[index] : nullptr;
        if (given && parameter.optional && V_VT(given) == VT_ERROR && V_ERROR(given) == DISP_E_PARAMNOTFOUND) {
            given = nullptr;
        }
        if (given) {
            if (const HRESULT taken = TakeArgument(*given, parameter.type, i, frame, arguments[i]); FAILED(taken)) {
                if (taken != E_OUTOFMEMORY && argumentError) *argumentError = static_cast<UINT>(index);
                return taken;
            }
        } else if (!parameter.optional) {
            // Found in parameter order, as the arguments before it are converted.
            return DISP_E_BADPARAMCOUNT;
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
    frame.DeliverOutputs();
    if (member->result == VT_EMPTY) return FAILED(hr) ? ReportFailure(hr, exception) : S_OK;
    if (indexed && SUCCEEDED(hr)) {
        VariantInit(result);
        return DISP_E_NOTACOLLECTION;
    }
    // Delivered also when the member fails, whatever it left there; its failure is what the caller hears.
    const HRESULT delivered = DeliverResult(member->result, storage, result);
    if (FAILED(hr)) return ReportFailure(hr, exception);
    return delivered;
}
