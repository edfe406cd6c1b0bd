// The holiday and business-day members: the holiday calendar and the weekend in force, holidays and
// their names, business days, steps and counts over them, a date moved to a business day, and the list of
// the holidays in a range.
#include "object/date_list.h"
#include "object/quorvel.h"

using namespace kalvor;

namespace {

// Checked before HolidayName casts the caller's number to the engine's HolidayLanguage: a
// late-bound caller can pass any integer for an enumeration.
bool IsHolidayLanguage(qrvHolidayNameConst language) {
    return language == qrvHolidayJapanese || language == qrvHolidayEnglish;
}

}  // namespace

// Built afresh for each call from the current settings, so a changed calendar or weekend counts
// from the next call on. The result points at extraDays_ instead of copying it, so it must not
// outlive the object.
BusinessCalendar CQuorvel::CalendarInForce() const {
    return {static_cast<kalvor::HolidayCalendar>(holidayCalendar_), weekend_, &extraDays_};
}

HRESULT CQuorvel::get_HolidayCalendar(qrvHolidayCalendarConst* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = static_cast<qrvHolidayCalendarConst>(holidayCalendar_);
    return S_OK;
}

HRESULT CQuorvel::put_HolidayCalendar(qrvHolidayCalendarConst newVal) {
    // The range test accepts every number between the two ends, so it relies on the constants
    // being contiguous. A refused value leaves the old setting in force, and the test comes before
    // the narrowing to 16 bits.
    if (newVal < qrvNoHolidays || newVal > qrvGovernmentHolidays) {
        return QRV_E_INVALIDVALUE;
    }
    holidayCalendar_ = static_cast<int16_t>(newVal);
    return S_OK;
}

HRESULT CQuorvel::get_Weekend(LONG* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = weekend_;
    return S_OK;
}

HRESULT CQuorvel::put_Weekend(LONG newVal) {
    // One bit for each of the seven weekdays.
    if (newVal < 0 || newVal > 127) {
        return QRV_E_INVALIDVALUE;
    }
    // 127 is 1+2+4+8+16+32+64, so a weekend of all seven days is accepted, as is 0 for none.
    weekend_ = newVal;
    return S_OK;
}

// The shared body of IsHoliday and IsBusinessDay, which differ only in the engine function passed
// as test. The answer is false beforehand, so a date that stops the opening leaves false behind.
HRESULT CQuorvel::TestDay(VARIANT Date, bool (*test)(const BusinessCalendar&, DayNumber), VARIANT_BOOL* pVal) const {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = VARIANT_FALSE;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{Date, date}}, true, DateRange::ValidDaysOnly); !opened.Proceeds()) {
        return opened.Answer();
    }
    *pVal = test(CalendarInForce(), date.Day()) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CQuorvel::IsHoliday(VARIANT Date, VARIANT_BOOL* pVal) { return TestDay(Date, IsHolidayIn, pVal); }

HRESULT CQuorvel::HolidayName(VARIANT Date, qrvHolidayNameConst Language, BSTR* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    *pVal = nullptr;
    DateValue date;
    const Opening opened = OpenDateArguments({{Date, date}}, IsHolidayLanguage(Language), DateRange::ValidDaysOnly);
    // Only a failure returns here, where the other members return whenever the opening does not
    // proceed: a NULL date must still get an allocated string.
    if (opened.Failed()) {
        return opened.Answer();
    }
    // A NULL date names nothing: the empty string, as for a day that is no national holiday.
    const std::u16string_view name =
        opened.Proceeds() ? HolidayNameIn(CalendarInForce(), date.Day(), static_cast<HolidayLanguage>(Language))
                          : std::u16string_view();
    *pVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(name.data()), static_cast<UINT>(name.size()));
    // SysAllocStringLen gives a non-null string even for length 0, so null here means that memory
    // ran out.
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CQuorvel::IsBusinessDay(VARIANT Date, VARIANT_BOOL* pVal) { return TestDay(Date, IsBusinessDayIn, pVal); }

HRESULT CQuorvel::AddBusinessDays(VARIANT Date, LONG Days, VARIANT* pDate) {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{Date, date}}, true, DateRange::ValidDaysOnly); !opened.Proceeds()) {
        return opened.Answer();
    }
    // When the engine finds no day, the result stays VT_NULL and the call still succeeds.
    if (const DayNumber found = BusinessDayAfter(CalendarInForce(), date.Day(), Days); found != NoDay) {
        DateVariantFromDay(*pDate, found);
    }
    return S_OK;
}

HRESULT CQuorvel::BusinessDays(VARIANT StartDate, VARIANT EndDate, VARIANT* pVal) {
    if (!pVal) {
        return E_POINTER;
    }
    V_VT(pVal) = VT_NULL;
    DateValue start, end;
    if (const Opening opened = OpenDateArguments({{StartDate, start}, {EndDate, end}}, true, DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // The count travels in a VARIANT so that it can also be Null; the type becomes VT_I4 only once
    // both dates are open.
    V_VT(pVal) = VT_I4;
    V_I4(pVal) = BusinessDaysBetween(CalendarInForce(), start.Day(), end.Day());
    return S_OK;
}

HRESULT CQuorvel::EnumHolidays(VARIANT StartDate, VARIANT EndDate, VARIANT* pArray) {
    if (!pArray) {
        return E_POINTER;
    }
    V_VT(pArray) = VT_NULL;
    DateValue start, end;
    if (const Opening opened = OpenDateArguments({{StartDate, start}, {EndDate, end}}, true, DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    const BusinessCalendar calendar = CalendarInForce();
    // Counted first, so that the list is allocated once at its final size.
    ULONG count = 0;
    for (HolidaysBetween days(calendar, start.Day(), end.Day()); days.Next() != NoDay;) {
        ++count;
    }
    // A fresh walk, since the first one is used up. Both use the same calendar and range, so they
    // yield the same days: with three holidays the first loop calls Next four times, the last
    // giving NoDay, and the list calls it three times.
    HolidaysBetween days(calendar, start.Day(), end.Day());
    return MakeDateList(
        count, [&days] { return SerialFromDay(days.Next()); }, *pArray);
}

HRESULT CQuorvel::RollBusinessDay(VARIANT Date, qrvRollConst Roll, VARIANT* pDate) {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{Date, date}}, IsRoll(Roll), DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // The kalvor:: prefixes are needed: inside this member the plain names mean the member itself
    // and its parameter Roll.
    if (const DayNumber rolled =
            kalvor::RollBusinessDay(CalendarInForce(), date.Day(), static_cast<kalvor::Roll>(Roll));
        rolled != NoDay) {
        DateVariantFromDay(*pDate, rolled);
    }
    return S_OK;
}
