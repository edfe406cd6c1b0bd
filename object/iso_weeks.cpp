// ISO 8601 week dates: the week, week-based year, weekday and week count of the value, its week date as
// text, and the date of a given week date. StartOfWeek and WeekPattern play no part.
#include "object/quorvel.h"
#include "object/widened_result.h"

using namespace kalvor;

const CQuorvel::IsoWeekFacts& CQuorvel::IsoWeekFactsOfValue() {
    static constexpr IsoWeekFacts None = {NoIsoWeekDate, -1};
    if (IsNull()) {
        return None;
    }
    // Computed once per value: a client reads several of these in a row. A NaN serial equals none, not
    // even its own, so it is judged again each time.
    if (value_.Serial() != isoWeekSerial_) {
        // Judged on the stored date itself: the day number of a value far outside 0100..9999 wraps and may
        // land inside the range.
        const IsoWeekDate date = IsValidSerial(value_.Serial()) ? IsoWeekDateOfDay(value_.Day()) : NoIsoWeekDate;
        isoWeekFacts_ = {date, date.year < 0 ? int16_t{-1} : IsoWeeksInYear(date.year)};
        isoWeekSerial_ = value_.Serial();
    }
    return isoWeekFacts_;
}

HRESULT CQuorvel::get_IsoWeek(short* pVal) { return StoreWidened(IsoWeekFactsOfValue().date.week, pVal); }
HRESULT CQuorvel::get_IsoYear(short* pVal) { return StoreWidened(IsoWeekFactsOfValue().date.year, pVal); }
HRESULT CQuorvel::get_IsoWeekday(short* pVal) { return StoreWidened(IsoWeekFactsOfValue().date.weekday, pVal); }
HRESULT CQuorvel::get_IsoWeeksInYear(short* pVal) { return StoreWidened(IsoWeekFactsOfValue().weeksInYear, pVal); }

HRESULT CQuorvel::get_IsoWeekDate(BSTR* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullptr;
    OLECHAR text[IsoWeekDateTextLength];
    const int length = WriteIsoWeekDateText(IsoWeekFactsOfValue().date, text);
    *pVal = SysAllocStringLen(text, static_cast<UINT>(length));
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CQuorvel::DateFromIsoWeek(short IsoYear, short Week, short Weekday, VARIANT* pDate) {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    const DayNumber day = DayFromIsoWeekDate({IsoYear, Week, Weekday});
    if (day == InvalidWeekDate) {
        return QRV_E_INVALIDVALUE;
    }
    if (day != NoDay) {
        DateVariantFromDay(*pDate, day);
    }
    return S_OK;
}
