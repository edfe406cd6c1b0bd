// Weekday steps, the time since midnight, and the list of one weekday's dates in a range.
#include "object/quorvel.h"

#include "com/com_ref.h"

#include <utility>

using namespace kalvor;

HRESULT CQuorvel::StepToWeekday(VARIANT& date, qrvWeekdayConst weekday, VARIANT* pDate, bool forward) const {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    DayNumber day = ValueDay;
    if (CoerceDateArgument(date, &day, nullptr) != S_OK) {
        return QRV_E_INVALIDVALUE;
    }
    const int32_t wanted = weekday;
    if (wanted < 1 || wanted > 7) {
        return QRV_E_INVALIDVALUE;
    }
    if (V_VT(&date) == VT_NULL) {
        return S_OK;
    }
    const DayNumber found = forward ? WeekdayAfter(day, wanted) : WeekdayBefore(day, wanted);
    if (found != NoDay) {
        DateVariantFromDay(*pDate, found);
    }
    return S_OK;
}

HRESULT CQuorvel::NextWeekday(VARIANT Date, qrvWeekdayConst Weekday, VARIANT* pDate) {
    return StepToWeekday(Date, Weekday, pDate, true);
}

HRESULT CQuorvel::PrevWeekday(VARIANT Date, qrvWeekdayConst Weekday, VARIANT* pDate) {
    return StepToWeekday(Date, Weekday, pDate, false);
}

HRESULT CQuorvel::SinceMidnight(VARIANT Time, qrvSinceMidnightConst Option, LONG* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    ClockSeconds seconds = ValueSeconds;
    if (CoerceDateArgument(Time, nullptr, &seconds) != S_OK) {
        return QRV_E_INVALIDVALUE;
    }
    const int32_t option = Option;
    if (option < 0 || option > 1) {
        return QRV_E_INVALIDVALUE;
    }
    if (V_VT(&Time) == VT_NULL) {
        return S_OK;
    }
    // Whole minutes: a partial minute is dropped.
    *pVal = option == qrvMinute ? seconds / 60 : seconds;
    return S_OK;
}

namespace {

// Calls visit(d) for every day d of the weekday of first, from first to last in steps of a week,
// that WeekOfMonth selects: bit n-1 for the nth occurrence in its month, qrvLastWeek for the last one.
// first and last lie within 0100-01-01..9999-12-31, so every month met is a whole, valid month; a week's
// step never skips one, so the month bounds advance a month at a time instead of being looked up.
template <typename Visit>
void VisitSelectedDays(DayNumber first, DayNumber last, int32_t weekOfMonth, Visit visit) {
    const uint32_t occurrences = static_cast<uint32_t>(weekOfMonth);
    const CivilDate start = CivilFromDay(first);
    int32_t year = start.year;
    int32_t month = start.month;
    DayNumber monthFirst = first - (start.day - 1);
    auto monthLength = [&] {
        return DaysInMonth(static_cast<int16_t>(month)) +
               (month == 2 && IsLeapYear(static_cast<int16_t>(year)) ? 1 : 0);
    };
    DayNumber monthLast = monthFirst + monthLength() - 1;
    for (DayNumber d = first; d <= last; d += 7) {
        if (d > monthLast) {
            monthFirst = monthLast + 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
            monthLast = monthFirst + monthLength() - 1;
        }
        // The week of the month in 7-day blocks from the 1st: the occurrence 1..5 of this weekday.
        const int32_t occurrence = (d - monthFirst) / 7 + 1;
        const bool lastOccurrence = d + 7 > monthLast;
        if ((occurrences >> (occurrence - 1) & 1u) != 0 || ((occurrences & qrvLastWeek) != 0 && lastOccurrence)) {
            visit(d);
        }
    }
}

}  // namespace

HRESULT CQuorvel::EnumWeekdays(VARIANT StartDate, VARIANT EndDate, VARIANT* Array, qrvWeekdayConst Weekday,
                               qrvWeekOfMonthConst WeekOfMonth, LONG* Count) {
    if (Array) {
        V_VT(Array) = VT_NULL;
    }
    if (Count) {
        *Count = -1;
    }
    if (!Array || !Count) {
        return E_POINTER;
    }
    if (CoerceDateArgument(StartDate, nullptr, nullptr) != S_OK ||
        CoerceDateArgument(EndDate, nullptr, nullptr) != S_OK) {
        return QRV_E_INVALIDVALUE;
    }
    const int32_t weekday = Weekday;
    if (weekday < 1 || weekday > 7) {
        return QRV_E_INVALIDVALUE;
    }
    if (V_VT(&StartDate) == VT_NULL || V_VT(&EndDate) == VT_NULL) {
        return S_OK;
    }
    double lo = V_DATE(&StartDate);
    double hi = V_DATE(&EndDate);
    if (hi < lo) {
        std::swap(lo, hi);
    }
    // Whatever the dates, only 0100-01-01..9999-12-31 is walked: at most 516558 dates, and no walk
    // over the billions of days that an out-of-range or wrapped date would span.
    DayNumber first = DayFromSerial(lo);
    DayNumber last = DayFromSerial(hi);
    if (first < FirstValidDay) {
        first = FirstValidDay;
    }
    if (last > LastValidDay) {
        last = LastValidDay;
    }
    if (first <= last && WeekdayOfDay(first) != weekday) {
        first = WeekdayAfter(first, weekday);
    }
    LONG kept = 0;
    if (first != NoDay && first <= last) {
        VisitSelectedDays(first, last, WeekOfMonth, [&kept](DayNumber) { ++kept; });
    }
    if (kept == 0) {
        *Count = 0;
        return S_OK;
    }
    // Counted first, so that the array is allocated once at its final size and nothing else is.
    SAFEARRAYBOUND bound{static_cast<ULONG>(kept), 0};
    SafeArrayRef dates(SafeArrayCreate(VT_DATE, 1, &bound));
    if (!dates) {
        return E_OUTOFMEMORY;
    }
    {
        const SafeArrayData<double> cells(dates.Get());
        if (FAILED(cells.Result())) {
            return cells.Result();
        }
        double* cell = cells.Cells();
        VisitSelectedDays(first, last, WeekOfMonth, [&cell](DayNumber d) { *cell++ = SerialFromDay(d); });
    }
    VariantInit(Array);
    V_VT(Array) = VT_ARRAY | VT_DATE;
    V_ARRAY(Array) = dates.Detach();
    *Count = kept;
    return S_OK;
}
