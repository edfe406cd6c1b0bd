// Calendar and clock components of the value. Each getter writes its NULL answer first.
#include "engine/wrap32.h"
#include "object/quorvel.h"

using namespace kalvor;

namespace {

// Stores the NULL answer, then, for a value that is not NULL, what compute() makes of it.
template <typename Result, typename Compute>
HRESULT Component(bool isNull, Result* pVal, Result nullAnswer, Compute compute) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullAnswer;
    if (!isNull) {
        *pVal = static_cast<Result>(compute());
    }
    return S_OK;
}

}  // namespace

HRESULT CQuorvel::get_Day(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] { return CivilFromDay(value_.Day()).day; });
}

HRESULT CQuorvel::get_Century(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] {
        const int32_t year = CivilFromDay(value_.Day()).year;
        return year / 100 + (year % 100 != 0 ? 1 : 0);
    });
}

HRESULT CQuorvel::get_Weekday(qrvWeekdayConst* pVal) {
    return Component(IsNull(), pVal, static_cast<qrvWeekdayConst>(-1), [this] { return WeekdayOfDay(value_.Day()); });
}

HRESULT CQuorvel::get_IsLeapYear(VARIANT_BOOL* pVal) {
    return Component<VARIANT_BOOL>(IsNull(), pVal, VARIANT_FALSE,
                                   [this] { return IsLeapYearOfDay(value_.Day()) ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT CQuorvel::get_JulianDate(LONG* pVal) {
    return Component<LONG>(IsNull(), pVal, -1, [this] { return value_.Day(); });
}

HRESULT CQuorvel::get_PosInMonth(qrvPosInMonthConst* pVal) {
    return Component(IsNull(), pVal, static_cast<qrvPosInMonthConst>(-1), [this] {
        const int32_t position = (CivilFromDay(value_.Day()).day - 1) / 10 + 1;
        return position > 3 ? 3 : position;
    });
}

HRESULT CQuorvel::get_MonthTable(short nIndex, short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    // The index is checked before anything else, NULL included, and an error leaves the result alone.
    if (nIndex < 0 || nIndex > 41) {
        return QRV_E_INVALIDINDEX;
    }
    return Component<short>(IsNull(), pVal, -1, [this, nIndex] {
        const DayNumber cell = wrap::Add(MonthGridStart(value_.Day(), startOfWeek_), nIndex);
        return IsValidDay(cell) ? CivilFromDay(cell).day : int16_t{-1};
    });
}

HRESULT CQuorvel::get_Hour(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] {
        const int32_t hour = ClockFromSeconds(value_.Seconds()).hour % 12;
        return hour == 0 && hour12Mode_ == qrvHour0As12 ? 12 : hour;
    });
}

HRESULT CQuorvel::get_Hour24(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] {
        return value_.Seconds() == 0 && midnightMode_ == qrvMidnightAs24 ? int16_t{24}
                                                                         : ClockFromSeconds(value_.Seconds()).hour;
    });
}

HRESULT CQuorvel::get_AMPM(qrvAMPMConst* pVal) {
    return Component(IsNull(), pVal, static_cast<qrvAMPMConst>(-1), [this] { return value_.Seconds() / 43200; });
}

HRESULT CQuorvel::get_Minute(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] { return ClockFromSeconds(value_.Seconds()).minute; });
}

HRESULT CQuorvel::get_Second(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] { return ClockFromSeconds(value_.Seconds()).second; });
}
