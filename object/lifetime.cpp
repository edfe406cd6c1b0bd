// Creation, reference counting, interface lookup and ISupportErrorInfo.
#include "object/quorvel.h"

using namespace kalvor;

CQuorvel::CQuorvel(QuorvelHost& host, IUnknown* outer, Clock clock) : host_(host), outer_(outer) {
    const LocalMoment now = clock();
    SetValue(DateValue::FromDayAndSeconds(now.day, now.seconds));
    firstMonth_ = 4;
    startOfWeek_ = static_cast<int16_t>(LocaleFirstWeekday());
    weekPattern_ = 0;
    hour12Mode_ = 1;
    midnightMode_ = 0;
    host_.ObjectCreated();
}

CQuorvel::~CQuorvel() { host_.ObjectDestroyed(); }

HRESULT CQuorvel::InternalQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) {
        return E_POINTER;
    }
    *ppv = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualIID(riid, IID_IQuorvel3) || IsEqualIID(riid, IID_IQuorvel2) || IsEqualIID(riid, IID_IQuorvel) ||
        IsEqualIID(riid, IID_IDispatch)) {
        found = static_cast<IQuorvel3*>(this);
    } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
        found = static_cast<ISupportErrorInfo*>(this);
    } else {
        return E_NOINTERFACE;
    }
    found->AddRef();
    *ppv = found;
    return S_OK;
}

HRESULT CQuorvel::QueryInterface(REFIID riid, void** ppv) {
    if (outer_) {
        return outer_->QueryInterface(riid, ppv);
    }
    if (!ppv) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IQuorvel3*>(this);
        AddRef();
        return S_OK;
    }
    return InternalQueryInterface(riid, ppv);
}

// A plain count, not an interlocked one: the class is registered apartment-threaded, so each object is
// called only on the one thread of the apartment that created it. Only the class object is shared.
ULONG CQuorvel::AddRef() {
    if (outer_) {
        return outer_->AddRef();
    }
    return ++refs_;
}

ULONG CQuorvel::Release() {
    if (outer_) {
        return outer_->Release();
    }
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT CQuorvel::InterfaceSupportsErrorInfo(REFIID riid) {
    return IsEqualIID(riid, IID_IQuorvel3) || IsEqualIID(riid, IID_IQuorvel2) || IsEqualIID(riid, IID_IQuorvel)
               ? S_OK
               : S_FALSE;
}
