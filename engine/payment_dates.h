// Payment dates under closing-day terms (締め日・支払日): a sale on a day is closed on the first closing
// day on or after it, and paid on the pay day of the month some months after the closing date's month,
// moved to a business day.
#pragma once

#include "engine/business_days.h"
#include "engine/calendar.h"

#include <cstdint>

namespace kalvor {

inline constexpr int32_t MonthEnd = 0;  // a closing day or pay day that stands for the month's last day
inline constexpr int32_t MaxMonthsLater = 120;

struct PaymentTerms {
    int32_t closingDay;   // 1..31 (past the month's length: its last day) or MonthEnd
    int32_t monthsLater;  // 0..MaxMonthsLater
    int32_t payDay;       // as closingDay
    Roll roll;
};

// Days in range, months in range, a known roll, and with monthsLater 0 no payment before closing: a
// closing day of 1 to 30 takes a pay day of MonthEnd or at least the closing day, the month's end (MonthEnd
// or 31) only MonthEnd or 31.
bool AreValidPaymentTerms(const PaymentTerms& terms);

// The closing date of a sale on day: this month's closing day when day does not pass it, else next month's.
// NoDay past 9999-12-31.
DayNumber ClosingDayOf(DayNumber day, int32_t closingDay);

// The payment date of a sale on day; the roll may move it before the closing date. NoDay when the closing
// date or the payment date lies past 9999-12-31 or the roll finds no business day, and for a day outside
// 0100-01-01..9999-12-31 or terms that are not valid.
DayNumber PaymentDayOf(const BusinessCalendar& calendar, DayNumber day, const PaymentTerms& terms);

}  // namespace kalvor
