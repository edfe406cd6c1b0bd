// The calendar engine: pure arithmetic on Julian Day Numbers and seconds since midnight.
// No platform or COM types. Integer arithmetic follows 32-bit two's complement (it wraps where
// the formulas overflow) and 16-bit fields are narrowed by keeping their low 16 bits.
#pragma once

#include <cstdint>

namespace kalvor {

using DayNumber = int32_t;     // Julian Day Number; 2000-01-01 is 2451545
using ClockSeconds = int32_t;  // seconds since local midnight, 0..86399 for a real time
using PackedDate = int32_t;    // year * 10000 + month * 100 + day

inline constexpr DayNumber NoDay = -1;                // no such day, or a result out of range
inline constexpr DayNumber NullDay = -2;              // the date object holds NULL
inline constexpr ClockSeconds NullSeconds = NullDay;  // the same marker in a seconds field

inline constexpr DayNumber FirstValidDay = 1757585;  // 0100-01-01
inline constexpr DayNumber LastValidDay = 5373484;   // 9999-12-31
inline constexpr DayNumber OleEpochDay = 2415019;    // 1899-12-30, OLE Automation date 0

// What DaysInMonth answers for a month outside 1..12 (reachable only from day numbers before 0000-03-01):
// the longest month length, so that DayFromCivil clamps nothing a real month could hold.
inline constexpr int16_t OtherMonthLength = 31;

struct CivilDate {
    int16_t year;
    int16_t month;
    int16_t day;
    bool operator==(const CivilDate&) const = default;
};

struct ClockTime {
    int16_t hour;
    int16_t minute;
    int16_t second;
    bool operator==(const ClockTime&) const = default;
};

struct DayBounds {
    DayNumber first;
    DayNumber last;
    bool operator==(const DayBounds&) const = default;
};

// Selector of PeriodOfDay; any other int16 value is accepted and answers -1.
enum class PeriodKind : int16_t { Year = 0, Half = 1, Quarter = 2, Month = 3, Day = 4, Era = 5, EraYear = 6 };

// Period selectors of PeriodBounds and WeeksInPeriod (the values of qrvPeriodsConst).
inline constexpr int16_t PeriodYear = 0;
inline constexpr int16_t PeriodFirstHalf = 1;
inline constexpr int16_t PeriodSecondHalf = 2;
inline constexpr int16_t PeriodFirstQuarter = 3;
inline constexpr int16_t PeriodSecondQuarter = 4;
inline constexpr int16_t PeriodThirdQuarter = 5;
inline constexpr int16_t PeriodFourthQuarter = 6;
inline constexpr int16_t PeriodMonth = 7;

// The selector of half 1..2 and of quarter 1..4, as PeriodOfDay numbers them.
constexpr int16_t HalfPeriod(int16_t half) { return static_cast<int16_t>(PeriodFirstHalf + half - 1); }
constexpr int16_t QuarterPeriod(int16_t quarter) { return static_cast<int16_t>(PeriodFirstQuarter + quarter - 1); }

// Containing-period selectors of DayInPeriod and WeekInPeriod (the values of qrvTypeInfoConst).
inline constexpr int16_t InfoYear = 0;
inline constexpr int16_t InfoHalf = 1;
inline constexpr int16_t InfoQuarter = 2;
inline constexpr int16_t InfoMonth = 3;

// Day numbers, civil dates, clock times and OLE Automation dates (civil.cpp, serial.cpp).
CivilDate CivilFromDay(DayNumber day);
DayNumber DayFromCivil(CivilDate date);
bool IsLeapYear(int16_t year);
bool IsLeapYearOfDay(DayNumber day);
int16_t DaysInMonth(int16_t month);
int16_t DaysInMonthOfYear(int16_t year, int16_t month);  // with the 29th of February of a leap year
bool IsValidDay(DayNumber day);
int32_t WeekdayOfDay(DayNumber day);  // 1 Sunday .. 7 Saturday
ClockTime ClockFromSeconds(ClockSeconds seconds);
ClockSeconds SecondsFromClock(ClockTime time);
double SerialFromDay(DayNumber day);
DayNumber DayFromSerial(double serial);
double SerialFromSeconds(ClockSeconds seconds);
ClockSeconds SecondsFromSerial(double serial);
double SerialFromDayAndSeconds(DayNumber day, ClockSeconds seconds);
bool IsValidSerial(double serial);  // finite, with its date part in 0100-01-01..9999-12-31
DayNumber MonthGridStart(DayNumber day, int16_t firstWeekday);
PackedDate PackedFromCivil(CivilDate date);

// Japanese eras (eras.cpp): era index * 1000 + era year, or -1.
int16_t EraOfDate(CivilDate date);

// Calendar and fiscal periods (periods.cpp); fm is the first month of the year, 1..12.
int16_t PeriodOfDay(DayNumber day, PeriodKind kind, int16_t fm);
DayBounds PeriodBounds(DayNumber day, int16_t period, int16_t fm);

// Days and weeks within periods (weeks.cpp); ws 0 counts 7-day blocks, 1..7 rows from that weekday.
int16_t DayInPeriod(DayNumber day, int16_t info, int16_t fm);
int16_t WeekInPeriod(DayNumber day, int16_t info, int16_t fm, int16_t ws);
int16_t WeeksInPeriod(DayNumber day, int16_t period, int16_t fm, int16_t ws, bool fullWeeksOnly);

// Weekday steps (weekday_steps.cpp): strictly after / before, NoDay outside 0100..9999.
DayNumber WeekdayAfter(DayNumber day, int32_t weekday);
DayNumber WeekdayBefore(DayNumber day, int32_t weekday);

// Lists of one weekday's days (weekday_lists.cpp).
// The selector bit of a weekday's last occurrence in its month (qrvLastWeek); bit n-1 selects the nth.
inline constexpr int32_t LastOccurrenceBit = 32;

// first..last clipped to 0100-01-01..9999-12-31, its first day moved on to the first that falls on
// weekday (1..7): the days that a list of that weekday can hold. {NoDay, NoDay} when none is left.
DayBounds WeekdayRange(DayNumber first, DayNumber last, int32_t weekday);

// The days of a WeekdayRange, a week apart and in ascending order, that weekOfMonth selects.
class SelectedWeekdays {
public:
    SelectedWeekdays(DayBounds range, int32_t weekOfMonth);
    DayNumber Next();  // NoDay once the range is done

private:
    DayNumber day_;
    DayNumber last_;
    uint32_t weekOfMonth_;
    int16_t year_;
    int16_t month_;
    DayNumber monthFirst_;
    DayNumber monthLast_;
};

// The local date and time of one reading of the clock, to the second.
struct LocalMoment {
    DayNumber day;
    ClockSeconds seconds;
    bool operator==(const LocalMoment&) const = default;
};

// Platform readers (platform_windows.cpp or platform_posix.cpp). The date and the time come from one
// reading, so that a moment read across midnight is never the new day's time with the old day's date.
LocalMoment LocalNow();
int32_t LocaleFirstWeekday();  // 1 Sunday .. 7 Saturday

}  // namespace kalvor
