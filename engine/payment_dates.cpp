/*
 * Turns the day of a sale into the day it is paid. PaymentDayOf checks its input, gets the closing
 * date from ClosingDayOf, counts the months on from there and lets RollBusinessDay settle the
 * result. Both steps place their day through DayOfMonth, which cuts it to the month's length. No
 * state is kept between calls.
 */
#include "engine/payment_dates.h"

namespace kalvor {

namespace {

constexpr int32_t LongestMonth = 31;
constexpr int16_t LastYear = 9999;

// The day of a month that a closing or pay day stands for.
DayNumber DayOfMonth(int32_t year, int32_t month, int32_t dayOfMonth) {
    const int16_t length = DaysInMonthOfYear(static_cast<int16_t>(year), static_cast<int16_t>(month));
    // Day 31 in February 2024 becomes the 29th.
    const int32_t day = dayOfMonth == MonthEnd || dayOfMonth > length ? length : dayOfMonth;
    return DayFromCivil({static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)});
}

bool IsDayOfMonth(int32_t day) { return day >= MonthEnd && day <= LongestMonth; }

}  // namespace

bool AreValidPaymentTerms(const PaymentTerms& terms) {
    if (!IsDayOfMonth(terms.closingDay) || !IsDayOfMonth(terms.payDay) || terms.monthsLater < 0 ||
        terms.monthsLater > MaxMonthsLater || !IsRoll(static_cast<int32_t>(terms.roll))) {
        return false;
    }
    if (terms.monthsLater > 0) {
        return true;
    }
    // MonthEnd is 0, so a plain comparison would rank the month's end before every other day; it
    // is handled first.
    if (terms.closingDay == MonthEnd || terms.closingDay == LongestMonth) {
        return terms.payDay == MonthEnd || terms.payDay == LongestMonth;
    }
    return terms.payDay == MonthEnd || terms.payDay >= terms.closingDay;
}

DayNumber ClosingDayOf(DayNumber day, int32_t closingDay) {
    const CivilDate date = CivilFromDay(day);
    const DayNumber thisMonth = DayOfMonth(date.year, date.month, closingDay);
    // A sale on the closing day itself still belongs to this month: with closing day 20, the 20th
    // stays and the 21st moves on.
    if (day <= thisMonth) {
        return thisMonth;
    }
    if (date.year == LastYear && date.month == 12) {
        return NoDay;
    }
    return date.month == 12 ? DayOfMonth(date.year + 1, 1, closingDay)
                            : DayOfMonth(date.year, date.month + 1, closingDay);
}

DayNumber PaymentDayOf(const BusinessCalendar& calendar, DayNumber day, const PaymentTerms& terms) {
    if (!IsValidDay(day) || !AreValidPaymentTerms(terms)) {
        return NoDay;
    }
    const DayNumber closing = ClosingDayOf(day, terms.closingDay);
    if (closing == NoDay) {
        return NoDay;
    }
    const CivilDate closed = CivilFromDay(closing);
    // Months are counted from 0 so that division carries the year: November 2024 plus 3 is 24301,
    // giving year 2025 and remainder 1, February.
    const int32_t months = closed.year * 12 + (closed.month - 1) + terms.monthsLater;
    if (months / 12 > LastYear) {
        return NoDay;
    }
    return RollBusinessDay(calendar, DayOfMonth(months / 12, months % 12 + 1, terms.payDay), terms.roll);
}

}  // namespace kalvor
