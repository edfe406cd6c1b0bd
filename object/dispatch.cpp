// IDispatch: the type information, names and late-bound calls, all driven by the registered description.
#include "object/quorvel.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// EnumWeekdays' Array, its third parameter, an [out] VARIANT.
constexpr DISPID ArrayParameter = 2;

// The caller's own variable when EnumWeekdays' Array arrives by reference (VT_BYREF | VT_VARIANT), as script
// engines pass a variable, named or positional; null otherwise.
VARIANT* ArrayVariable(DISPID dispIdMember, const DISPPARAMS* params) {
    if (dispIdMember != DISPID_QRV_ENUMWEEKDAYS || !params || !params->rgvarg) return nullptr;
    const UINT named = params->rgdispidNamedArgs ? std::min(params->cNamedArgs, params->cArgs) : 0;
    VARIANT* argument = nullptr;
    for (UINT i = 0; i < named && !argument; ++i) {
        if (params->rgdispidNamedArgs[i] == ArrayParameter) argument = &params->rgvarg[i];
    }
    // Positional arguments come last, in reverse order.
    if (!argument && params->cArgs - named > static_cast<UINT>(ArrayParameter)) {
        argument = &params->rgvarg[params->cArgs - 1 - ArrayParameter];
    }
    if (!argument || V_VT(argument) != (VT_BYREF | VT_VARIANT)) return nullptr;
    return V_VARIANTREF(argument);
}

}  // namespace

HRESULT CQuorvel::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo) {
        return E_POINTER;
    }
    *pctinfo = 1;
    return S_OK;
}

HRESULT CQuorvel::GetTypeInfo(UINT, LCID lcid, ITypeInfo** ppTInfo) {
    if (!ppTInfo) {
        return E_POINTER;
    }
    *ppTInfo = nullptr;
    return host_.FetchTypeInfo(lcid, ppTInfo);
}

HRESULT CQuorvel::DispatchTypeInfo(LCID lcid, ITypeInfo*& info) {
    // Fetched once per object: the host keeps the description while any object lives, so holding a
    // reference here changes nothing but the cost of every later late-bound call.
    if (!typeInfo_) {
        const HRESULT hr = host_.FetchTypeInfo(lcid, typeInfo_.Put());
        if (!typeInfo_) {
            return FAILED(hr) ? hr : E_FAIL;
        }
        memberNames_ = host_.MemberNames();
        directDispatch_ = host_.DirectDispatch();
    }
    info = typeInfo_.Get();
    return S_OK;
}

HRESULT CQuorvel::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) {
    ITypeInfo* info = nullptr;
    const HRESULT hr = DispatchTypeInfo(lcid, info);
    if (FAILED(hr)) {
        return hr;
    }
    // One name of a member is what script engines ask before every access; the table answers it as the
    // description would. Named arguments and names the table does not hold go to the description.
    if (cNames == 1 && rgszNames && rgDispId && memberNames_ && memberNames_->Find(rgszNames[0], rgDispId)) {
        return S_OK;
    }
    return info->GetIDsOfNames(rgszNames, cNames, rgDispId);
}

HRESULT CQuorvel::Invoke(DISPID dispIdMember, REFIID, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    SetErrorInfo(0, nullptr);
    ITypeInfo* info = nullptr;
    const HRESULT hr = DispatchTypeInfo(lcid, info);
    if (FAILED(hr)) {
        return hr;
    }
    // The member writes its array over the caller's variable without reading it (an [out] never is read),
    // so what the variable held is released here, once the member has replaced it. A call that fails before
    // the member runs leaves the variable as it was.
    VARIANT* variable = ArrayVariable(dispIdMember, pDispParams);
    VARIANT held;
    if (variable) std::memcpy(&held, variable, sizeof held);
    IQuorvel3* self = this;
    std::optional<HRESULT> result;
    if (directDispatch_) {
        result = directDispatch_->Invoke(self, dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo);
    }
    if (!result) result = info->Invoke(self, dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    if (variable && std::memcmp(&held, variable, sizeof held) != 0) VariantClear(&held);
    return *result;
}
