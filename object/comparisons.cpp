// Comparing, matching and range-testing dates given as arguments (an omitted one is the value).
#include "object/quorvel.h"

using namespace kalvor;

HRESULT CQuorvel::Compare(VARIANT Date1, VARIANT Date2, qrvCompareConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvCompareConst>(-1);
    DateValue date1, date2;
    if (const Opening opened = OpenDateArguments({{Date1, date1}, {Date2, date2}}, true); !opened.Proceeds()) {
        return opened.Answer();
    }
    // Date and time at full precision: a fraction of a second makes two values differ.
    const double first = date1.Serial();
    const double second = date2.Serial();
    *pVal = first == second ? qrvEqual : first > second ? qrvGreater : qrvSmaller;
    return S_OK;
}

HRESULT CQuorvel::Match(VARIANT Date1, VARIANT Date2, qrvDateMatchConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvDateMatchConst>(-1);
    DateValue first, second;
    if (const Opening opened = OpenDateArguments({{Date1, first}, {Date2, second}}, true); !opened.Proceeds()) {
        return opened.Answer();
    }
    const CivilDate date1 = CivilFromDay(first.Day());
    const ClockTime time1 = ClockFromSeconds(first.Seconds());
    // The second date is split from its serial, also when it stands for the object's value.
    const CivilDate date2 = CivilFromDay(DayFromSerial(second.Serial()));
    const ClockTime time2 = ClockFromSeconds(SecondsFromSerial(second.Serial()));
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
    DateValue given, first, last;
    if (const Opening opened = OpenDateArguments({{Date, given}, {StartDate, first}, {EndDate, last}}, true);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // Inclusive at both ends, in either order.
    const double date = given.Serial();
    const double start = first.Serial();
    const double end = last.Serial();
    if ((start <= date && date <= end) || (end <= date && date <= start)) {
        *pVal = VARIANT_TRUE;
    }
    return S_OK;
}
