// Methods about the calendar or fiscal period that contains a date: positions, bounds, lengths.
#include "engine/wrap32.h"
#include "object/quorvel.h"

#include <algorithm>

using namespace kalvor;

// The calendar year starts in month 1 whatever the FirstMonth setting; only the fiscal year uses
// the setting, which put_FirstMonth keeps in 1..12. Any other year type would also get 1, so
// callers validate it first.
int16_t CQuorvel::FirstMonthOf(qrvYearTypeConst yearType) const {
    return yearType == qrvFiscalYear ? firstMonth_ : int16_t{1};
}

// The 0 cannot be mistaken for a weekday, since put_StartOfWeek accepts only 1..7.
int16_t CQuorvel::WeekStart() const {
    // Full weeks are counted in 7-day blocks from the period's first day.
    return weekPattern_ == qrvFullWeek ? int16_t{0} : startOfWeek_;
}

namespace {

// Checks the 32-bit values before callers narrow the selector to int16_t: 65537 would otherwise
// become 1 and pass as a real choice. selectorMax is itself allowed.
bool PeriodArgumentsValid(qrvYearTypeConst yearType, int32_t selector, int32_t selectorMax) {
    const int32_t type = yearType;
    return type >= 0 && type <= 1 && selector >= 0 && selector <= selectorMax;
}

}  // namespace

HRESULT CQuorvel::DayInfo(VARIANT Date, qrvYearTypeConst YearType, qrvTypeInfoConst TypeInfo, short* pVal) {
    // The result is optional: without one, only the arguments are checked.
    if (pVal) {
        *pVal = -1;
    }
    DateValue date;
    const Opening opened = OpenDateArguments({{Date, date}}, PeriodArgumentsValid(YearType, TypeInfo, InfoMonth));
    // Without pVal the answer still tells valid arguments (S_OK) from refused ones. A NULL date
    // also answers S_OK and leaves the preset -1.
    if (!opened.Proceeds() || !pVal) {
        return opened.Answer();
    }
    *pVal = DayInPeriod(date.Day(), static_cast<int16_t>(TypeInfo), FirstMonthOf(YearType));
    return S_OK;
}

// Unlike DayInfo, this requires pVal and refuses a null pointer before looking at any argument.
// The week number also depends on WeekPattern and StartOfWeek, through WeekStart.
HRESULT CQuorvel::WeekInfo(VARIANT Date, qrvYearTypeConst YearType, qrvTypeInfoConst TypeInfo, short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{Date, date}}, PeriodArgumentsValid(YearType, TypeInfo, InfoMonth));
        !opened.Proceeds()) {
        return opened.Answer();
    }
    *pVal = WeekInPeriod(date.Day(), static_cast<int16_t>(TypeInfo), FirstMonthOf(YearType), WeekStart());
    return S_OK;
}

HRESULT CQuorvel::TotalDays(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods, short* pVal) {
    // The result is optional: without one, only the arguments are checked.
    if (pVal) {
        *pVal = -1;
    }
    DateValue date;
    const Opening opened = OpenDateArguments({{Date, date}}, PeriodArgumentsValid(YearType, Periods, PeriodMonth));
    if (!opened.Proceeds() || !pVal) {
        return opened.Answer();
    }
    const DayBounds bounds = PeriodBounds(date.Day(), static_cast<int16_t>(Periods), FirstMonthOf(YearType));
    // Both end days count, hence the added 1: 1 to 30 April differ by 29 and give 30. If either
    // bound is missing, the result stays -1 with S_OK.
    if (bounds.first != NoDay && bounds.last != NoDay) {
        *pVal = wrap::Low16(wrap::Add(wrap::Sub(bounds.last, bounds.first), 1));
    }
    return S_OK;
}

HRESULT CQuorvel::TotalWeeks(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                             VARIANT_BOOL FullWeeksOnly, short* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = -1;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{Date, date}}, PeriodArgumentsValid(YearType, Periods, PeriodMonth));
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // Only full-week counting knows partial weeks to leave out.
    const bool fullOnly = weekPattern_ == qrvFullWeek && FullWeeksOnly != VARIANT_FALSE;
    *pVal = WeeksInPeriod(date.Day(), static_cast<int16_t>(Periods), FirstMonthOf(YearType), WeekStart(), fullOnly);
    return S_OK;
}

HRESULT CQuorvel::BoundOfPeriod(const VARIANT& argument, qrvYearTypeConst yearType, qrvPeriodsConst periods,
                                VARIANT* pDate, bool last) const {
    if (!pDate) {
        return E_POINTER;
    }
    // Preset before the arguments are opened, so that a refused argument, a NULL date and a
    // missing bound all leave NULL.
    V_VT(pDate) = VT_NULL;
    DateValue date;
    if (const Opening opened =
            OpenDateArguments({{argument, date}}, PeriodArgumentsValid(yearType, periods, PeriodMonth));
        !opened.Proceeds()) {
        return opened.Answer();
    }
    const DayBounds bounds = PeriodBounds(date.Day(), static_cast<int16_t>(periods), FirstMonthOf(yearType));
    const DayNumber bound = last ? bounds.last : bounds.first;
    // Only the requested bound has to exist; the other end of the period may be missing.
    if (bound != NoDay) {
        DateVariantFromDay(*pDate, bound);
    }
    return S_OK;
}

HRESULT CQuorvel::StartDate(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods, VARIANT* pDate) {
    return BoundOfPeriod(Date, YearType, Periods, pDate, false);
}

HRESULT CQuorvel::EndDate(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods, VARIANT* pDate) {
    return BoundOfPeriod(Date, YearType, Periods, pDate, true);
}

// Days count from 1, a number past the end gives the period's last day, and a negative one gives
// NULL with S_OK.
HRESULT CQuorvel::PickDate(VARIANT Date, short nthDay, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                           VARIANT* pDate) {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{Date, date}}, PeriodArgumentsValid(YearType, Periods, PeriodMonth));
        !opened.Proceeds()) {
        return opened.Answer();
    }
    const DayBounds bounds = PeriodBounds(date.Day(), static_cast<int16_t>(Periods), FirstMonthOf(YearType));
    // Widened so that std::min below gets two operands of one type.
    const int32_t n = nthDay;
    // The unclamped day must exist, so a day beyond 9999-12-31 (or the day before 0100-01-01 for n = 0)
    // gives NULL even where the clamp below would have found one.
    if (n < 0 || bounds.first == NoDay || !IsValidDay(wrap::Sub(wrap::Add(bounds.first, n), 1))) {
        return S_OK;
    }
    // Day 0 means the first day. It is answered before the last bound is tested, so it works even
    // for a period without one.
    if (n == 0) {
        DateVariantFromDay(*pDate, bounds.first);
        return S_OK;
    }
    // Without a last day there is no length to clamp to, so the result stays NULL.
    if (bounds.last == NoDay) {
        return S_OK;
    }
    const int32_t length = wrap::Add(wrap::Sub(bounds.last, bounds.first), 1);
    // For n = 31 in April the length is 30, so the offset is 30 - 1 = 29 days from 1 April, which
    // is 30 April.
    DateVariantFromDay(*pDate, wrap::Sub(wrap::Add(bounds.first, std::min(n, length)), 1));
    return S_OK;
}
