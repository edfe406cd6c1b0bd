// Day numbers and proleptic Gregorian civil dates (Tantzen's algorithm, ACM 199).
#include "engine/calendar.h"
#include "engine/wrap32.h"

namespace kalvor {

namespace {

constexpr int32_t CivilEpoch = 1721119;  // 0000-02-29, the day before the first March-based year
constexpr int32_t DaysIn400Years = 146097;
constexpr int32_t DaysIn4Years = 1461;
constexpr int32_t DaysMarchToJuly = 153;

constexpr int16_t MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

CivilDate CivilFromDay(DayNumber j) {
    // 4 * j wraps for |j| beyond 2^29; the divisions below are then plain, as every operand fits.
    const int32_t t = wrap::Sub(wrap::Mul(4, j), 4 * CivilEpoch + 1);
    const int32_t c = t / DaysIn400Years;                 // |c| <= 14700
    int32_t d = (t - DaysIn400Years * c) / 4;             // |d| <= 36524
    const int32_t y = (4 * d + 3) / DaysIn4Years;         // |y| <= 100
    d = (4 * d + 3 - DaysIn4Years * y + 4) / 4;           // day of the March-based year, 1..366 in range
    const int32_t m = (5 * d - 3) / DaysMarchToJuly;      // 0 March .. 11 February in range
    const int32_t day = (5 * d - 3 - DaysMarchToJuly * m + 5) / 5;
    if (m >= 10) {
        return {wrap::Low16(100 * c + y + 1), wrap::Low16(m - 9), wrap::Low16(day)};
    }
    return {wrap::Low16(100 * c + y), wrap::Low16(m + 3), wrap::Low16(day)};
}

DayNumber DayFromCivil(CivilDate date) {
    int32_t length = DaysInMonth(date.month);
    if (date.month == 2 && IsLeapYear(date.year)) {
        ++length;
    }
    const int32_t day = date.day > length ? length : date.day;  // a day below 1 is kept as it is
    int32_t m = date.month;
    int32_t y = date.year;
    if (m <= 2) {
        m += 9;
        y -= 1;
    } else {
        m -= 3;
    }
    // With 16-bit fields every term stays far inside 32 bits.
    return (DaysMarchToJuly * m + 2) / 5 + (DaysIn400Years * (y / 100)) / 4 + (DaysIn4Years * (y % 100)) / 4 +
           day + CivilEpoch;
}

bool IsLeapYear(int16_t year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

bool IsLeapYearOfDay(DayNumber day) {
    return IsLeapYear(CivilFromDay(day).year);
}

int16_t DaysInMonth(int16_t month) {
    if (month < 1 || month > 12) {
        return OtherMonthLength;
    }
    return MonthLengths[month - 1];
}

bool IsValidDay(DayNumber day) {
    return day >= FirstValidDay && day <= LastValidDay;
}

int32_t WeekdayOfDay(DayNumber day) {
    return wrap::Add(day, 1) % 7 + 1;
}

DayNumber MonthGridStart(DayNumber day, int16_t firstWeekday) {
    const CivilDate civil = CivilFromDay(day);
    const DayNumber first = DayFromCivil({civil.year, civil.month, 1});
    int16_t diff = wrap::Low16(wrap::Sub(WeekdayOfDay(first), firstWeekday));
    if (diff < 0) {
        diff = wrap::Low16(diff + 7);
    }
    return wrap::Sub(first, diff);
}

PackedDate PackedFromCivil(CivilDate date) {
    return date.year * 10000 + date.month * 100 + date.day;
}

}  // namespace kalvor
