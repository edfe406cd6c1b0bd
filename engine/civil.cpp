// Day numbers and proleptic Gregorian civil dates: Tantzen's algorithm (ACM 199) for every day number,
// and Neri and Schneider's faster equivalent inside 0100..9999.
#include "engine/calendar.h"
#include "engine/tantzen.h"
#include "engine/wrap32.h"

namespace kalvor {

namespace {

constexpr int32_t CivilEpoch = 1721119;  // 0000-02-29, the day before the first March-based year
constexpr int32_t DaysIn400Years = 146097;
constexpr int32_t DaysIn4Years = 1461;
constexpr int32_t DaysMarchToJuly = 153;

constexpr int16_t MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A day past the end of the month becomes its last day; a day below 1 is kept as it is.
int32_t ClampedDay(CivilDate date) {
    const int32_t length = DaysInMonthOfYear(date.year, date.month);
    return date.day > length ? length : date.day;
}

}  // namespace

namespace tantzen {

CivilDate CivilFromDay(DayNumber j) {
    // 4 * j wraps for |j| beyond 2^29; the divisions below are then plain, as every operand fits.
    const int32_t t = wrap::Sub(wrap::Mul(4, j), 4 * CivilEpoch + 1);
    const int32_t c = t / DaysIn400Years;             // |c| <= 14700
    int32_t d = (t - DaysIn400Years * c) / 4;         // |d| <= 36524
    const int32_t y = (4 * d + 3) / DaysIn4Years;     // |y| <= 100
    d = (4 * d + 3 - DaysIn4Years * y + 4) / 4;       // day of the March-based year, 1..366 in range
    const int32_t m = (5 * d - 3) / DaysMarchToJuly;  // 0 March .. 11 February in range
    const int32_t day = (5 * d - 3 - DaysMarchToJuly * m + 5) / 5;
    if (m >= 10) {
        return {wrap::Low16(100 * c + y + 1), wrap::Low16(m - 9), wrap::Low16(day)};
    }
    return {wrap::Low16(100 * c + y), wrap::Low16(m + 3), wrap::Low16(day)};
}

DayNumber DayFromCivil(CivilDate date) {
    const int32_t day = ClampedDay(date);
    int32_t m = date.month;
    int32_t y = date.year;
    if (m <= 2) {
        m += 9;
        y -= 1;
    } else {
        m -= 3;
    }
    // With 16-bit fields every term stays far inside 32 bits.
    return (DaysMarchToJuly * m + 2) / 5 + (DaysIn400Years * (y / 100)) / 4 + (DaysIn4Years * (y % 100)) / 4 + day +
           CivilEpoch;
}

}  // namespace tantzen

// Inside the valid range Neri and Schneider's algorithm gives the same proleptic Gregorian dates with
// unsigned arithmetic and fewer divisions; N counts days from 0000-03-01.
CivilDate CivilFromDay(DayNumber j) {
    if (!IsValidDay(j)) {
        return tantzen::CivilFromDay(j);
    }
    const uint32_t n = static_cast<uint32_t>(j - (CivilEpoch + 1));
    const uint32_t n1 = 4 * n + 3;
    const uint32_t century = n1 / DaysIn400Years;
    const uint32_t n2 = n1 % DaysIn400Years / 4 * 4 + 3;
    const uint64_t p2 = uint64_t{2939745} * n2;
    const auto yearOfCentury = static_cast<uint32_t>(p2 >> 32);
    const uint32_t dayOfYear = static_cast<uint32_t>(p2) / 2939745 / 4;  // 0 = 1 March
    const uint32_t n3 = 2141 * dayOfYear + 197913;
    const uint32_t month = n3 >> 16;  // 3..14
    const uint32_t day = (n3 & 0xFFFF) / 2141 + 1;
    const uint32_t january = dayOfYear >= 306 ? 1 : 0;
    return {static_cast<int16_t>(100 * century + yearOfCentury + january),
            static_cast<int16_t>(january ? month - 12 : month), static_cast<int16_t>(day)};
}

DayNumber DayFromCivil(CivilDate date) {
    if (date.year < 100 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
        return tantzen::DayFromCivil(date);
    }
    const uint32_t january = date.month <= 2 ? 1 : 0;
    const uint32_t year = static_cast<uint32_t>(date.year) - january;
    const uint32_t month = static_cast<uint32_t>(date.month) + 12 * january;  // 3 March .. 14 February
    const uint32_t century = year / 100;
    const uint32_t daysBeforeYear = DaysIn4Years * year / 4 - century + century / 4;
    const uint32_t daysBeforeMonth = (979 * month - 2919) / 32;
    const auto day = static_cast<uint32_t>(date.day <= 28 ? date.day : ClampedDay(date));  // no month is shorter
    return static_cast<DayNumber>(daysBeforeYear + daysBeforeMonth + day - 1) + CivilEpoch + 1;
}

bool IsLeapYear(int16_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

bool IsLeapYearOfDay(DayNumber day) { return IsLeapYear(CivilFromDay(day).year); }

int16_t DaysInMonth(int16_t month) {
    if (month < 1 || month > 12) {
        return OtherMonthLength;
    }
    return MonthLengths[month - 1];
}

int16_t DaysInMonthOfYear(int16_t year, int16_t month) {
    return month == 2 && IsLeapYear(year) ? int16_t{29} : DaysInMonth(month);
}

bool IsValidDay(DayNumber day) { return day >= FirstValidDay && day <= LastValidDay; }

int32_t WeekdayOfDay(DayNumber day) { return wrap::Add(day, 1) % 7 + 1; }

DayNumber MonthGridStart(DayNumber day, int16_t firstWeekday) {
    const CivilDate civil = CivilFromDay(day);
    const DayNumber first = DayFromCivil({civil.year, civil.month, 1});
    int16_t diff = wrap::Low16(wrap::Sub(WeekdayOfDay(first), firstWeekday));
    if (diff < 0) {
        diff = wrap::Low16(diff + 7);
    }
    return wrap::Sub(first, diff);
}

PackedDate PackedFromCivil(CivilDate date) { return date.year * 10000 + date.month * 100 + date.day; }

}  // namespace kalvor
