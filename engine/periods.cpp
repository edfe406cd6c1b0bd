// Years, halves, quarters and months of a year that begins in month fm (1 gives the calendar year).
#include "engine/calendar.h"
#include "engine/wrap32.h"

namespace kalvor {

namespace {

struct FiscalMonths {
    int16_t first;
    int16_t last;
};

// First and last fiscal month of the selectors 0 (year) .. 6 (fourth quarter); 7, the month, has none.
constexpr FiscalMonths PeriodMonths[7] = {{1, 12}, {1, 6}, {7, 12}, {1, 3}, {4, 6}, {7, 9}, {10, 12}};

constexpr int16_t LastYear = 9999;
constexpr int16_t FirstYear = 100;

int16_t CalendarMonthOf(int16_t fiscalMonth, int16_t fm) { return wrap::Low16((fiscalMonth + fm - 2) % 12 + 1); }

DayNumber FirstDayOfMonth(int16_t year, int16_t month) {
    return year > LastYear ? NoDay : DayFromCivil({year, month, 1});
}

DayNumber LastDayOfMonth(int16_t year, int16_t month) {
    if (year > LastYear) {
        return NoDay;
    }
    return DayFromCivil({year, month, DaysInMonthOfYear(year, month)});
}

}  // namespace

int16_t PeriodOfDay(DayNumber day, PeriodKind kind, int16_t fm) {
    const CivilDate civil = CivilFromDay(day);
    const int16_t before = civil.month < fm ? 1 : 0;
    const int16_t fiscalMonth = wrap::Low16((civil.month - fm + 12) % 12 + 1);
    const int16_t fiscalYear = wrap::Low16(civil.year - before);
    switch (kind) {
        case PeriodKind::Year: return fiscalYear < FirstYear ? int16_t{-1} : fiscalYear;
        case PeriodKind::Half: return wrap::Low16((fiscalMonth - 1) / 6 + 1);
        case PeriodKind::Quarter: return wrap::Low16((fiscalMonth - 1) / 3 + 1);
        case PeriodKind::Month: return fiscalMonth;
        case PeriodKind::Day: return civil.day;
        case PeriodKind::Era:
        case PeriodKind::EraYear: {
            // The era of the fiscal date: the fiscal year number with the date's own month and day.
            const int16_t code = EraOfDate({fiscalYear, civil.month, civil.day});
            if (code == -1) {
                return -1;
            }
            return wrap::Low16(kind == PeriodKind::Era ? code / 1000 : code % 1000);
        }
    }
    return -1;
}

DayBounds PeriodBounds(DayNumber day, int16_t period, int16_t fm) {
    if (period < PeriodYear || period > PeriodMonth) {
        return {NoDay, NoDay};
    }
    const CivilDate civil = CivilFromDay(day);
    int16_t year = civil.year;
    if (period != PeriodMonth && civil.month < fm) {
        year = wrap::Low16(year - 1);
    }
    if (year < FirstYear) {
        return {NoDay, NoDay};
    }
    if (period == PeriodMonth) {
        return {FirstDayOfMonth(year, civil.month), LastDayOfMonth(year, civil.month)};
    }
    // A period can begin or end in the calendar year after the fiscal year's number.
    const int16_t startMonth = CalendarMonthOf(PeriodMonths[period].first, fm);
    const int16_t endMonth = CalendarMonthOf(PeriodMonths[period].last, fm);
    const int16_t startYear = startMonth < fm ? wrap::Low16(year + 1) : year;
    const int16_t endYear = endMonth < fm ? wrap::Low16(year + 1) : year;
    return {FirstDayOfMonth(startYear, startMonth), LastDayOfMonth(endYear, endMonth)};
}

}  // namespace kalvor
