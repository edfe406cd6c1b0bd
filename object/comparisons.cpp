// Comparing, matching and range-testing dates given as arguments (an omitted one is the value).
#include "object/quorvel.h"

using namespace kalvor;

HRESULT CQuorvel::Compare(VARIANT Date1, VARIANT Date2, qrvCompareConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvCompareConst>(-1);
    if (const HRESULT hr = CoerceDateArguments({&Date1, &Date2}); hr != S_OK) {
        return hr;
    }
    if (V_VT(&Date1) == VT_NULL || V_VT(&Date2) == VT_NULL) {
        return S_OK;
    }
    // Date and time at full precision: a fraction of a second makes two values differ.
    const double first = V_DATE(&Date1);
    const double second = V_DATE(&Date2);
    *pVal = first == second ? qrvEqual : first > second ? qrvGreater : qrvSmaller;
    return S_OK;
}

HRESULT CQuorvel::Match(VARIANT Date1, VARIANT Date2, qrvDateMatchConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvDateMatchConst>(-1);
    DayNumber day1 = ValueDay;
    ClockSeconds seconds1 = ValueSeconds;
    HRESULT hr = CoerceDateArgument(Date1, &day1, &seconds1);
    if (hr == S_OK) {
        hr = CoerceDateArgument(Date2, nullptr, nullptr);
    }
    if (hr != S_OK) {
        return hr;
    }
    if (V_VT(&Date1) == VT_NULL || V_VT(&Date2) == VT_NULL) {
        return S_OK;
    }
    const CivilDate date1 = CivilFromDay(day1);
    const ClockTime time1 = ClockFromSeconds(seconds1);
    const CivilDate date2 = CivilFromDay(DayFromSerial(V_DATE(&Date2)));
    const ClockTime time2 = ClockFromSeconds(SecondsFromSerial(V_DATE(&Date2)));
    int32_t matched = qrvNomatch;
    if (time1.second == time2.second) matched |= qrvSmatched;
    if (time1.minute == time2.minute) matched |= qrvNmatched;
    if (time1.hour == time2.hour) matched |= qrvHmatched;
    if (date1.day == date2.day) matched |= qrvDmatched;
    if (date1.month == date2.month) matched |= qrvMmatched;
    if (date1.year == date2.year) matched |= qrvYmatched;
    constexpr int32_t everyField = qrvSmatched | qrvNmatched | qrvHmatched | qrvDmatched | qrvMmatched | qrvYmatched;
    *pVal = static_cast<qrvDateMatchConst>(matched == everyField ? int32_t{qrvAllmatched} : matched);
    return S_OK;
}

HRESULT CQuorvel::InRange(VARIANT Date, VARIANT StartDate, VARIANT EndDate, VARIANT_BOOL* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = VARIANT_FALSE;
    if (const HRESULT hr = CoerceDateArguments({&Date, &StartDate, &EndDate}); hr != S_OK) {
        return hr;
    }
    if (V_VT(&Date) == VT_NULL || V_VT(&StartDate) == VT_NULL || V_VT(&EndDate) == VT_NULL) {
        return S_OK;
    }
    // Inclusive at both ends, in either order.
    const double date = V_DATE(&Date);
    const double start = V_DATE(&StartDate);
    const double end = V_DATE(&EndDate);
    if ((start <= date && date <= end) || (end <= date && date <= start)) {
        *pVal = VARIANT_TRUE;
    }
    return S_OK;
}
