// Calendar and clock components of the value. Each getter writes its NULL answer first.
#include "engine/wrap32.h"
#include "object/quorvel.h"
#include "object/widened_result.h"

using namespace kalvor;

namespace {

// Stores the NULL answer, then, for a value that is not NULL, what compute() makes of it.
template <typename Result, typename Compute>
HRESULT Component(bool isNull, Result* pVal, Result nullAnswer, Compute compute) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullAnswer;
    // compute() runs only for a value that is not NULL, so the getters below can split Value.Day()
    // and Value.Seconds() without checking for NullDay or NullSeconds themselves.
    if (!isNull) {
        *pVal = static_cast<Result>(compute());
    }
    return S_OK;
}

}  // namespace

HRESULT CQuorvel::get_Day(short* pVal) { return StoreWidened(Facts().day, pVal); }
HRESULT CQuorvel::get_Century(short* pVal) { return StoreWidened(Facts().century, pVal); }
HRESULT CQuorvel::get_Weekday(qrvWeekdayConst* pVal) { return StoreWidened(Facts().weekday, pVal); }
HRESULT CQuorvel::get_PosInMonth(qrvPosInMonthConst* pVal) { return StoreWidened(Facts().posInMonth, pVal); }

HRESULT CQuorvel::get_IsLeapYear(VARIANT_BOOL* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = Facts().isLeapYear;
    return S_OK;
}

HRESULT CQuorvel::get_JulianDate(LONG* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = Facts().julianDate;
    return S_OK;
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
        const int32_t hour = Facts().hour24 % 12;
        return hour == 0 && hour12Mode_ == qrvHour0As12 ? 12 : hour;
    });
}

HRESULT CQuorvel::get_Hour24(short* pVal) {
    return Component<short>(IsNull(), pVal, -1, [this] {
        return value_.Seconds() == 0 && midnightMode_ == qrvMidnightAs24 ? int16_t{24} : Facts().hour24;
    });
}

HRESULT CQuorvel::get_AMPM(qrvAMPMConst* pVal) {
    return Component(IsNull(), pVal, static_cast<qrvAMPMConst>(-1), [this] { return value_.Seconds() / 43200; });
}

HRESULT CQuorvel::get_Minute(short* pVal) { return StoreWidened(Facts().minute, pVal); }
HRESULT CQuorvel::get_Second(short* pVal) { return StoreWidened(Facts().second, pVal); }
