// Weekday steps, the time since midnight, and the lists of one weekday's dates in a range.
#include "com/owners.h"
#include "object/date_list.h"
#include "object/quorvel.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

using namespace kalvor;

HRESULT CQuorvel::StepToWeekday(const VARIANT& argument, qrvWeekdayConst weekday, VARIANT* pDate, bool forward) const {
    if (!pDate) {
        return E_POINTER;
    }
    V_VT(pDate) = VT_NULL;
    const int32_t wanted = weekday;
    DateValue date;
    if (const Opening opened = OpenDateArguments({{argument, date}}, wanted >= 1 && wanted <= 7); !opened.Proceeds()) {
        return opened.Answer();
    }
    const DayNumber day = date.Day();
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
    const int32_t option = Option;
    DateValue time;
    if (const Opening opened = OpenDateArguments({{Time, time}}, option >= 0 && option <= 1); !opened.Proceeds()) {
        return opened.Answer();
    }
    // Whole minutes: a partial minute is dropped.
    const ClockSeconds seconds = time.Seconds();
    *pVal = option == qrvMinute ? seconds / 60 : seconds;
    return S_OK;
}

namespace {

// The dates of a WeekdayRange, a week apart: at most a seventh of the valid range.
LONG DatesOfRange(DayBounds range) { return range.first == NoDay ? 0 : (range.last - range.first) / 7 + 1; }

// A selection that holds each of the five occurrences of a weekday within a month keeps every date.
bool KeepsEveryDate(int32_t weekOfMonth) { return (weekOfMonth & 31) == 31; }

// Writes the dates that weekOfMonth keeps to cells, when there are cells, and counts them.
LONG FillSelected(DayBounds range, int32_t weekOfMonth, double* cells) {
    LONG count = 0;
    if (KeepsEveryDate(weekOfMonth)) {
        count = DatesOfRange(range);
        // Whole numbers of days, far inside a double's exact integers: each the SerialFromDay of its day.
        const double first = SerialFromDay(range.first);
        for (LONG i = 0; cells && i < count; ++i) {
            cells[i] = first + 7.0 * i;
        }
        return count;
    }
    SelectedWeekdays days(range, weekOfMonth);
    for (DayNumber d = days.Next(); d != NoDay; d = days.Next(), ++count) {
        if (cells) cells[count] = SerialFromDay(d);
    }
    return count;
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
    const int32_t weekday = Weekday;
    DateValue start, end;
    if (const Opening opened = OpenDateArguments({{StartDate, start}, {EndDate, end}}, weekday >= 1 && weekday <= 7);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    double lo = start.Serial();
    double hi = end.Serial();
    if (hi < lo) {
        std::swap(lo, hi);
    }
    const DayBounds range = WeekdayRange(DayFromSerial(lo), DayFromSerial(hi), weekday);
    // The array is allocated once, at its final size. Every date kept: that size is known. A selection
    // is made once into a buffer of the most it can keep; without that buffer, counted first.
    std::unique_ptr<double[]> selected;
    if (!KeepsEveryDate(WeekOfMonth) && DatesOfRange(range) > 0) {
        selected.reset(new (std::nothrow) double[DatesOfRange(range)]);
    }
    const LONG kept = FillSelected(range, WeekOfMonth, selected.get());
    if (kept == 0) {
        *Count = 0;
        return S_OK;
    }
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
        if (selected) {
            std::memcpy(cells.Cells(), selected.get(), sizeof(double) * static_cast<size_t>(kept));
        } else {
            FillSelected(range, WeekOfMonth, cells.Cells());
        }
    }
    VariantInit(Array);
    V_VT(Array) = VT_ARRAY | VT_DATE;
    V_ARRAY(Array) = dates.Detach();
    *Count = kept;
    return S_OK;
}

HRESULT CQuorvel::Weekdays(VARIANT StartDate, VARIANT EndDate, qrvWeekdayConst Weekday, qrvWeekOfMonthConst WeekOfMonth,
                           VARIANT* pArray) {
    if (!pArray) {
        return E_POINTER;
    }
    V_VT(pArray) = VT_NULL;
    const int32_t weekday = Weekday;
    DateValue start, end;
    if (const Opening opened = OpenDateArguments({{StartDate, start}, {EndDate, end}}, weekday >= 1 && weekday <= 7,
                                                 DateRange::ValidDaysOnly);
        !opened.Proceeds()) {
        return opened.Answer();
    }
    // EnumWeekdays selects the dates; its typed array is then copied into the list scripts can read.
    Variant dates;
    LONG count = 0;
    if (const HRESULT hr = EnumWeekdays(start.Variant(), end.Variant(), dates.Put(), Weekday, WeekOfMonth, &count);
        FAILED(hr)) {
        return hr;
    }
    if (count == 0) {
        return MakeDateList(
            0, [] { return 0.0; }, *pArray);
    }
    const SafeArrayData<double> cells(V_ARRAY(dates.Get()));
    if (FAILED(cells.Result())) {
        return cells.Result();
    }
    LONG next = 0;
    return MakeDateList(
        static_cast<ULONG>(count), [&] { return cells.Cells()[next++]; }, *pArray);
}
