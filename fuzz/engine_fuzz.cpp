// Feeds arbitrary day numbers, doubles and 16-bit fields to every engine operation. The sanitizers
// catch undefined behaviour for any input; for valid inputs the documented result ranges are checked.
#include "engine/ages.h"
#include "engine/business_days.h"
#include "engine/calendar.h"
#include "engine/eras.h"
#include "engine/iso_weeks.h"
#include "engine/payment_dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace kalvor;

// Every check goes through here; the message names the rule that broke, and the abort makes
// libFuzzer store the input.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "engine_fuzz: %s\n", what);
        std::abort();
    }
}

// Expects a day in the valid range, fm in 1..12, and ws and weekday in 1..7; the entry point folds
// raw input into these before calling. Most checks compare one engine function with another, so an
// error in either shows up.
void CheckValidDay(DayNumber day, int16_t fm, int16_t ws, int32_t weekday) {
    const CivilDate c = CivilFromDay(day);
    Require(c.year >= 100 && c.year <= 9999 && c.month >= 1 && c.month <= 12, "civil fields");
    Require(c.day >= 1 && c.day <= DaysInMonthOfYear(c.year, c.month), "day of month");
    Require(DayFromCivil(c) == day, "civil round trip");
    // 2003-09-12 packs to 20030912, a form in which dates compare in calendar order.
    Require(PackedFromCivil(c) == c.year * 10000 + c.month * 100 + c.day, "packed date");
    const int32_t wd = WeekdayOfDay(day);
    Require(wd >= 1 && wd <= 7, "weekday");

    const DayNumber grid = MonthGridStart(day, ws);
    const DayNumber first = DayFromCivil({c.year, c.month, 1});
    // The grid begins on the last ws on or before the 1st, so at most 6 days earlier: September
    // 2003 starts on a Monday, and with Sunday (1) as ws its grid starts on August 31. For January
    // 0100 the grid may begin before FirstValidDay, so its validity is not asked for.
    Require(grid <= first && first - grid <= 6 && WeekdayOfDay(grid) == ws, "month grid");

    const DayNumber after = WeekdayAfter(day, weekday);
    // A step covers 1 to 7 days, so NoDay is right only when a whole week ahead would pass the
    // end. The converse does not hold: within the last week some weekdays can still be reached.
    Require(after == NoDay ? day + 7 > LastValidDay : after > day && after - day <= 7 && WeekdayOfDay(after) == weekday,
            "weekday after");
    const DayNumber before = WeekdayBefore(day, weekday);
    Require(before == NoDay ? day - 7 < FirstValidDay
                            : before < day && day - before <= 7 && WeekdayOfDay(before) == weekday,
            "weekday before");

    const int16_t year = PeriodOfDay(day, PeriodKind::Year, fm);
    const int16_t half = PeriodOfDay(day, PeriodKind::Half, fm);
    const int16_t quarter = PeriodOfDay(day, PeriodKind::Quarter, fm);
    const int16_t month = PeriodOfDay(day, PeriodKind::Month, fm);
    const int16_t era = PeriodOfDay(day, PeriodKind::Era, fm);
    const int16_t eraYear = PeriodOfDay(day, PeriodKind::EraYear, fm);
    // A result of -1 is let through because a fiscal year need not carry the calendar year's
    // number, and at the ends of the range it can fall outside 100..9999.
    Require(year == -1 || (year >= 100 && year <= 9999), "fiscal year");
    Require(half >= 1 && half <= 2 && quarter >= 1 && quarter <= 4 && month >= 1 && month <= 12, "fiscal parts");
    Require(PeriodOfDay(day, PeriodKind::Day, fm) == c.day, "day period");
    // Era and era year are either both given or both -1; one without the other is an error.
    Require((era == -1 && eraYear == -1) || (era >= 0 && era <= 3 && eraYear >= 1 && eraYear <= 99), "era");

    // Indexed by the Info constants in the loop below, so its order must stay year, half, quarter,
    // month.
    const int16_t containing[4] = {PeriodYear, HalfPeriod(half), QuarterPeriod(quarter), PeriodMonth};
    for (int16_t info = InfoYear; info <= InfoMonth; ++info) {
        // Each end can be NoDay on its own, when the period reaches past that end of the valid
        // range, so the two are checked separately.
        const DayBounds b = PeriodBounds(day, containing[info], fm);
        Require(b.first == NoDay || (IsValidDay(b.first) && b.first <= day), "first bound");
        Require(b.last == NoDay || (IsValidDay(b.last) && b.last >= day), "last bound");
        const int16_t position = DayInPeriod(day, info, fm);
        // Positions count from 1 and need only the first bound: a period running past 9999 still
        // has them. 366 is the last day of a leap year.
        Require(b.first == NoDay ? position == -1 : position == day - b.first + 1 && position <= 366, "day in period");
        const int16_t week = WeekInPeriod(day, info, fm, ws);
        // 54 is reached by a leap year whose 1st falls on the last day of a row: 366 days plus a
        // shift of 6 make 372, or 53 full rows and one day. With 365 days it would be 371, exactly
        // 53 rows.
        Require(position == -1 ? week == -1 : week >= 1 && week <= 54, "week in period");
        const int16_t weeks = WeeksInPeriod(day, containing[info], fm, ws, false);
        // Partial weeks count here, so the row holding the day is among those counted and the
        // total cannot be below its number.
        Require(b.first == NoDay || b.last == NoDay ? weeks == -1 : weeks >= week && weeks <= 54, "weeks in period");
    }
}

// A weekday list holds the days of its range on the weekday, a week apart, each one exactly when its
// occurrence in its month is selected. Checked for the first 1000 candidates: a full range has 516558.
void CheckWeekdayList(DayNumber first, DayNumber last, int32_t weekday, int32_t weekOfMonth) {
    const DayBounds range = WeekdayRange(first, last, weekday);
    if (range.first == NoDay) {
        Require(range.last == NoDay, "empty weekday range");
        return;
    }
    // WeekdayRange raises an early start to the first valid day, so the distance to the first hit
    // is measured from there.
    const DayNumber from = first < FirstValidDay ? FirstValidDay : first;
    Require(range.first >= from && range.first - from < 7 && WeekdayOfDay(range.first) == weekday,
            "weekday range start");
    Require(range.first <= range.last && range.last <= last && range.last <= LastValidDay, "weekday range end");
    // Unsigned, as in SelectedWeekdays itself, so that a negative selection is shifted as plain
    // bits.
    const auto selection = static_cast<uint32_t>(weekOfMonth);
    SelectedWeekdays days(range, weekOfMonth);
    DayNumber candidate = range.first;
    for (int n = 0; n < 1000 && candidate <= range.last; ++n, candidate += 7) {
        const CivilDate c = CivilFromDay(candidate);
        // Works each occurrence out afresh from the date, where SelectedWeekdays carries the
        // month's bounds along, so a slip in that bookkeeping shows. Day 28 is the 4th occurrence,
        // day 29 the 5th.
        const int occurrence = (c.day - 1) / 7 + 1;
        // No further such weekday fits into the month: in a month of 31 days this holds from day
        // 25 on, as 25 + 7 is 32.
        const bool lastOne = c.day + 7 > DaysInMonthOfYear(c.year, c.month);
        if ((selection >> (occurrence - 1) & 1u) != 0 || ((selection & LastOccurrenceBit) != 0 && lastOne)) {
            // Next is called only for candidates that should be selected. A day wrongly skipped or
            // wrongly returned puts the two out of step and fails here or at the end check.
            Require(days.Next() == candidate, "selected weekday");
        }
    }
    // Reached only when the candidates ran out; after a stop at 1000 the list may well have more
    // days to give.
    if (candidate > range.last) {
        Require(days.Next() == NoDay, "end of the weekday list");
    }
}

// Any day has a week date exactly when it is valid, and that week date leads back to it; any fields
// are rejected, name a day outside the range, or name the day whose week date they are.
void CheckIsoWeeks(DayNumber day, IsoWeekDate fields) {
    const IsoWeekDate iso = IsoWeekDateOfDay(day);
    char text[IsoWeekDateTextLength];
    if (!IsValidDay(day)) {
        Require(iso == NoIsoWeekDate && IsoWeekdayOfDay(day) == -1, "week date of an invalid day");
    } else {
        // Year 99 occurs because 0100-01-01 is a Friday and so still belongs to the last ISO week
        // of the year before.
        Require(iso.year >= 99 && iso.year <= 9999 && iso.week >= 1 && iso.week <= IsoWeeksInYear(iso.year),
                "ISO year and week");
        // Turns Sunday = 1 .. Saturday = 7 into Monday = 1 .. Sunday = 7: Sunday gives (1 + 5) % 7
        // + 1 = 7, Monday (2 + 5) % 7 + 1 = 1.
        Require(iso.weekday == IsoWeekdayOfDay(day) && iso.weekday == (WeekdayOfDay(day) + 5) % 7 + 1, "ISO weekday");
        Require(DayFromIsoWeekDate(iso) == day, "week date round trip");
        Require(WriteIsoWeekDateText(iso, text) == IsoWeekDateTextLength, "week date text");
    }
    // Asked for any 16-bit year, even one that no valid day has; the answer must still be 52 or
    // 53.
    const int16_t weeks = IsoWeeksInYear(fields.year);
    Require(weeks == 52 || weeks == 53, "weeks of an ISO year");
    const DayNumber named = DayFromIsoWeekDate(fields);
    const bool valid = fields.year >= 99 && fields.year <= 9999 && fields.week >= 1 && fields.week <= weeks &&
                       fields.weekday >= 1 && fields.weekday <= 7;
    // InvalidWeekDate means fields that name no week date, NoDay a proper week date outside the
    // valid range, such as Saturday of week 52 of 9999, which is 1 January 10000.
    Require(!valid ? named == InvalidWeekDate : named == NoDay || IsoWeekDateOfDay(named) == fields,
            "day of a week date");
    const int length = WriteIsoWeekDateText(fields, text);
    Require(length == 0 || length == IsoWeekDateTextLength, "week date text length");
}

void CheckSerial(double serial, DayNumber day, ClockSeconds seconds) {
    const ClockSeconds s = SecondsFromSerial(serial);
    // NaN and the infinities are left out: their fraction is NaN, which truncates to INT32_MIN.
    Require(!std::isfinite(serial) || (s >= 0 && s <= 86399), "seconds of a finite serial");
    if (IsValidDay(day) && seconds >= 0 && seconds <= 86399) {
        const double joined = SerialFromDayAndSeconds(day, seconds);
        // Holds because SecondsFromSerial moves half a second away from zero before truncating:
        // 06:00 is 0.25, read back as about 21600.5 and cut to 21600, so a rounding error in the
        // stored fraction does not lose a second.
        Require(DayFromSerial(joined) == day && SecondsFromSerial(joined) == seconds, "serial round trip");
        const ClockTime t = ClockFromSeconds(seconds);
        Require(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59,
                "clock fields");
        Require(SecondsFromClock(t) == seconds, "clock round trip");
        const double f = SerialFromSeconds(seconds);
        Require(f >= 0 && f < 1, "fraction of a day");
    }
}

// A step of n business days and the count back agree, or the range has fewer than |n| left; counts are
// antisymmetric, add up over a split, and match a day-by-day count over a short span; the holidays of a
// span ascend.
void CheckBusinessDays(const BusinessCalendar& calendar, DayNumber day, DayNumber other, int32_t n) {
    // Needs both days in the valid range, while n may be any 32-bit value.
    const DayNumber r = BusinessDayAfter(calendar, day, n);
    // A step of 0 stays put even on a holiday or weekend; moving off such a day is the task of
    // RollBusinessDay.
    if (n == 0) {
        Require(r == day, "business step of 0");
    } else if (n > 0) {
        // The starting day itself is not counted. With a Saturday and Sunday weekend and no
        // holidays, one step from Friday lands on Monday, and Saturday to Monday holds exactly one
        // business day.
        Require(r == NoDay ? BusinessDaysBetween(calendar, day + 1, LastValidDay) < n
                           : r > day && IsBusinessDayIn(calendar, r) && BusinessDaysBetween(calendar, day + 1, r) == n,
                "business step forwards");
    } else {
        // Negated in 64 bits because -n would overflow for INT32_MIN, which the unfolded step
        // count can be.
        Require(r == NoDay ? BusinessDaysBetween(calendar, FirstValidDay, day - 1) < -int64_t{n}
                           : r < day && IsBusinessDayIn(calendar, r) &&
                                 BusinessDaysBetween(calendar, r, day - 1) == -int64_t{n},
                "business step backwards");
    }

    // Roll 0 leaves the day alone, business day or not; the other four must end on a business day
    // or find none in the range.
    for (int32_t roll = 0; roll <= 4; ++roll) {
        const DayNumber rolled = RollBusinessDay(calendar, day, static_cast<Roll>(roll));
        Require(roll == 0 ? rolled == day : rolled == NoDay || IsBusinessDayIn(calendar, rolled), "a roll's result");
    }

    const DayNumber first = day < other ? day : other;
    const DayNumber last = day < other ? other : day;
    const int32_t age = AgeOn(first, last);
    // The difference of the calendar years is the upper bound; the age is lower while the birthday
    // is still to come in the last year.
    Require(age >= 0 && age <= CivilFromDay(last).year - CivilFromDay(first).year, "an age");
    Require(SchoolEntryYear(first) - CivilFromDay(first).year == 6 ||
                SchoolEntryYear(first) - CivilFromDay(first).year == 7,
            "a school entry year");
    const int32_t count = BusinessDaysBetween(calendar, first, last);
    Require(count >= 0 && count <= last - first + 1, "business days of a span");
    // A one-day span is exempt, since swapping equal ends changes nothing and its count of 1 is
    // not its own negative.
    Require(first == last || BusinessDaysBetween(calendar, last, first) == -count, "reversed business days");
    Require(BusinessDaysBetween(calendar, day, day) == (IsBusinessDayIn(calendar, day) ? 1 : 0), "one business day");
    // The slow count gives an independent answer but would take too long over millions of days, so
    // it is kept to short spans.
    if (last - first <= 800) {
        int32_t byDay = 0;
        for (DayNumber d = first; d <= last; ++d) {
            byDay += IsBusinessDayIn(calendar, d) ? 1 : 0;
        }
        Require(byDay == count, "business days counted day by day");
    }
    const DayNumber middle = first + (last - first) / 2;
    // False only for a one-day span, where middle + 1 would lie past last and turn the second half
    // into a reversed span.
    if (middle < last) {
        Require(BusinessDaysBetween(calendar, first, middle) + BusinessDaysBetween(calendar, middle + 1, last) == count,
                "business days of a split span");
    }

    // The ends are handed over in reverse on purpose: the holidays must come out ascending all the
    // same.
    HolidaysBetween holidays(calendar, last, first);
    // One day before the span, so that a holiday on its first day passes the strict comparison.
    DayNumber previous = first - 1;
    for (int i = 0; i < 1000; ++i) {
        const DayNumber h = holidays.Next();
        if (h == NoDay) {
            break;
        }
        Require(h > previous && h <= last && IsHolidayIn(calendar, h), "holidays of a span");
        previous = h;
    }
}

// An era of any table: an index into it and a year from 1, or none; the current eras place every valid day
// from 1868-09-08 on.
void CheckEra(EraTable table, EraPosition era, CivilDate date) {
    // The first day is packed as yyyymmdd, so dividing by 10000 leaves its year, which counts as
    // year 1: an era beginning on 20190501 gives 2024 - 2019 + 1 = 6 for 2024.
    Require((era.index == -1 && era.year == -1) ||
                (era.index >= 0 && static_cast<size_t>(era.index) < table.eras.size() && era.year >= 1 &&
                 era.year == date.year - table.eras[era.index].firstDay / 10000 + 1),
            "era position");
}

// Values of an era list from the input: the list stays sorted, bounded and made of four non-empty names.
void CheckEraList(FuzzedDataProvider& input, CivilDate date) {
    // Names, types and data come raw, so many values are malformed. What Add answers is not looked
    // at; only the table that results has to keep the rules.
    EraList list;
    for (int i = 0; i < 4 && input.remaining_bytes() > 0; ++i) {
        const std::string nameBytes = input.ConsumeRandomLengthString(12);
        const std::u16string name(nameBytes.begin(), nameBytes.end());
        const auto type = input.ConsumeIntegralInRange<uint32_t>(0, 8);
        const std::vector<unsigned char> data =
            input.ConsumeBytes<unsigned char>(input.ConsumeIntegralInRange<size_t>(0, 600));
        list.Add(name, type, data);
    }
    const EraTable table = list.Table();
    Require(table.eras.size() <= EraListMaxEras + 1, "era list bound");
    for (size_t i = 0; i < table.eras.size(); ++i) {
        // Strictly ascending, so two eras with the same first day cannot both be in the table.
        Require(i == 0 || table.eras[i - 1].firstDay < table.eras[i].firstDay, "era list order");
        for (const auto& name : table.eras[i].names) {
            Require(!name.empty() && name.size() <= EraListMaxDataChars, "era name");
        }
    }
    CheckEra(table, EraOf(table, date), date);
}

}  // namespace

// Draws all fixed fields first, passes them raw to the engine, then folds them into valid ranges
// for the checks with known answers. The bytes left over feed the era list and the extra days, so
// adding or moving a draw changes what a stored input means.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto day = input.ConsumeIntegral<int32_t>();
    const auto seconds = input.ConsumeIntegral<int32_t>();
    // The provider yields finite values only, which is why raw bits are drawn as a second double.
    const auto serial = input.ConsumeFloatingPoint<double>();
    const auto rawSerial = input.ConsumeIntegral<uint64_t>();  // every bit pattern: NaNs, denormals
    // Braces evaluate their elements from left to right, so the bytes go to year, month and day in
    // a fixed order.
    const CivilDate civil{input.ConsumeIntegral<int16_t>(), input.ConsumeIntegral<int16_t>(),
                          input.ConsumeIntegral<int16_t>()};
    const ClockTime clock{input.ConsumeIntegral<int16_t>(), input.ConsumeIntegral<int16_t>(),
                          input.ConsumeIntegral<int16_t>()};
    const auto small = input.ConsumeIntegral<int16_t>();
    const auto weekday32 = input.ConsumeIntegral<int32_t>();
    const bool full = input.ConsumeBool();
    const auto listEnd = input.ConsumeIntegral<int32_t>();
    const auto weekOfMonth = input.ConsumeIntegral<int32_t>();
    const auto weekend = input.ConsumeIntegral<int32_t>();
    const auto holidays = static_cast<HolidayCalendar>(input.ConsumeIntegralInRange<int32_t>(0, 3));
    const auto businessSteps = input.ConsumeIntegral<int32_t>();
    double bits;
    static_assert(sizeof bits == sizeof rawSerial);
    // Copies the bits unchanged; a cast would convert the integer's value instead.
    __builtin_memcpy(&bits, &rawSerial, sizeof bits);

    // Any input: only the sanitizers judge these.
    for (const double x : {serial, bits}) {
        (void)DayFromSerial(x);
        (void)SecondsFromSerial(x);
        // Day and seconds are still raw here, so the joined round trip is mostly skipped; the call
        // with folded values further down covers it.
        CheckSerial(x, day, seconds);
    }
    (void)CivilFromDay(day);
    (void)DayFromCivil(civil);
    (void)IsLeapYear(civil.year);
    (void)IsLeapYearOfDay(day);
    (void)DaysInMonth(civil.month);
    (void)DaysInMonthOfYear(civil.year, civil.month);
    (void)WeekdayOfDay(day);
    (void)ClockFromSeconds(seconds);
    (void)SecondsFromClock(clock);
    (void)SerialFromDay(day);
    (void)SerialFromSeconds(seconds);
    (void)SerialFromDayAndSeconds(day, seconds);
    (void)MonthGridStart(day, small);
    (void)PackedFromCivil(civil);
    (void)EraOfDate(civil);
    (void)PeriodOfDay(day, static_cast<PeriodKind>(small), civil.month);
    (void)PeriodBounds(day, small, civil.month);
    (void)DayInPeriod(day, small, civil.month);
    (void)WeekInPeriod(day, small, civil.month, clock.hour);
    (void)WeeksInPeriod(day, small, civil.month, clock.hour, full);
    (void)WeekdayAfter(day, weekday32);
    (void)WeekdayBefore(day, weekday32);
    (void)WeekdayRange(day, listEnd, weekday32);
    (void)NationalHolidayOf(day);
    (void)HolidayKindName(static_cast<HolidayKind>(small & 0xFF), static_cast<HolidayLanguage>(weekday32));
    // Without company days; the calendar built near the end adds them, so both cases are run.
    const BusinessCalendar plain{holidays, weekend, nullptr};
    (void)BusinessDayAfter(plain, day, businessSteps);
    (void)RollBusinessDay(plain, day, static_cast<Roll>(weekday32));
    (void)PaymentDayOf(plain, day, {small, businessSteps, clock.hour, static_cast<Roll>(weekday32)});
    (void)ClosingRank(day);
    (void)BusinessDaysBetween(plain, day, listEnd);
    (void)HolidaysBetween(plain, day, listEnd).Next();

    // Valid inputs: the documented ranges. The day is folded into the valid range so most runs reach it.
    const DayNumber valid =
        FirstValidDay +
        static_cast<DayNumber>(static_cast<uint32_t>(day) % static_cast<uint32_t>(LastValidDay - FirstValidDay + 1));
    // The cast to unsigned comes first because % keeps the sign: -1 % 12 + 1 would be 0, while
    // 65535 % 12 + 1 is 4.
    const auto fm = static_cast<int16_t>(static_cast<uint16_t>(small) % 12 + 1);
    const auto ws = static_cast<int16_t>(static_cast<uint16_t>(clock.minute) % 7 + 1);
    const auto weekday = static_cast<int32_t>(static_cast<uint32_t>(weekday32) % 7 + 1);
    CheckValidDay(valid, fm, ws, weekday);
    // Raw ends test the clamping to the valid range, as well as reversed and empty ranges.
    CheckWeekdayList(day, listEnd, weekday, weekOfMonth);
    // At most 3999 days, thus no more than 572 candidates: the limit of 1000 is never met and the
    // end of the list is always checked.
    CheckWeekdayList(valid, valid + static_cast<DayNumber>(static_cast<uint32_t>(listEnd) % 4000), weekday,
                     weekOfMonth);
    CheckIsoWeeks(day, {civil.year, civil.month, civil.day});
    // Gives 99..9999, every year that the week date of a valid day can have.
    const auto isoYear = static_cast<int16_t>(99 + static_cast<uint16_t>(civil.year) % 9901);
    // Week 53 is drawn for years of 52 weeks too, which must then be rejected.
    const auto isoWeek = static_cast<int16_t>(static_cast<uint16_t>(civil.month) % 53 + 1);
    const auto isoWeekday = static_cast<int16_t>(static_cast<uint16_t>(civil.day) % 7 + 1);
    CheckIsoWeeks(valid, {isoYear, isoWeek, isoWeekday});
    CheckSerial(serial, valid, static_cast<ClockSeconds>(static_cast<uint32_t>(seconds) % 86400));

    const CivilDate validCivil = CivilFromDay(valid);
    for (const EraTable table : {ClassicEras(), CurrentEras()}) {
        CheckEra(table, EraOf(table, validCivil), validCivil);
        (void)EraOf(table, civil);
        (void)EraOfDay(table, day, small);
    }
    const EraPosition current = EraOfDay(CurrentEras(), valid, 1);
    // Tested in both directions: no era before 1868-09-08, and no gap from that day to the end of
    // the range.
    Require((current.index >= 0) == (PackedFromCivil(validCivil) >= 18680908), "current eras from Meiji on");
    CheckEraList(input, validCivil);

    // Extra holidays around the day, so that steps and spans meet them, and now and then any day number.
    std::vector<DayNumber> extraDays;
    // An offset of up to 400 days matches the reach of the near span below, so its steps and
    // counts do meet these days.
    while (extraDays.size() < 64 && input.remaining_bytes() > 0) {
        extraDays.push_back(input.ConsumeBool() ? input.ConsumeIntegral<int32_t>()
                                                : valid + input.ConsumeIntegralInRange<int32_t>(-400, 400));
    }
    // Every third of them a workday as well, every other one a workday only.
    std::vector<DayNumber> extraHolidays;
    std::vector<DayNumber> workdays;
    for (size_t i = 0; i < extraDays.size(); ++i) {
        (i % 2 == 0 ? extraHolidays : workdays).push_back(extraDays[i]);
        // Index 0 goes into both lists, 1 into workdays, 2 into holidays, and 3 into workdays
        // twice. The lists therefore hold duplicates, stand in no order and contradict each other,
        // and the engine has to cope with all of that.
        if (i % 3 == 0) {
            workdays.push_back(extraDays[i]);
        }
    }
    const CompanyDays extra{ExtraDayList(extraHolidays), ExtraDayList(workdays)};
    // Holds the address of extra, which must therefore outlive every use of the calendar.
    const BusinessCalendar calendar{holidays, weekend, &extra};
    const DayNumber other =
        FirstValidDay + static_cast<DayNumber>(static_cast<uint32_t>(listEnd) %
                                               static_cast<uint32_t>(LastValidDay - FirstValidDay + 1));
    // Lies from 400 days before to 400 after, cut off at the ends of the range, so the day-by-day
    // count always applies to it.
    const DayNumber near = std::clamp(valid + static_cast<DayNumber>(static_cast<uint32_t>(listEnd) % 801) - 400,
                                      FirstValidDay, LastValidDay);
    // The raw step count is mostly far larger than the number of days in the range and so tests
    // running out; the two calls below use steps under 2000 and under 400, which mostly find a
    // day.
    CheckBusinessDays(calendar, valid, other, businessSteps);
    CheckBusinessDays(calendar, valid, near, businessSteps % 2000);
    CheckBusinessDays(plain, valid, near, businessSteps % 400);
    return 0;
}
