// Late-bound Invoke against the platform's ITypeInfo::Invoke: two objects in the same state, one called
// through its own Invoke and one through the type information's dispatcher, get the same call; results,
// HRESULTs, argument errors, exception records, the arguments afterwards and the objects' states must be
// the same to the bit. Every member with every invoke kind and a table of argument shapes, then a seeded
// random mix of the same.
//
// Where Wine's dispatcher departs from the documented IDispatch::Invoke contract, our answer is checked
// against the contract alone, with the arguments, the result and the object left as they were:
// - more arguments than parameters: DISP_E_BADPARAMCOUNT (Wine takes them for a member without a result,
//   or converts them first);
// - a named argument that names no parameter, or one that a positional argument fills: DISP_E_PARAMNOTFOUND
//   with puArgErr at it (Wine drops it, or fills the parameters in another order);
// - an [out] argument that is no variable: DISP_E_TYPEMISMATCH with puArgErr (Wine writes over a value);
// - an argument that does not convert: puArgErr at it (Wine leaves puArgErr alone), the rest as Wine;
// - a member that fails: the whole EXCEPINFO written, wCode 0 beside the scode (Wine leaves the caller's
//   fields but the scode and the error object's as they were).
#include "object/direct_dispatch.h"

#include "tests/object/allocation_refusals.h"
#include "tests/object/object_fixture.h"
#include "tests/support/private_bytes.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------------------------------ values as text

std::string Hex(const void* data, size_t size) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<const unsigned char*>(data)[i]);
        out += byte;
    }
    return out;
}

std::string Text(const VARIANT& v);

std::string ArrayText(SAFEARRAY* array, VARTYPE element) {
    if (!array) return "null array";
    std::string out = "dims " + std::to_string(array->cDims) + " features " + std::to_string(array->fFeatures) +
                      " size " + std::to_string(array->cbElements);
    LONG count = 1;
    for (USHORT d = 0; d < array->cDims; ++d) {
        out += " [" + std::to_string(array->rgsabound[d].lLbound) + "+" +
               std::to_string(array->rgsabound[d].cElements) + "]";
        count *= static_cast<LONG>(array->rgsabound[d].cElements);
    }
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return out + " inaccessible";
    for (LONG i = 0; i < count; ++i) {
        out += element == VT_VARIANT ? " " + Text(static_cast<VARIANT*>(data)[i])
                                     : " " + Hex(static_cast<char*>(data) + i * array->cbElements, array->cbElements);
    }
    SafeArrayUnaccessData(array);
    return out;
}

// Equal texts, equal values: the bits of a value that owns nothing, what a string, an array or a
// reference holds otherwise (the two objects' arguments live in different memory).
std::string Text(const VARIANT& v) {
    const VARTYPE vt = V_VT(&v);
    std::string out = "vt " + std::to_string(vt) + ": ";
    if (vt == (VT_BYREF | VT_VARIANT)) return out + (V_VARIANTREF(&v) ? "-> " + Text(*V_VARIANTREF(&v)) : "null");
    if (vt & VT_ARRAY) return out + ArrayText((vt & VT_BYREF) ? *V_ARRAYREF(&v) : V_ARRAY(&v), vt & VT_TYPEMASK);
    if (vt == VT_BSTR) {
        if (!V_BSTR(&v)) return out + "null string";
        return out + "string " + Hex(V_BSTR(&v), SysStringByteLen(V_BSTR(&v)));
    }
    if (vt & VT_BYREF) return out + "reference";
    // Empty and Null keep whatever their data held before, such as a freed pointer.
    if (vt == VT_EMPTY || vt == VT_NULL) return out + "no data";
    return out + Hex(&v, sizeof v);
}

std::string Text(const EXCEPINFO& e) {
    const auto string = [](BSTR s) { return s ? Hex(s, SysStringByteLen(s)) : std::string("null"); };
    return std::to_string(e.wCode) + " " + std::to_string(e.wReserved) + " " + string(e.bstrSource) + " " +
           string(e.bstrDescription) + " " + string(e.bstrHelpFile) + " " + std::to_string(e.dwHelpContext) + " " +
           Hex(&e.pvReserved, sizeof e.pvReserved) + " " + (e.pfnDeferredFillIn ? "fill" : "no fill") + " " +
           std::to_string(e.scode);
}

// ------------------------------------------------------------------------------------ argument shapes

// One argument as a client passes it; built afresh for each of the two objects.
struct ArgumentShape {
    VARTYPE vt;
    LONGLONG integer;
    double real;
    const wchar_t* text;
    bool byReference;  // a script's variable (VT_BYREF | VT_VARIANT) holding the value
};

const std::vector<ArgumentShape>& Shapes() {
    static const std::vector<ArgumentShape> shapes = [] {
        std::vector<ArgumentShape> values = {
            {VT_EMPTY, 0, 0, nullptr, false},
            {VT_NULL, 0, 0, nullptr, false},
            {VT_I2, 3, 0, nullptr, false},
            {VT_I2, -1, 0, nullptr, false},
            {VT_I2, 0, 0, nullptr, false},
            {VT_I2, SHRT_MIN, 0, nullptr, false},
            {VT_I4, 2, 0, nullptr, false},
            {VT_I4, -1, 0, nullptr, false},
            {VT_I4, 40000, 0, nullptr, false},
            {VT_I4, 70000, 0, nullptr, false},
            {VT_I4, SHRT_MIN, 0, nullptr, false},
            {VT_I4, SHRT_MIN - 1, 0, nullptr, false},
            {VT_I4, SHRT_MAX, 0, nullptr, false},
            {VT_I4, SHRT_MAX + 1, 0, nullptr, false},
            {VT_I4, INT_MIN, 0, nullptr, false},
            {VT_BOOL, VARIANT_TRUE, 0, nullptr, false},
            {VT_BOOL, VARIANT_FALSE, 0, nullptr, false},
            {VT_BOOL, 5, 0, nullptr, false},
            {VT_UI1, 7, 0, nullptr, false},
            {VT_UI1, 255, 0, nullptr, false},
            {VT_UI2, 65535, 0, nullptr, false},
            {VT_I8, 1LL << 40, 0, nullptr, false},
            {VT_R8, 0, 2.5, nullptr, false},
            {VT_R8, 0, 3.0, nullptr, false},
            {VT_R8, 0, 1e10, nullptr, false},
            {VT_R4, 0, 4.5, nullptr, false},
            {VT_CY, 15000, 0, nullptr, false},
            {VT_DATE, 0, 37876.25, nullptr, false},
            {VT_DATE, 0, -700000.5, nullptr, false},
            {VT_DATE, 0, 2958465.99999, nullptr, false},
            {VT_BSTR, 0, 0, L"5", false},
            {VT_BSTR, 0, 0, L"2003-09-12", false},
            {VT_BSTR, 0, 0, L"x", false},
            {VT_BSTR, 0, 0, L"70000", false},
            {VT_BSTR, 0, 0, nullptr, false},
            {VT_ERROR, DISP_E_PARAMNOTFOUND, 0, nullptr, false},
            {VT_ERROR, E_FAIL, 0, nullptr, false},
            {VT_DECIMAL, 12, 0, nullptr, false},
            {VT_ARRAY | VT_DATE, 2, 0, nullptr, false},
        };
        const size_t plain = values.size();
        for (size_t i = 0; i < plain; ++i) {
            ArgumentShape reference = values[i];
            reference.byReference = true;
            values.push_back(reference);
        }
        values.push_back({VT_BYREF | VT_I2, 3, 0, nullptr, false});
        return values;
    }();
    return shapes;
}

void BuildValue(const ArgumentShape& shape, VARIANT& v, short* referenced) {
    VariantInit(&v);
    V_VT(&v) = shape.vt;
    switch (shape.vt) {
        case VT_I2: V_I2(&v) = static_cast<SHORT>(shape.integer); break;
        case VT_I4: V_I4(&v) = static_cast<LONG>(shape.integer); break;
        case VT_BOOL: V_BOOL(&v) = static_cast<VARIANT_BOOL>(shape.integer); break;
        case VT_UI1: V_UI1(&v) = static_cast<BYTE>(shape.integer); break;
        case VT_UI2: V_UI2(&v) = static_cast<USHORT>(shape.integer); break;
        case VT_I8: V_I8(&v) = shape.integer; break;
        case VT_R8: V_R8(&v) = shape.real; break;
        case VT_R4: V_R4(&v) = static_cast<float>(shape.real); break;
        case VT_CY: V_CY(&v).int64 = shape.integer; break;
        case VT_DATE: V_DATE(&v) = shape.real; break;
        case VT_BSTR: V_BSTR(&v) = shape.text ? SysAllocString(shape.text) : nullptr; break;
        case VT_ERROR: V_ERROR(&v) = static_cast<SCODE>(shape.integer); break;
        case VT_DECIMAL:
            V_DECIMAL(&v).Lo64 = static_cast<ULONGLONG>(shape.integer);
            V_DECIMAL(&v).scale = 1;
            V_VT(&v) = VT_DECIMAL;
            break;
        case VT_ARRAY | VT_DATE: {
            SAFEARRAY* array = SafeArrayCreateVector(VT_DATE, 0, static_cast<ULONG>(shape.integer));
            V_ARRAY(&v) = array;
            break;
        }
        case VT_BYREF | VT_I2:
            *referenced = static_cast<short>(shape.integer);
            V_I2REF(&v) = referenced;
            break;
        case VT_BYREF | VT_I4: V_I4REF(&v) = nullptr; break;  // a reference to nothing
        default: break;
    }
}

// ------------------------------------------------------------------------------------ the members

struct MemberParameter {
    VARTYPE vt;  // the description's type, an enumeration as VT_USERDEFINED
    bool output;
    bool optional;
};

struct DescribedMember {
    DISPID id;
    INVOKEKIND kind;
    std::wstring name;
    bool hidden;
    std::vector<MemberParameter> parameters;  // without the result
};

// Every member the object's description dispatches to, from its interface half down its bases.
std::vector<DescribedMember> Members(ITypeInfo* dispatch) {
    std::vector<DescribedMember> members;
    HREFTYPE reference = 0;
    ComRef<ITypeInfo> info;
    if (FAILED(dispatch->GetRefTypeOfImplType(-1, &reference)) ||
        FAILED(dispatch->GetRefTypeInfo(reference, info.Put())))
        return members;
    while (info) {
        TypeAttrRef attributes;
        if (FAILED(attributes.Fetch(info.Get()))) break;
        const WORD bases = attributes->cImplTypes;
        for (UINT i = 0; i < attributes->cFuncs; ++i) {
            FuncDescRef f;
            if (FAILED(f.Fetch(info.Get(), i)) || (f->wFuncFlags & FUNCFLAG_FRESTRICTED)) continue;
            DescribedMember member{f->memid, f->invkind, L"", (f->wFuncFlags & FUNCFLAG_FHIDDEN) != 0, {}};
            Bstr name;
            info->GetDocumentation(f->memid, name.Put(), nullptr, nullptr, nullptr);
            member.name = name ? name.Get() : L"";
            for (SHORT p = 0; p < f->cParams; ++p) {
                const ELEMDESC& e = f->lprgelemdescParam[p];
                if (e.paramdesc.wParamFlags & PARAMFLAG_FRETVAL) continue;
                const USHORT flags = e.paramdesc.wParamFlags;
                member.parameters.push_back({e.tdesc.vt, (flags & PARAMFLAG_FOUT) != 0, (flags & PARAMFLAG_FOPT) != 0});
            }
            members.push_back(member);
        }
        attributes.Reset();
        ComRef<ITypeInfo> base;
        if (bases == 0 || FAILED(info->GetRefTypeOfImplType(0, &reference)) ||
            FAILED(info->GetRefTypeInfo(reference, base.Put())))
            break;
        info = std::move(base);
    }
    return members;
}

// A value of the parameter's own type: a date a few weeks after the last, an integer 1, a boolean false, a
// pattern of a date and time, and an empty variable for an [out] VARIANT.
ArgumentShape Typical(const MemberParameter& parameter, size_t position) {
    if (parameter.output) return {VT_EMPTY, 0, 0, nullptr, true};
    switch (parameter.vt) {
        case VT_VARIANT: return {VT_DATE, 0, 37876.25 + 40.0 * static_cast<double>(position), nullptr, false};
        case VT_I2: return {VT_I2, 1, 0, nullptr, false};
        case VT_BOOL: return {VT_BOOL, VARIANT_FALSE, 0, nullptr, false};
        case VT_BSTR: return {VT_BSTR, 0, 0, L"yyyy/mm/dd hh:nn:ss", false};
        default: return {VT_I4, 1, 0, nullptr, false};
    }
}

// ------------------------------------------------------------------------------------ one call

struct Call {
    DISPID id;
    WORD flags;
    std::vector<ArgumentShape> arguments;  // in parameter order
    std::vector<DISPID> names;             // named DISPIDs of the last arguments, in order
    bool withParams = true;
    bool withResult = true;
    bool withException = true;
    bool withArgError = true;
    bool objectInResult = false;  // the result VARIANT holds a reference to an object beforehand
    bool nullNames = false;       // rgdispidNamedArgs null whatever cNamedArgs says
    bool nullArguments = false;   // rgvarg null whatever cArgs says
};

// The object a result VARIANT may hold before the call: both sides hold the same one, so that its bits
// compare, and its count shows whether a side released it.
struct CountedObject : IUnknown {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    ULONG refs = 1;
} resultObject;

// An array of owners is an array of the VARIANTs they own, as DISPPARAMS wants them.
static_assert(sizeof(Variant) == sizeof(VARIANT));

// One call's inputs and everything it can change, owned for one object.
class CallRecord {
public:
    explicit CallRecord(const Call& call)
        : call_(call),
          count_(call.arguments.size()),
          args_(new Variant[count_]),
          variables_(new Variant[count_]),
          referenced_(count_) {
        // rgvarg holds the arguments last first; named ones come first in it.
        for (size_t i = 0; i < count_; ++i) {
            const ArgumentShape& shape = call.arguments[i];
            VARIANT& slot = *args_[count_ - 1 - i].Get();
            if (shape.byReference) {
                BuildValue(shape, *variables_[i].Get(), &referenced_[i]);
                V_VT(&slot) = VT_BYREF | VT_VARIANT;
                V_VARIANTREF(&slot) = variables_[i].Get();
            } else {
                BuildValue(shape, slot, &referenced_[i]);
            }
        }
        params_.rgvarg = count_ ? args_[0].Get() : nullptr;
        params_.cArgs = static_cast<UINT>(count_);
        params_.rgdispidNamedArgs = call.names.empty() ? nullptr : const_cast<DISPID*>(call.names.data());
        params_.cNamedArgs = static_cast<UINT>(call.names.size());
        if (call.nullNames) params_.rgdispidNamedArgs = nullptr;
        if (call.nullArguments) params_.rgvarg = nullptr;
        VARIANT* result = result_.Get();
        if (call.objectInResult) {
            V_VT(result) = VT_UNKNOWN;
            V_UNKNOWN(result) = &resultObject;
            resultObject.AddRef();
        } else {
            V_VT(result) = VT_I4;
            V_I4(result) = 0x5EED;
        }
        exceptionSlot_ = exception_.Put();
        exceptionSlot_->wCode = 7;
        exceptionSlot_->wReserved = 8;
        exceptionSlot_->dwHelpContext = 9;
        exceptionSlot_->pvReserved = reinterpret_cast<void*>(10);
        exceptionSlot_->scode = 11;
    }

    HRESULT Invoke(IDispatch* object) {
        const ULONG refs = resultObject.refs;
        const HRESULT hr =
            object->Invoke(call_.id, IID_NULL, 0, call_.flags, call_.withParams ? &params_ : nullptr,
                           call_.withResult ? result_.Get() : nullptr, call_.withException ? exceptionSlot_ : nullptr,
                           call_.withArgError ? &argError_ : nullptr);
        releasedInResult_ = refs - resultObject.refs;
        return hr;
    }
    // The same call through the platform's dispatcher, as the object answered before its own.
    HRESULT InvokeDescribed(ITypeInfo* info, IDispatch* object) {
        const ULONG refs = resultObject.refs;
        SetErrorInfo(0, nullptr);
        const HRESULT hr =
            info->Invoke(object, call_.id, call_.flags, call_.withParams ? &params_ : nullptr,
                         call_.withResult ? result_.Get() : nullptr, call_.withException ? exceptionSlot_ : nullptr,
                         call_.withArgError ? &argError_ : nullptr);
        releasedInResult_ = refs - resultObject.refs;
        return hr;
    }

    // What the call left behind, as text.
    std::string Outcome(bool withArgumentError = true) const {
        std::string out = "result " + Text(*result_.Get()) + " released " + std::to_string(releasedInResult_) +
                          "\nexception " + Text(*exceptionSlot_);
        if (withArgumentError) out += "\nargument error " + std::to_string(argError_);
        for (size_t i = 0; i < count_; ++i)
            out += "\nargument " + Text(*args_[i].Get());
        return out;
    }
    const DISPPARAMS& Params() const { return params_; }
    // The EXCEPINFO fields that Wine leaves as the caller had them, as a dispatcher writes them that fills
    // in the whole record; the thread's error object says nothing for our members.
    void ClearUnwrittenException() {
        exceptionSlot_->wCode = 0;
        exceptionSlot_->wReserved = 0;
        exceptionSlot_->dwHelpContext = 0;
        exceptionSlot_->pvReserved = nullptr;
        exceptionSlot_->pfnDeferredFillIn = nullptr;
    }
    UINT ArgumentError() const { return argError_; }
    SCODE Scode() const { return exceptionSlot_->scode; }

private:
    const Call& call_;
    size_t count_;
    std::unique_ptr<Variant[]> args_;
    std::unique_ptr<Variant[]> variables_;  // what the arguments by reference refer to
    std::vector<short> referenced_;         // what a VT_BYREF | VT_I2 refers to
    DISPPARAMS params_{};
    Variant result_;
    ExcepInfo exception_;
    EXCEPINFO* exceptionSlot_ = nullptr;
    UINT argError_ = 12345;
    ULONG releasedInResult_ = 0;
};

std::string Describe(const Call& call) {
    std::string out = "DISPID " + std::to_string(call.id) + " flags " + std::to_string(call.flags) + " arguments";
    for (const ArgumentShape& a : call.arguments) {
        out += " " + std::to_string(a.vt) + (a.byReference ? "&" : "") + "=" + std::to_string(a.integer) + "/" +
               std::to_string(a.real);
    }
    for (DISPID name : call.names)
        out += " named " + std::to_string(name);
    if (!call.withParams) out += " no params";
    if (!call.withResult) out += " no result";
    if (!call.withException) out += " no exception";
    if (!call.withArgError) out += " no argument error";
    return out;
}

// ------------------------------------------------------------------------------------ the fixture

class DirectDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComRef<ITypeInfo> info;
        ASSERT_EQ(host_.FetchTypeInfo(0, info.Put()), S_OK);
        members_ = Members(info.Get());
        ASSERT_FALSE(members_.empty());
        for (const DescribedMember& m : members_) {
            if (m.kind == INVOKE_PROPERTYGET && m.parameters.empty() && !m.hidden) stateIds_.push_back(m.id);
        }
        table_ = CDirectDispatch::FromTypeInfo(info.Get());
        ASSERT_TRUE(table_);
        info_ = std::move(info);
    }
    void TearDown() override { Release(); }

    void Release() {
        for (IQuorvel2* q : {direct_, described_}) {
            if (q) {
                EXPECT_EQ(q->Release(), 0u);
            }
        }
        direct_ = described_ = nullptr;
    }

    // The states the calls start from: a date with a time, NULL, a date before the year 100, and the
    // last second of 9999 with settings off their defaults. Each starts from new objects, so that no
    // setting an earlier call put survives.
    void Reset(int state) {
        Release();
        direct_ = new CQuorvel(host_);
        described_ = new CQuorvel(host_);
        for (IQuorvel2* q : {direct_, described_}) {
            const double serials[] = {37876.25, 0, -700000.5, 2958465.99998};
            ASSERT_EQ(q->put_Value(state == 1 ? NullArg() : DateArg(serials[state % 4])), S_OK);
            ASSERT_EQ(q->put_FirstMonth(state == 3 ? qrvJanuary : qrvApril), S_OK);
            ASSERT_EQ(q->put_StartOfWeek(state == 3 ? qrvMonday : qrvSunday), S_OK);
            ASSERT_EQ(q->put_Hour12Mode(state == 3 ? qrvHour12As0 : qrvHour0As12), S_OK);
            ASSERT_EQ(q->put_MidnightMode(state == 3 ? qrvMidnightAs24 : qrvMidnightAs0), S_OK);
            ASSERT_EQ(q->put_WeekPattern(state == 3 ? qrvFullWeek : qrvRow), S_OK);
            ASSERT_EQ(q->put_EraSystem(state == 3 ? qrvCurrentEras : qrvClassicEras), S_OK);
        }
    }

    // Every property that takes no argument, read through the description.
    std::string State(IDispatch* object) {
        std::string out;
        for (DISPID id : stateIds_) {
            Call call{id, DISPATCH_PROPERTYGET, {}, {}};
            CallRecord record(call);
            out += std::to_string(record.Invoke(object)) + " " + record.Outcome() + "\n";
        }
        return out;
    }

    struct Expectation {
        bool pinned = false;  // Wine answers otherwise: ours must be hr, with nothing changed
        HRESULT hr = S_OK;
        std::optional<UINT> argumentError;  // the argument the answer must name, in rgvarg
    };

    // What the contract asks of a call where Wine's dispatcher is wrong, worked out from the description:
    // positional arguments fill the first parameters, named ones the parameters they number, a put's value
    // is named DISPID_PROPERTYPUT, and arguments convert in parameter order as VariantChangeType has it.
    Expectation Expect(const Call& call, const DISPPARAMS& params) const {
        Expectation expected;
        const auto pin = [&](HRESULT hr, std::optional<UINT> argument) {
            expected.pinned = true;
            expected.hr = hr;
            expected.argumentError = argument;
            return expected;
        };
        if (!call.withParams || params.cNamedArgs > params.cArgs) return expected;
        const DescribedMember* m = nullptr;
        for (const DescribedMember& candidate : members_) {
            if (!m && candidate.id == call.id && (candidate.kind & call.flags)) m = &candidate;
        }
        if (!m) return expected;
        const bool put = (m->kind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
        const UINT count = static_cast<UINT>(m->parameters.size());
        if (put && (call.names.empty() || call.names[0] != DISPID_PROPERTYPUT)) {
            return call.names.empty() ? expected : pin(DISP_E_PARAMNOTFOUND, 0);
        }
        // Arguments to a property without parameters index its value: Wine's answer.
        if (count == 0 && m->kind == INVOKE_PROPERTYGET && call.withResult && params.cArgs > 0) return expected;
        if (params.cArgs > count) return pin(DISP_E_BADPARAMCOUNT, std::nullopt);
        const UINT positional = params.cArgs - params.cNamedArgs;
        std::vector<int> source(count, -1);
        for (UINT i = 0; i < positional; ++i)
            source[i] = static_cast<int>(params.cArgs - 1 - i);
        for (UINT j = 0; j < params.cNamedArgs; ++j) {
            const DISPID parameter = put && j == 0 ? static_cast<DISPID>(count - 1) : call.names[j];
            if (parameter < 0 || parameter >= static_cast<DISPID>(count) || source[parameter] >= 0) {
                return pin(DISP_E_PARAMNOTFOUND, j);
            }
            source[parameter] = static_cast<int>(j);
        }
        for (UINT i = 0; i < count; ++i) {
            // A required parameter left out: DISP_E_BADPARAMCOUNT, found in parameter order, as Wine does.
            if (source[i] < 0 && !m->parameters[i].optional) return expected;
            if (source[i] < 0) continue;
            const UINT index = static_cast<UINT>(source[i]);
            VARIANT& given = params.rgvarg[index];
            const MemberParameter& parameter = m->parameters[i];
            if (parameter.optional && V_VT(&given) == VT_ERROR && V_ERROR(&given) == DISP_E_PARAMNOTFOUND) continue;
            if (parameter.output) {
                if (V_VT(&given) != (VT_BYREF | VT_VARIANT)) return pin(DISP_E_TYPEMISMATCH, index);
                continue;
            }
            if (parameter.vt == VT_VARIANT) continue;
            Variant converted;
            if (FAILED(
                    VariantChangeType(converted.Put(), &given, 0,
                                      parameter.vt == VT_USERDEFINED ? static_cast<VARTYPE>(VT_I4) : parameter.vt))) {
                expected.argumentError = index;
                return expected;
            }
        }
        return expected;
    }

    // Makes the call on both objects and compares, or checks ours alone where Wine is wrong.
    void Compare(const Call& call) {
        CallRecord viaTable(call);
        CallRecord viaDescription(call);
        const Expectation expected = Expect(call, viaTable.Params());
        const std::string before = expected.pinned ? State(direct_) : std::string();
        const HRESULT direct = viaTable.Invoke(direct_);
        if (expected.argumentError && call.withArgError) {
            EXPECT_EQ(viaTable.ArgumentError(), *expected.argumentError) << Describe(call);
        }
        if (expected.pinned) {
            EXPECT_EQ(direct, expected.hr) << Describe(call);
            EXPECT_EQ(viaTable.Outcome(false), viaDescription.Outcome(false)) << Describe(call);
            EXPECT_EQ(State(direct_), before) << Describe(call);
            return;
        }
        const HRESULT described = viaDescription.InvokeDescribed(info_.Get(), described_);
        EXPECT_EQ(direct, described) << Describe(call);
        if (described == DISP_E_EXCEPTION && call.withException) viaDescription.ClearUnwrittenException();
        EXPECT_EQ(viaTable.Outcome(!expected.argumentError), viaDescription.Outcome(!expected.argumentError))
            << Describe(call);
        EXPECT_EQ(State(direct_), State(described_)) << Describe(call);
    }

    void ResetTo(int state) {
        lastState_ = state;
        Reset(state);
    }

    TestHost host_;
    ComRef<ITypeInfo> info_;
    IQuorvel2* direct_ = nullptr;
    IQuorvel2* described_ = nullptr;
    std::vector<DescribedMember> members_;
    std::vector<DISPID> stateIds_;
    std::unique_ptr<const CDirectDispatch> table_;
    int lastState_ = 0;
};

WORD FlagsOf(INVOKEKIND kind) { return static_cast<WORD>(kind); }

std::vector<ArgumentShape> TypicalArguments(const DescribedMember& m, size_t count) {
    std::vector<ArgumentShape> arguments;
    for (size_t i = 0; i < count && i < m.parameters.size(); ++i)
        arguments.push_back(Typical(m.parameters[i], i));
    while (arguments.size() < count)
        arguments.push_back({VT_I2, 1, 0, nullptr, false});
    return arguments;
}

TEST_F(DirectDispatchTest, EveryMemberWithEveryShapeOfArgumentAnswersAsTheDescriptionDoes) {
    for (const DescribedMember& m : members_) {
        if (m.hidden) continue;  // the About box is modal
        const bool put = m.kind == INVOKE_PROPERTYPUT || m.kind == INVOKE_PROPERTYPUTREF;
        const std::vector<DISPID> named = put ? std::vector<DISPID>{DISPID_PROPERTYPUT} : std::vector<DISPID>{};
        for (int state = 0; state < 4; ++state) {
            ResetTo(state);
            // Every invoke kind, including those the member does not have, with its own arguments.
            for (WORD flags : {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                               DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF, 0}) {
                const bool namePut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
                Compare({m.id, static_cast<WORD>(flags), TypicalArguments(m, m.parameters.size()),
                         namePut && put ? named : std::vector<DISPID>{}});
            }
            // Too few and too many, also with a first argument that does not convert.
            for (size_t count = 0; count <= m.parameters.size() + 1; ++count) {
                std::vector<ArgumentShape> arguments = TypicalArguments(m, count);
                const std::vector<DISPID> names = put && count ? named : std::vector<DISPID>{};
                Compare({m.id, FlagsOf(m.kind), arguments, names});
                if (count == 0) continue;
                arguments[0] = {VT_BSTR, 0, 0, L"x", false};
                Compare({m.id, FlagsOf(m.kind), arguments, names});
            }
        }
        ResetTo(0);
        // Each shape in each position, the others of their own types.
        for (size_t position = 0; position < m.parameters.size(); ++position) {
            for (const ArgumentShape& shape : Shapes()) {
                std::vector<ArgumentShape> arguments = TypicalArguments(m, m.parameters.size());
                arguments[position] = shape;
                Compare({m.id, FlagsOf(m.kind), arguments, named});
            }
        }
        // Named arguments: a put's value unnamed or named otherwise, a method's parameter by name.
        std::vector<ArgumentShape> all = TypicalArguments(m, m.parameters.size());
        Compare({m.id, FlagsOf(m.kind), all, {}});
        if (!all.empty()) {
            Compare({m.id, FlagsOf(m.kind), all, {0}});
            Compare({m.id, FlagsOf(m.kind), all, {static_cast<DISPID>(all.size() - 1)}});
        }
        // Null pointers.
        for (int which = 0; which < 4; ++which) {
            Call call{m.id, FlagsOf(m.kind), all, named};
            call.withParams = which != 0;
            call.withResult = which != 1;
            call.withException = which != 2;
            call.withArgError = which != 3;
            call.objectInResult = true;
            Compare(call);
        }
    }
}

// Every member of the description is one the table calls: none is left out for a type it cannot make or
// a description that does not match the C++ declaration.
TEST_F(DirectDispatchTest, EveryMemberIsCalled) {
    for (const DescribedMember& m : members_)
        EXPECT_TRUE(table_->Calls(m.id, FlagsOf(m.kind))) << std::string(m.name.begin(), m.name.end());
}

TEST_F(DirectDispatchTest, SeededMixOfCallsAnswersAsTheDescriptionDoes) {
    std::mt19937 random(21);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<DISPID> ids;
    for (const DescribedMember& m : members_) {
        if (!m.hidden) ids.push_back(m.id);
    }
    ids.insert(ids.end(), {-1, 49, 99, 1000, DISPID_PROPERTYPUT});
    const WORD flagChoices[] = {DISPATCH_METHOD,
                                DISPATCH_PROPERTYGET,
                                DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                DISPATCH_PROPERTYPUT,
                                DISPATCH_PROPERTYPUTREF,
                                0,
                                0x10};
    for (int n = 0; n < 4000; ++n) {
        if (n % 200 == 0) ResetTo(static_cast<int>(pick(4)));
        Call call{ids[pick(ids.size())], flagChoices[pick(std::size(flagChoices))], {}, {}};
        const size_t count = pick(7);
        for (size_t i = 0; i < count; ++i)
            call.arguments.push_back(Shapes()[pick(Shapes().size())]);
        const size_t naming = pick(10);
        if (naming < 4 && count > 0) call.names.push_back(DISPID_PROPERTYPUT);
        if (naming == 4 && count > 0) call.names.push_back(static_cast<DISPID>(pick(6)));
        if (naming == 5) call.names.push_back(0);  // more names than arguments when there are none
        call.withResult = pick(10) != 0;
        call.withException = pick(10) != 0;
        call.withArgError = pick(10) != 0;
        call.objectInResult = pick(2) != 0;
        Compare(call);
    }
}

// ------------------------------------------------------------------------------------ the contract

// The caller's arguments of one member, in parameter order, as a client writes them out in full: dates as
// strings, 1 for a number, a word for a string, a variable holding a string for an [out] VARIANT. Kept, with
// the strings they were made with, to show afterwards that the call freed and changed none of them. Without
// strings, dates are VT_DATE and numbers VT_I4, which need no conversion.
class FullArguments {
public:
    explicit FullArguments(const DescribedMember& m, bool strings = true) : count_(m.parameters.size()) {
        static const wchar_t* const dates[] = {L"2003-01-01", L"2003-03-31", L"2003-06-30", L"2003-12-31"};
        for (size_t i = 0; i < count_; ++i) {
            const MemberParameter& parameter = m.parameters[i];
            VARIANT& v = *given_[i].Get();
            if (parameter.output) {
                V_VT(&v) = VT_BYREF | VT_VARIANT;
                V_VARIANTREF(&v) = variables_[i].Get();
                continue;
            }
            if (!strings && parameter.vt != VT_BSTR) {
                v = parameter.vt == VT_VARIANT ? DateArg(37622 + 90.0 * static_cast<double>(i)) : I4Arg(1);
                continue;
            }
            switch (parameter.vt) {
                case VT_VARIANT: texts_[i] = dates[i % std::size(dates)]; break;
                case VT_BSTR: texts_[i] = L"ggge年m月d日"; break;
                default: texts_[i] = L"1"; break;
            }
            V_VT(&v) = VT_BSTR;
            V_BSTR(&v) = SysAllocString(texts_[i].c_str());
            strings_[i] = V_BSTR(&v);
        }
    }

    // Calls with every argument by position, those of the omitted parameters (a mask) marked as left out.
    HRESULT InvokeByPosition(IDispatch* object, const DescribedMember& m, uint32_t omitted = 0) {
        VARIANT rgvarg[CDirectDispatch::MaxParameters];
        for (size_t i = 0; i < count_; ++i)
            rgvarg[count_ - 1 - i] = omitted & (1u << i) ? Omitted() : *given_[i].Get();
        return InvokeWith(object, m, rgvarg, static_cast<UINT>(count_), {});
    }
    // Calls with the arguments of these parameters named, in this order, and no others.
    HRESULT InvokeNamed(IDispatch* object, const DescribedMember& m, const std::vector<DISPID>& named) {
        VARIANT rgvarg[CDirectDispatch::MaxParameters];
        for (size_t j = 0; j < named.size(); ++j)
            rgvarg[j] = *given_[named[j]].Get();
        return InvokeWith(object, m, rgvarg, static_cast<UINT>(named.size()), named);
    }

    // The result, the error's code and what each [out] variable received.
    std::string Outcome() const {
        std::string out = "result " + Text(*result_.Get()) + " scode " + std::to_string(exception_->scode);
        for (size_t i = 0; i < count_; ++i) {
            if (V_VT(given_[i].Get()) == (VT_BYREF | VT_VARIANT)) out += "\nvariable " + Text(*variables_[i].Get());
        }
        return out;
    }

    // Whether every caller's string is still the one it gave, with its text.
    bool StringsIntact() const {
        for (size_t i = 0; i < count_; ++i) {
            if (!strings_[i]) continue;
            const VARIANT& v = *given_[i].Get();
            if (V_VT(&v) != VT_BSTR || V_BSTR(&v) != strings_[i] || texts_[i] != V_BSTR(&v)) return false;
        }
        return true;
    }

private:
    HRESULT InvokeWith(IDispatch* object, const DescribedMember& m, VARIANT* rgvarg, UINT count,
                       const std::vector<DISPID>& named) {
        for (size_t i = 0; i < count_; ++i) {
            if (!m.parameters[i].output) continue;
            // The variable holds a string the call must release.
            Variant& variable = variables_[i];
            V_VT(variable.Put()) = VT_BSTR;
            V_BSTR(variable.Get()) = SysAllocString(L"held before");
        }
        DISPPARAMS params{rgvarg, named.empty() ? nullptr : const_cast<DISPID*>(named.data()), count,
                          static_cast<UINT>(named.size())};
        VariantInit(result_.Put());
        return object->Invoke(m.id, IID_NULL, 0, static_cast<WORD>(m.kind), &params, result_.Get(), exception_.Put(),
                              nullptr);
    }

    size_t count_;
    Variant given_[CDirectDispatch::MaxParameters];
    Variant variables_[CDirectDispatch::MaxParameters];
    std::wstring texts_[CDirectDispatch::MaxParameters];
    BSTR strings_[CDirectDispatch::MaxParameters] = {};
    Variant result_;
    ExcepInfo exception_;
};

// Named arguments in every order answer as the same arguments by position, for every member that takes any
// and with every choice of optional parameters left out (marked so by position): the caller's strings are
// neither freed nor changed, and an [out] value reaches the variable passed for that parameter, whichever
// position it has in rgvarg. Wine's dispatcher wrote it by position over another argument, freeing
// EnumWeekdays' StartDate string when StartDate, EndDate and Array were named in that order.
TEST_F(DirectDispatchTest, NamedArgumentsInEveryOrderAnswerAsByPosition) {
    ResetTo(0);
    for (const DescribedMember& m : members_) {
        if (m.hidden || m.parameters.empty() || !(m.kind & (INVOKE_FUNC | INVOKE_PROPERTYGET))) continue;
        const std::string name(m.name.begin(), m.name.end());
        uint32_t optional = 0;
        for (size_t i = 0; i < m.parameters.size(); ++i) {
            if (m.parameters[i].optional) optional |= 1u << i;
        }
        // Every subset of the optional parameters, as the bits of a mask within `optional`.
        for (uint32_t omitted = 0;; omitted = (omitted - optional) & optional) {
            FullArguments positional(m);
            const HRESULT expected = positional.InvokeByPosition(direct_, m, omitted);
            ASSERT_TRUE(positional.StringsIntact()) << name;
            std::vector<DISPID> order;
            for (size_t i = 0; i < m.parameters.size(); ++i) {
                if (!(omitted & (1u << i))) order.push_back(static_cast<DISPID>(i));
            }
            do {
                FullArguments named(m);
                EXPECT_EQ(named.InvokeNamed(direct_, m, order), expected) << name << " without " << omitted;
                EXPECT_TRUE(named.StringsIntact()) << name << " without " << omitted;
                EXPECT_EQ(named.Outcome(), positional.Outcome()) << name << " without " << omitted;
            } while (std::next_permutation(order.begin(), order.end()));
            if (omitted == optional) break;
        }
    }
    EXPECT_EQ(State(direct_), State(described_));
}

// Requests the contract refuses, each refused with nothing changed: the arguments, the result VARIANT, the
// exception record and the object stay as they were. Wine's dispatcher crashed on the first and took
// several of the others.
TEST_F(DirectDispatchTest, MalformedRequestsAreRefusedWithNothingChanged) {
    const ArgumentShape date{VT_BSTR, 0, 0, L"2003-01-01", false};
    const ArgumentShape one{VT_I4, 1, 0, nullptr, false};
    const ArgumentShape array{VT_ARRAY | VT_DATE, 2, 0, nullptr, false};
    const ArgumentShape byValue{VT_EMPTY, 0, 0, nullptr, false};
    const ArgumentShape word{VT_BSTR, 0, 0, L"x", false};
    const ArgumentShape tooLarge{VT_I4, 70000, 0, nullptr, false};
    const ArgumentShape nowhere{VT_BYREF | VT_I4, 0, 0, nullptr, false};
    constexpr UINT Untouched = 12345;
    const auto with = [](Call call, void (*change)(Call&)) {
        change(call);
        return call;
    };
    const struct {
        const char* what;
        Call call;
        HRESULT hr;
        UINT argumentError;
    } cases[] = {
        {"a named argument without rgdispidNamedArgs",
         with({123, DISPATCH_METHOD, {date}, {0}}, [](Call& c) { c.nullNames = true; }), E_INVALIDARG, Untouched},
        {"an argument without rgvarg",
         with({123, DISPATCH_METHOD, {date}, {}}, [](Call& c) { c.nullArguments = true; }), E_INVALIDARG, Untouched},
        {"a property read with an argument without rgvarg",
         with({33, DISPATCH_PROPERTYGET, {one}, {}}, [](Call& c) { c.nullArguments = true; }), E_INVALIDARG, Untouched},
        {"no DISPPARAMS", with({123, DISPATCH_METHOD, {}, {}}, [](Call& c) { c.withParams = false; }), E_INVALIDARG,
         Untouched},
        {"more names than arguments", {123, DISPATCH_METHOD, {}, {0}}, E_INVALIDARG, Untouched},
        {"an unknown named DISPID", {123, DISPATCH_METHOD, {date}, {5}}, DISP_E_PARAMNOTFOUND, 0},
        {"a method's argument named DISPID_PROPERTYPUT",
         {123, DISPATCH_METHOD, {date}, {DISPID_PROPERTYPUT}},
         DISP_E_PARAMNOTFOUND,
         0},
        {"a name that a positional argument fills", {126, DISPATCH_METHOD, {date, one}, {0}}, DISP_E_PARAMNOTFOUND, 0},
        {"a parameter named twice", {126, DISPATCH_METHOD, {date, one}, {1, 1}}, DISP_E_PARAMNOTFOUND, 1},
        {"a put with two arguments",
         {122, DISPATCH_PROPERTYPUT, {array, date}, {DISPID_PROPERTYPUT}},
         DISP_E_BADPARAMCOUNT,
         Untouched},
        {"a put's value not named", {122, DISPATCH_PROPERTYPUT, {array}, {}}, DISP_E_PARAMNOTFOUND, Untouched},
        {"a put's value named as a parameter", {122, DISPATCH_PROPERTYPUT, {array}, {0}}, DISP_E_PARAMNOTFOUND, 0},
        {"a method with an argument too many",
         {41, DISPATCH_METHOD, {date, one, one}, {}},
         DISP_E_BADPARAMCOUNT,
         Untouched},
        {"a required argument left out", {40, DISPATCH_METHOD, {date}, {0}}, DISP_E_BADPARAMCOUNT, Untouched},
        {"an [out] argument by value",
         {37, DISPATCH_METHOD, {date, date, byValue, one, one}, {}},
         DISP_E_TYPEMISMATCH,
         2},
        {"an [out] argument by value, named",
         {37, DISPATCH_METHOD, {date, date, byValue}, {2, 1, 0}},
         DISP_E_TYPEMISMATCH,
         0},
        {"an argument that does not convert", {41, DISPATCH_METHOD, {date, word}, {}}, DISP_E_TYPEMISMATCH, 0},
        {"a named argument that does not convert", {41, DISPATCH_METHOD, {word, date}, {0, 1}}, DISP_E_TYPEMISMATCH, 1},
        {"an argument too large for its parameter", {23, DISPATCH_PROPERTYGET, {tooLarge}, {}}, DISP_E_OVERFLOW, 0},
        {"a reference to nothing", {41, DISPATCH_METHOD, {date, nowhere}, {}}, DISP_E_TYPEMISMATCH, 0},
        {"a date that refers to nothing", {123, DISPATCH_METHOD, {nowhere}, {}}, DISP_E_TYPEMISMATCH, 0},
        {"an unknown DISPID", {999, DISPATCH_METHOD, {}, {}}, DISP_E_MEMBERNOTFOUND, Untouched},
        {"a kind the member lacks",
         {33, DISPATCH_PROPERTYPUT, {one}, {DISPID_PROPERTYPUT}},
         DISP_E_MEMBERNOTFOUND,
         Untouched},
    };
    ResetTo(0);
    for (const auto& c : cases) {
        CallRecord record(c.call);
        const CallRecord untouched(c.call);
        const std::string before = State(direct_);
        EXPECT_EQ(record.Invoke(direct_), c.hr) << c.what;
        EXPECT_EQ(record.ArgumentError(), c.argumentError) << c.what;
        EXPECT_EQ(record.Outcome(false), untouched.Outcome(false)) << c.what;
        EXPECT_EQ(State(direct_), before) << c.what;
    }
}

// The out-of-memory tests need the platform's string cache off, or strings would come from the cache
// instead of the allocator that the spy refuses.
void ExpectNoStringCache() {
    EXPECT_NE(GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0), 0u)
        << "run with OANOCACHE=1, as ctest does: the platform's string cache answers requests itself";
}

// HolidayName with named arguments while each allocation in turn fails (its arguments need none): the call
// succeeds with the name, or reports the lack of memory; never S_OK without a string. Wine's dispatcher
// answered S_OK with a null string when its copy of the result failed.
TEST_F(DirectDispatchTest, HolidayNameWithoutMemoryReportsIt) {
    ExpectNoStringCache();
    AllocationSpy* const allocator = AllocationSpy::Instance();
    ASSERT_TRUE(allocator);
    ResetTo(0);
    const DescribedMember* holidayName = nullptr;
    for (const DescribedMember& m : members_) {
        if (m.name == L"HolidayName") holidayName = &m;
    }
    ASSERT_TRUE(holidayName);
    FullArguments expected(*holidayName, false);
    ASSERT_EQ(expected.InvokeNamed(direct_, *holidayName, {1, 0}), S_OK);
    bool refused = true;
    for (int n = 1; refused && n < 100; ++n) {
        HRESULT hr = E_FAIL;
        std::string outcome;
        allocator->Refuse([n](int request, SIZE_T) { return request == n; });
        {
            FullArguments arguments(*holidayName, false);
            hr = arguments.InvokeNamed(direct_, *holidayName, {1, 0});
            refused = allocator->Refusals() > 0;
            outcome = arguments.Outcome();
        }
        allocator->RefuseNothing();
        if (hr == S_OK) {
            EXPECT_EQ(outcome, expected.Outcome()) << "allocation " << n;
        } else {
            EXPECT_EQ(hr, DISP_E_EXCEPTION) << "allocation " << n;
            EXPECT_NE(outcome.find("scode " + std::to_string(E_OUTOFMEMORY)), std::string::npos)
                << "allocation " << n << ": " << outcome;
        }
    }
    EXPECT_FALSE(refused) << "the call still allocates after 100 requests";
}

// A number for a string parameter, while each allocation in turn fails: the string that the conversion
// makes cannot be allocated, and the call answers E_OUTOFMEMORY (or the member's own lack of memory), never
// a type mismatch nor the member's answer to a bad value; it succeeds as without the spy otherwise.
TEST_F(DirectDispatchTest, ConversionsWithoutMemoryReportIt) {
    ExpectNoStringCache();
    AllocationSpy* const allocator = AllocationSpy::Instance();
    ASSERT_TRUE(allocator);
    ResetTo(0);
    int members = 0;
    for (const DescribedMember& m : members_) {
        Call call{m.id, FlagsOf(m.kind), TypicalArguments(m, m.parameters.size()), {}};
        bool takesString = false;
        for (size_t i = 0; i < m.parameters.size(); ++i) {
            if (m.parameters[i].vt != VT_BSTR) continue;
            call.arguments[i] = {VT_I4, 2026, 0, nullptr, false};
            takesString = true;
        }
        if (!takesString) continue;
        ++members;
        const std::string name(m.name.begin(), m.name.end());
        CallRecord expected(call);
        const HRESULT answer = expected.Invoke(direct_);
        bool refused = true;
        for (int n = 1; refused && n < 100; ++n) {
            HRESULT hr = E_FAIL;
            std::string outcome;
            SCODE scode = 0;
            allocator->Refuse([n](int request, SIZE_T) { return request == n; });
            {
                CallRecord record(call);
                hr = record.Invoke(direct_);
                refused = allocator->Refusals() > 0;
                outcome = record.Outcome();
                scode = record.Scode();
            }
            allocator->RefuseNothing();
            if (hr == DISP_E_EXCEPTION && scode == E_OUTOFMEMORY) continue;
            if (hr != E_OUTOFMEMORY) {
                EXPECT_EQ(hr, answer) << name << ", allocation " << n;
                EXPECT_EQ(outcome, expected.Outcome()) << name << ", allocation " << n;
            }
        }
        EXPECT_FALSE(refused) << name << " still allocates after 100 requests";
    }
    EXPECT_GT(members, 0);
}

// Calls that fail with strings among their arguments keep the process's private bytes flat: nothing copies
// a caller's string and forgets it (Wine's dispatcher leaked a copy of each string argument of a call that
// failed in it, some 40 bytes a call).
TEST_F(DirectDispatchTest, FailingCallsWithStringsKeepMemoryFlat) {
    ResetTo(0);
    const ArgumentShape date{VT_BSTR, 0, 0, L"2003-01-01", false};
    const ArgumentShape word{VT_BSTR, 0, 0, L"x", false};
    const ArgumentShape variable{VT_EMPTY, 0, 0, nullptr, true};
    const Call calls[] = {
        {124, DISPATCH_METHOD, {date, word}, {}},                         // HolidayName, Language not a number
        {124, DISPATCH_METHOD, {date, word}, {0, 1}},                     // the same named
        {37, DISPATCH_METHOD, {date, date, variable, word}, {}},          // EnumWeekdays, Weekday not a number
        {126, DISPATCH_METHOD, {date, date, date}, {}},                   // AddBusinessDays, too many
        {122, DISPATCH_PROPERTYPUT, {date, date}, {DISPID_PROPERTYPUT}},  // ExtraHolidays, two values
    };
    const auto run = [&](int times) {
        for (int i = 0; i < times; ++i) {
            for (const Call& call : calls) {
                CallRecord record(call);
                if (SUCCEEDED(record.Invoke(direct_))) return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(run(1000));
    const SIZE_T before = PrivateBytes();
    ASSERT_TRUE(run(40000));
    const SIZE_T after = PrivateBytes();
    EXPECT_LT(after, before + 1024 * 1024) << "private bytes from " << before << " to " << after;
}

}  // namespace
