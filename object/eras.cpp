// The era members: the era table in force, and the era, era year and era name of the value and of its
// fiscal year under that table.
#include "com/no_exceptions.h"
#include "object/quorvel.h"

#include <memory>

using namespace kalvor;

namespace {

bool IsEraNameForm(qrvEraNameConst form) { return form >= qrvEraKanji && form <= qrvEraEnglishShort; }

}  // namespace

EraTable CQuorvel::ErasInForce() const {
    switch (eraSystem_) {
        case qrvCurrentEras: return CurrentEras();
        case qrvSystemEras: return systemEras_ ? systemEras_->Table() : CurrentEras();
        default: return ClassicEras();
    }
}

EraPosition CQuorvel::EraOfValue(int16_t fm, bool anyDay) const {
    // Only the classic table places a value outside 0100..9999, as 6.0 did.
    if (IsNull() || (!anyDay && !IsValidSerial(value_.Serial()))) {
        return {-1, -1};
    }
    return EraOfDay(ErasInForce(), value_.Day(), fm);
}

HRESULT CQuorvel::StoreEra(EraPosition era, qrvEraConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvEraConst>(era.index);
    return S_OK;
}

HRESULT CQuorvel::StoreEraYear(EraPosition era, short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    // At most 9900: a first day in 0100 and a value in 9999.
    *pVal = static_cast<short>(era.year);
    return S_OK;
}

HRESULT CQuorvel::StoreEraName(EraPosition era, qrvEraNameConst form, BSTR* pVal) const {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullptr;
    if (!IsEraNameForm(form)) {
        return QRV_E_INVALIDVALUE;
    }
    const EraTable table = ErasInForce();
    const std::u16string_view name = era.index < 0 ? std::u16string_view() : table.eras[era.index].names[form];
    *pVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(name.data()), static_cast<UINT>(name.size()));
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CQuorvel::get_Era(qrvEraConst* pVal) { return StoreEra(Facts().era, pVal); }
HRESULT CQuorvel::get_EraYear(short* pVal) { return StoreEraYear(Facts().era, pVal); }
HRESULT CQuorvel::get_FiscalEra(qrvEraConst* pVal) { return StoreEra(Facts().fiscalEra, pVal); }
HRESULT CQuorvel::get_FiscalEraYear(short* pVal) { return StoreEraYear(Facts().fiscalEra, pVal); }
HRESULT CQuorvel::get_EraName(qrvEraNameConst Form, BSTR* pVal) { return StoreEraName(Facts().eraNamed, Form, pVal); }
HRESULT CQuorvel::get_FiscalEraName(qrvEraNameConst Form, BSTR* pVal) {
    return StoreEraName(Facts().fiscalEraNamed, Form, pVal);
}

HRESULT CQuorvel::get_EraSystem(qrvEraSystemConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvEraSystemConst>(eraSystem_);
    return S_OK;
}

HRESULT CQuorvel::put_EraSystem(qrvEraSystemConst newVal) {
    if (newVal < qrvClassicEras || newVal > qrvSystemEras) {
        return QRV_E_INVALIDVALUE;
    }
    // The platform's list is read on every put of qrvSystemEras and on no other occasion; without a
    // usable list the built-in current eras serve.
    const HRESULT hr = WithoutExceptions([&] {
        std::unique_ptr<EraList> list;
        if (newVal == qrvSystemEras) {
            list = std::make_unique<EraList>();
            if (!ReadPlatformEras(*list) || !list->Usable()) {
                list.reset();
            }
        }
        systemEras_ = std::move(list);
        return S_OK;
    });
    factsStale_ = true;
    if (FAILED(hr)) {
        return hr;
    }
    eraSystem_ = static_cast<int16_t>(newVal);
    return S_OK;
}
