// The value as a whole, its date and time parts, the NULL test, the five settings, and the
// argument coercion that every method shares.
#include "object/argument_conversion.h"
#include "object/quorvel.h"
#include "object/widened_result.h"

#include <algorithm>

using namespace kalvor;

namespace {

// Script engines pass variables by reference (VT_BYREF | VT_VARIANT). A reference to NULL or to an
// omitted argument stands for what it refers to; a reference to anything else converts through it.
const VARIANT& ThroughReference(const VARIANT& v) {
    if (V_VT(&v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&v)) {
        const VARIANT& target = *V_VARIANTREF(&v);
        if (V_VT(&target) == VT_NULL || V_VT(&target) == VT_ERROR) {
            return target;
        }
    }
    return v;
}

// A date given as a date, itself or through a reference, is taken as it is; whatever the platform
// converts into a date must be one of 0100-01-01..9999-12-31, since its decimal, currency and NaN
// conversions check no range.
bool ArrivesAsDate(const VARIANT& v) {
    VARTYPE type = V_VT(&v);
    if (type == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&v)) {
        type = V_VT(V_VARIANTREF(&v));
    }
    return type == VT_DATE || type == (VT_BYREF | VT_DATE);
}

// The date that a VARIANT holds as a date, itself or through a script's variable; null for anything else.
// Such a date needs no conversion: the platform's would copy it unchanged, and that call costs an invoice
// loop more than the member's own work.
const DATE* HeldDate(const VARIANT& v) {
    const VARIANT* held = &v;
    if (V_VT(held) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(held)) held = V_VARIANTREF(held);
    return V_VT(held) == VT_DATE ? &V_DATE(held) : nullptr;
}

HRESULT AcceptDate(const VARIANT& given, double serial, DateValue& date) {
    if (!ArrivesAsDate(given) && !IsValidSerial(serial)) {
        return QRV_E_INVALIDVALUE;
    }
    date = DateValue::FromSerial(serial);
    return S_OK;
}

}  // namespace

HRESULT CQuorvel::CoerceDateArgument(const VARIANT& argument, DateValue& date) const {
    const VARIANT& given = ThroughReference(argument);
    if (V_VT(&given) == VT_NULL) {
        date = DateValue();
        return S_OK;
    }
    if (V_VT(&given) == VT_ERROR) {
        date = value_;
        return S_OK;
    }
    if (const DATE* held = HeldDate(given)) {
        date = DateValue::FromSerial(*held);
        return S_OK;
    }
    VARIANT t;
    VariantInit(&t);
    if (const HRESULT hr = ChangeType(t, given, VT_DATE); hr != S_OK) {
        return ConversionFailure(hr);
    }
    return AcceptDate(given, V_DATE(&t), date);
}

CQuorvel::Opening CQuorvel::OpenDateArguments(std::initializer_list<DateArgument> arguments, bool numbersValid,
                                              DateRange range) const {
    for (const DateArgument& each : arguments) {
        if (each.ifOmitted == IfOmitted::Refuse && V_VT(&ThroughReference(each.argument)) == VT_ERROR) {
            return Opening::Refused(QRV_E_INVALIDVALUE);
        }
        if (const HRESULT hr = CoerceDateArgument(each.argument, each.date); hr != S_OK) {
            return Opening::Refused(hr);
        }
        if (range == DateRange::ValidDaysOnly && !each.date.IsNull() && !IsValidSerial(each.date.Serial())) {
            if (V_VT(&ThroughReference(each.argument)) != VT_ERROR) {
                return Opening::Refused(QRV_E_INVALIDVALUE);
            }
            each.date = DateValue();
        }
    }
    if (!numbersValid) {
        return Opening::Refused(QRV_E_INVALIDVALUE);
    }
    for (const DateArgument& each : arguments) {
        if (each.date.IsNull()) {
            return Opening::NullDate();
        }
    }
    return Opening::Proceed();
}

void CQuorvel::RefreshFacts() {
    ValueFacts facts{-1, -1, -1, -1, -1, VARIANT_FALSE, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, {}, {}, {}, {}};
    if (!IsNull()) {
        const DayNumber day = value_.Day();
        const CivilDate civil = CivilFromDay(day);
        const ClockTime clock = ClockFromSeconds(value_.Seconds());
        facts.day = civil.day;
        facts.century = static_cast<int16_t>(civil.year / 100 + (civil.year % 100 != 0 ? 1 : 0));
        facts.weekday = static_cast<int16_t>(WeekdayOfDay(day));
        facts.posInMonth = static_cast<int16_t>(std::min((civil.day - 1) / 10 + 1, 3));
        facts.julianDate = day;
        facts.isLeapYear = IsLeapYearOfDay(day) ? VARIANT_TRUE : VARIANT_FALSE;
        facts.hour24 = clock.hour;
        facts.minute = clock.minute;
        facts.second = clock.second;
        facts.year = PeriodOfDay(day, PeriodKind::Year, 1);
        facts.month = PeriodOfDay(day, PeriodKind::Month, 1);
        facts.half = PeriodOfDay(day, PeriodKind::Half, 1);
        facts.quarter = PeriodOfDay(day, PeriodKind::Quarter, 1);
        facts.fiscalYear = PeriodOfDay(day, PeriodKind::Year, firstMonth_);
        facts.fiscalMonth = PeriodOfDay(day, PeriodKind::Month, firstMonth_);
        facts.fiscalHalf = PeriodOfDay(day, PeriodKind::Half, firstMonth_);
        facts.fiscalQuarter = PeriodOfDay(day, PeriodKind::Quarter, firstMonth_);
    }
    // The names never place a value outside 0100..9999.
    const bool anyDay = eraSystem_ == qrvClassicEras;
    facts.era = EraOfValue(1, anyDay);
    facts.fiscalEra = EraOfValue(firstMonth_, anyDay);
    facts.eraNamed = EraOfValue(1, false);
    facts.fiscalEraNamed = EraOfValue(firstMonth_, false);
    facts_ = facts;
    factsStale_ = false;
}

void CQuorvel::DateVariantFromDay(VARIANT& v, DayNumber day) {
    V_VT(&v) = VT_DATE;
    V_DATE(&v) = SerialFromDay(day);
}

HRESULT CQuorvel::get_Value(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = value_.Variant();
    return S_OK;
}

HRESULT CQuorvel::put_Value(VARIANT newVal) {
    const VARIANT& given = ThroughReference(newVal);
    if (V_VT(&given) == VT_NULL) {
        SetValue(DateValue());
        return S_OK;
    }
    VARIANT t;
    VariantInit(&t);
    if (const DATE* held = HeldDate(given)) {
        V_VT(&t) = VT_DATE;
        V_DATE(&t) = *held;
    } else if (const HRESULT asDate = ChangeType(t, given, VT_DATE); asDate != S_OK) {
        if (asDate == E_OUTOFMEMORY) {
            return E_OUTOFMEMORY;
        }
        // A text holding a plain number converts to an integer but not to a date: take it as days.
        if (const HRESULT asDays = ChangeType(t, given, VT_I4); asDays != S_OK) {
            return ConversionFailure(asDays);
        }
        VariantChangeType(&t, &t, 0, VT_DATE);
    }
    if (V_VT(&t) != VT_DATE) {
        return QRV_E_INVALIDVALUE;
    }
    DateValue accepted;
    if (const HRESULT hr = AcceptDate(given, V_DATE(&t), accepted); hr != S_OK) {
        return hr;
    }
    SetValue(accepted);
    return S_OK;
}

HRESULT CQuorvel::get_DateSerial(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = value_.Variant();
    if (!value_.IsNull()) {
        DateVariantFromDay(*pVal, value_.Day());
    }
    return S_OK;
}

// A NULL argument goes through the interface, so that whatever implements Value decides what NULL means.
HRESULT CQuorvel::PutNullThroughValue() {
    VARIANT null = DateValue().Variant();
    return static_cast<IQuorvel*>(this)->put_Value(null);
}

HRESULT CQuorvel::put_DateSerial(VARIANT newVal) {
    DateValue date;
    if (const HRESULT hr = CoerceDateArgument(newVal, date); hr != S_OK) {
        return hr;
    }
    if (date.IsNull()) {
        return PutNullThroughValue();
    }
    const ClockSeconds seconds = value_.Seconds();
    SetValue(DateValue::FromDayAndSeconds(date.Day(), seconds == NullSeconds ? 0 : seconds));
    return S_OK;
}

HRESULT CQuorvel::get_TimeSerial(VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = value_.Variant();
    if (!value_.IsNull()) {
        V_DATE(pVal) = SerialFromSeconds(value_.Seconds());
    }
    return S_OK;
}

HRESULT CQuorvel::put_TimeSerial(VARIANT newVal) {
    DateValue time;
    if (const HRESULT hr = CoerceDateArgument(newVal, time); hr != S_OK) {
        return hr;
    }
    if (time.IsNull()) {
        return PutNullThroughValue();
    }
    const DayNumber day = value_.Day();
    SetValue(DateValue::FromDayAndSeconds(day == NullDay ? DayFromSerial(0.0) : day, time.Seconds()));
    return S_OK;
}

HRESULT CQuorvel::get_ValueIsNull(VARIANT_BOOL* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = value_.IsNull() ? VARIANT_TRUE : VARIANT_FALSE;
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

HRESULT CQuorvel::get_FirstMonth(qrvMonthConst* pVal) { return StoreWidened(firstMonth_, pVal); }
HRESULT CQuorvel::put_FirstMonth(qrvMonthConst newVal) {
    factsStale_ = true;
    return PutSetting(firstMonth_, newVal, 1, 12);
}
HRESULT CQuorvel::get_StartOfWeek(qrvWeekdayConst* pVal) { return StoreWidened(startOfWeek_, pVal); }
HRESULT CQuorvel::put_StartOfWeek(qrvWeekdayConst newVal) { return PutSetting(startOfWeek_, newVal, 1, 7); }
HRESULT CQuorvel::get_WeekPattern(qrvWeekPatternConst* pVal) { return StoreWidened(weekPattern_, pVal); }
HRESULT CQuorvel::put_WeekPattern(qrvWeekPatternConst newVal) { return PutSetting(weekPattern_, newVal, 0, 1); }
HRESULT CQuorvel::get_Hour12Mode(qrvHour12ModeConst* pVal) { return StoreWidened(hour12Mode_, pVal); }
HRESULT CQuorvel::put_Hour12Mode(qrvHour12ModeConst newVal) { return PutSetting(hour12Mode_, newVal, 0, 1); }
HRESULT CQuorvel::get_MidnightMode(qrvMidnightModeConst* pVal) { return StoreWidened(midnightMode_, pVal); }
HRESULT CQuorvel::put_MidnightMode(qrvMidnightModeConst newVal) { return PutSetting(midnightMode_, newVal, 0, 1); }
