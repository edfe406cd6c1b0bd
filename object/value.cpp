// The value as a whole, its date and time parts, the NULL test, the five settings, and the
// argument coercion that every method shares.
#include "object/quorvel.h"
#include "object/widened_result.h"

using namespace kalvor;

namespace {

// Script engines pass variables by reference (VT_BYREF | VT_VARIANT). A reference to NULL or to an
// omitted argument stands for what it refers to; a reference to anything else converts through it.
void ReadThroughReference(VARIANT& v) {
    if (V_VT(&v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&v)) {
        const VARIANT& target = *V_VARIANTREF(&v);
        if (V_VT(&target) == VT_NULL || V_VT(&target) == VT_ERROR) {
            v = target;  // neither owns memory
        }
    }
}

}  // namespace

HRESULT CQuorvel::CoerceDateArgument(VARIANT& v, DayNumber* dayOut, ClockSeconds* secondsOut) const {
    ReadThroughReference(v);
    if (V_VT(&v) == VT_NULL) {
        return S_OK;
    }
    if (V_VT(&v) == VT_ERROR) {
        v = ValueVariant;
        return S_OK;
    }
    VARIANT t;
    VariantInit(&t);
    if (VariantChangeType(&t, &v, 0, VT_DATE) != S_OK) {
        return QRV_E_INVALIDVALUE;
    }
    v = t;
    if (dayOut) {
        *dayOut = DayFromSerial(V_DATE(&v));
    }
    if (secondsOut) {
        *secondsOut = SecondsFromSerial(V_DATE(&v));
    }
    return S_OK;
}

HRESULT CQuorvel::CoerceDateArguments(std::initializer_list<VARIANT*> dates) const {
    for (VARIANT* date : dates) {
        const HRESULT hr = CoerceDateArgument(*date, nullptr, nullptr);
        if (hr != S_OK) {
            return hr;
        }
    }
    return S_OK;
}

void CQuorvel::DateVariantFromDay(VARIANT& v, DayNumber day) {
    V_VT(&v) = VT_DATE;
    V_DATE(&v) = SerialFromDay(day);
}

HRESULT CQuorvel::get_Value(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = ValueVariant;
    return S_OK;
}

HRESULT CQuorvel::put_Value(VARIANT newVal) {
    ReadThroughReference(newVal);
    VARIANT t;
    VariantInit(&t);
    if (V_VT(&newVal) == VT_NULL) {
        t = newVal;
    } else if (VariantChangeType(&t, &newVal, 0, VT_DATE) != S_OK) {
        // A text holding a plain number converts to an integer but not to a date: take it as days.
        if (VariantChangeType(&t, &newVal, 0, VT_I4) != S_OK) {
            return QRV_E_INVALIDVALUE;
        }
        VariantChangeType(&t, &t, 0, VT_DATE);
    }
    if (V_VT(&t) == VT_NULL) {
        ValueVariant = t;
        ValueDay = NullDay;
        ValueSeconds = NullSeconds;
        return S_OK;
    }
    if (V_VT(&t) != VT_DATE) {
        return QRV_E_INVALIDVALUE;
    }
    ValueVariant = t;
    ValueDay = DayFromSerial(V_DATE(&t));
    ValueSeconds = SecondsFromSerial(V_DATE(&t));
    return S_OK;
}

HRESULT CQuorvel::get_DateSerial(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    if (IsNull()) {
        *pVal = ValueVariant;
    } else {
        VariantInit(pVal);
        DateVariantFromDay(*pVal, ValueDay);
    }
    return S_OK;
}

HRESULT CQuorvel::put_DateSerial(VARIANT newVal) {
    if (const HRESULT hr = CoerceDateArgument(newVal, &ValueDay, nullptr); hr != S_OK) {
        return hr;
    }
    if (V_VT(&newVal) == VT_NULL) {
        // Through the interface, so that whatever implements Value decides what NULL means.
        return static_cast<IQuorvel*>(this)->put_Value(newVal);
    }
    if (ValueSeconds == NullSeconds) {
        ValueSeconds = 0;
    }
    V_VT(&ValueVariant) = VT_DATE;
    V_DATE(&ValueVariant) = SerialFromDayAndSeconds(ValueDay, ValueSeconds);
    return S_OK;
}

HRESULT CQuorvel::get_TimeSerial(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    if (IsNull()) {
        *pVal = ValueVariant;
    } else {
        VariantInit(pVal);
        V_VT(pVal) = VT_DATE;
        V_DATE(pVal) = SerialFromSeconds(ValueSeconds);
    }
    return S_OK;
}

HRESULT CQuorvel::put_TimeSerial(VARIANT newVal) {
    if (const HRESULT hr = CoerceDateArgument(newVal, nullptr, &ValueSeconds); hr != S_OK) {
        return hr;
    }
    if (V_VT(&newVal) == VT_NULL) {
        return static_cast<IQuorvel*>(this)->put_Value(newVal);
    }
    if (ValueDay == NullDay) {
        ValueDay = DayFromSerial(0.0);
    }
    V_VT(&ValueVariant) = VT_DATE;
    V_DATE(&ValueVariant) = SerialFromDayAndSeconds(ValueDay, ValueSeconds);
    return S_OK;
}

HRESULT CQuorvel::get_ValueIsNull(VARIANT_BOOL* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = IsNull() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

namespace {

// Settings are 16-bit fields behind 32-bit enumerations: put accepts only its range and keeps the
// low 16 bits.
template <typename Enum>
HRESULT PutSetting(int16_t& field, Enum newVal, int32_t low, int32_t high) {
    const int32_t value = static_cast<int32_t>(newVal);
    if (value < low || value > high) {
        return QRV_E_INVALIDVALUE;
    }
    field = static_cast<int16_t>(value);
    return S_OK;
}

}  // namespace

HRESULT CQuorvel::get_FirstMonth(qrvMonthConst* pVal) { return StoreWidened(FirstMonth, pVal); }
HRESULT CQuorvel::put_FirstMonth(qrvMonthConst newVal) { return PutSetting(FirstMonth, newVal, 1, 12); }
HRESULT CQuorvel::get_StartOfWeek(qrvWeekdayConst* pVal) { return StoreWidened(StartOfWeek, pVal); }
HRESULT CQuorvel::put_StartOfWeek(qrvWeekdayConst newVal) { return PutSetting(StartOfWeek, newVal, 1, 7); }
HRESULT CQuorvel::get_WeekPattern(qrvWeekPatternConst* pVal) { return StoreWidened(WeekPattern, pVal); }
HRESULT CQuorvel::put_WeekPattern(qrvWeekPatternConst newVal) { return PutSetting(WeekPattern, newVal, 0, 1); }
HRESULT CQuorvel::get_Hour12Mode(qrvHour12ModeConst* pVal) { return StoreWidened(Hour12Mode, pVal); }
HRESULT CQuorvel::put_Hour12Mode(qrvHour12ModeConst newVal) { return PutSetting(Hour12Mode, newVal, 0, 1); }
HRESULT CQuorvel::get_MidnightMode(qrvMidnightModeConst* pVal) { return StoreWidened(MidnightMode, pVal); }
HRESULT CQuorvel::put_MidnightMode(qrvMidnightModeConst newVal) { return PutSetting(MidnightMode, newVal, 0, 1); }
