// Calendar and clock components of the value. Each getter writes its NULL answer first.
#include "object/quorvel.h"

#include "engine/wrap32.h"

using namespace kalvor;

HRESULT CQuorvel::get_Day(short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        *pVal = CivilFromDay(ValueDay).day;
    }
    return S_OK;
}

HRESULT CQuorvel::get_Century(short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        const int32_t year = CivilFromDay(ValueDay).year;
        *pVal = static_cast<short>(year / 100 + (year % 100 != 0 ? 1 : 0));
    }
    return S_OK;
}

HRESULT CQuorvel::get_Weekday(qrvWeekdayConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvWeekdayConst>(-1);
    if (!IsNull()) {
        *pVal = static_cast<qrvWeekdayConst>(WeekdayOfDay(ValueDay));
    }
    return S_OK;
}

HRESULT CQuorvel::get_IsLeapYear(VARIANT_BOOL* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = VARIANT_FALSE;
    if (!IsNull() && IsLeapYearOfDay(ValueDay)) {
        *pVal = VARIANT_TRUE;
    }
    return S_OK;
}

HRESULT CQuorvel::get_JulianDate(LONG* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        *pVal = ValueDay;
    }
    return S_OK;
}

HRESULT CQuorvel::get_PosInMonth(qrvPosInMonthConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvPosInMonthConst>(-1);
    if (!IsNull()) {
        const int32_t day = CivilFromDay(ValueDay).day;
        const int32_t position = (day - 1) / 10 + 1;
        *pVal = static_cast<qrvPosInMonthConst>(position > 3 ? 3 : position);
    }
    return S_OK;
}

HRESULT CQuorvel::get_MonthTable(short nIndex, short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    if (nIndex < 0 || nIndex > 41) {
        return QRV_E_INVALIDINDEX;
    }
    *pVal = -1;
    if (IsNull()) {
        return S_OK;
    }
    const DayNumber cell = wrap::Add(MonthGridStart(ValueDay, StartOfWeek), nIndex);
    if (IsValidDay(cell)) {
        *pVal = CivilFromDay(cell).day;
    }
    return S_OK;
}

HRESULT CQuorvel::get_Hour(short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        const int32_t hour = ClockFromSeconds(ValueSeconds).hour % 12;
        *pVal = static_cast<short>(hour == 0 && Hour12Mode == 1 ? 12 : hour);
    }
    return S_OK;
}

HRESULT CQuorvel::get_Hour24(short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        *pVal = ValueSeconds == 0 && MidnightMode == 1 ? 24 : ClockFromSeconds(ValueSeconds).hour;
    }
    return S_OK;
}

HRESULT CQuorvel::get_AMPM(qrvAMPMConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvAMPMConst>(-1);
    if (!IsNull()) {
        *pVal = static_cast<qrvAMPMConst>(ValueSeconds / 43200);
    }
    return S_OK;
}

HRESULT CQuorvel::get_Minute(short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        *pVal = ClockFromSeconds(ValueSeconds).minute;
    }
    return S_OK;
}

HRESULT CQuorvel::get_Second(short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    if (!IsNull()) {
        *pVal = ClockFromSeconds(ValueSeconds).second;
    }
    return S_OK;
}
