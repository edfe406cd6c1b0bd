// IDispatch: the type information, names and late-bound calls, all driven by the registered description.
#include "object/quorvel.h"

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
    // Without the memory to build the calls, none can be made.
    if (!directDispatch_) {
        return E_OUTOFMEMORY;
    }
    IQuorvel3* self = this;
    return directDispatch_->Invoke(self, dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}
