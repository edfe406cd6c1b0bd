// Japanese national holidays under the Act on National Holidays, 1948-07-20..2150-12-31: a constant
// table built once per process on first use, without allocating, and shared by every caller.
#pragma once

#include "engine/calendar.h"
#include "engine/day_index.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kalvor {

// What makes a day a national holiday.
enum class HolidayKind : uint8_t {
    None,  // not a national holiday
    NewYearsDay,
    ComingOfAgeDay,
    NationalFoundationDay,
    EmperorsBirthday,
    VernalEquinoxDay,
    GreeneryDay,
    ShowaDay,
    ConstitutionMemorialDay,
    ChildrensDay,
    MarineDay,
    MountainDay,
    RespectForTheAgedDay,
    AutumnalEquinoxDay,
    HealthAndSportsDay,
    SportsDay,
    CultureDay,
    LaborThanksgivingDay,
    // Days that a law of their own made holidays, once.
    CrownPrinceAkihitoWedding,
    EmperorShowaFuneral,
    EnthronementCeremony,
    CrownPrinceNaruhitoWedding,
    EmperorsEnthronementDay,
    EnthronementCeremonyDay,
    Substitute,  // after a Sunday holiday
    Citizens,    // between two holidays
};

// The languages of holiday names (the values of qrvHolidayNameConst).
enum class HolidayLanguage : int32_t { Japanese = 0, English = 1 };

inline constexpr DayNumber FirstHolidayDay = 2432753;  // 1948-07-20, the day the Act took effect
inline constexpr DayNumber LastHolidayDay = 2506696;   // 2150-12-31
inline constexpr size_t MaxNationalHolidays = 3400;    // room for the 3320 days of the table

// The holiday that a day is; None for any other day, and for every day outside the table's range.
HolidayKind NationalHolidayOf(DayNumber day);

// The name of a holiday, UTF-16, the English one with a plain apostrophe; empty for None and for a kind
// or a language outside its enumeration.
std::u16string_view HolidayKindName(HolidayKind kind, HolidayLanguage language);

// Every day of the table, ascending, with its category (weekday, none marked) for counting.
DayIndex NationalHolidayIndex();

}  // namespace kalvor
