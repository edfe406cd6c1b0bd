// The table of Japanese national holidays, built from the rules of each year, the one-off days, and the
// substitute and citizens' holidays that those give.
#include "engine/holidays.h"

#include "engine/built_once.h"

#include <algorithm>
#include <array>

namespace kalvor {

namespace {

using Kind = HolidayKind;

// Open-ended rules run to LastYear, and the last row of Equinoxes and LastHolidayDay must end with
// it. Of 1948 only the part from FirstHolidayDay on stays in the table.
constexpr int16_t FirstYear = 1948;
constexpr int16_t LastYear = 2150;
constexpr int32_t Sunday = 1;
constexpr int32_t Monday = 2;

// A holiday on a fixed day of a month, or, when day is 0, on the nthMonday'th Monday of it.
struct Rule {
    Kind kind;
    int16_t month;
    int16_t day;
    int16_t nthMonday;
    int16_t firstYear;
    int16_t lastYear;
};

// A holiday whose date changed has one row for each period. The periods of one kind must not
// overlap, or a year would get the holiday twice. A gap leaves it out: 2019 has no Emperor's
// Birthday.
constexpr Rule Rules[] = {
    {Kind::NewYearsDay, 1, 1, 0, 1949, LastYear},
    {Kind::ComingOfAgeDay, 1, 15, 0, 1949, 1999},
    {Kind::ComingOfAgeDay, 1, 0, 2, 2000, LastYear},
    {Kind::NationalFoundationDay, 2, 11, 0, 1967, LastYear},
    {Kind::EmperorsBirthday, 4, 29, 0, 1949, 1988},
    {Kind::EmperorsBirthday, 12, 23, 0, 1989, 2018},
    {Kind::EmperorsBirthday, 2, 23, 0, 2020, LastYear},
    {Kind::GreeneryDay, 4, 29, 0, 1989, 2006},
    {Kind::GreeneryDay, 5, 4, 0, 2007, LastYear},
    {Kind::ShowaDay, 4, 29, 0, 2007, LastYear},
    {Kind::ConstitutionMemorialDay, 5, 3, 0, 1949, LastYear},
    {Kind::ChildrensDay, 5, 5, 0, 1949, LastYear},
    {Kind::MarineDay, 7, 20, 0, 1996, 2002},
    {Kind::MarineDay, 7, 0, 3, 2003, LastYear},
    {Kind::MountainDay, 8, 11, 0, 2016, LastYear},
    {Kind::RespectForTheAgedDay, 9, 15, 0, 1966, 2002},
    {Kind::RespectForTheAgedDay, 9, 0, 3, 2003, LastYear},
    {Kind::HealthAndSportsDay, 10, 10, 0, 1966, 1999},
    {Kind::HealthAndSportsDay, 10, 0, 2, 2000, 2019},
    {Kind::SportsDay, 10, 0, 2, 2020, LastYear},
    {Kind::CultureDay, 11, 3, 0, 1948, LastYear},
    {Kind::LaborThanksgivingDay, 11, 23, 0, 1948, LastYear},
};

struct DatedHoliday {
    Kind kind;
    CivilDate date;
};

// The Olympic years put three holidays on other days.
constexpr DatedHoliday Moves[] = {
    {Kind::MarineDay, {2020, 7, 23}}, {Kind::SportsDay, {2020, 7, 24}}, {Kind::MountainDay, {2020, 8, 10}},
    {Kind::MarineDay, {2021, 7, 22}}, {Kind::SportsDay, {2021, 7, 23}}, {Kind::MountainDay, {2021, 8, 8}},
};

// Where the formula misses the astronomical equinox day: the autumnal equinox of 2107 falls at 23:37 Japan
// Standard Time on September 23, not on the 24th.
constexpr DatedHoliday EquinoxMends[] = {{Kind::AutumnalEquinoxDay, {2107, 9, 23}}};

constexpr DatedHoliday OneOffs[] = {
    {Kind::CrownPrinceAkihitoWedding, {1959, 4, 10}}, {Kind::EmperorShowaFuneral, {1989, 2, 24}},
    {Kind::EnthronementCeremony, {1990, 11, 12}},     {Kind::CrownPrinceNaruhitoWedding, {1993, 6, 9}},
    {Kind::EmperorsEnthronementDay, {2019, 5, 1}},    {Kind::EnthronementCeremonyDay, {2019, 10, 22}},
};

// The equinox day of March or September: int(base + 0.242194 n - int((year - leapBase) / 4)) with
// n = year - 1980, in millionths of a day so that the truncations are exact (all terms fit 32 bits,
// and the sum is positive, so integer division truncates as int() does).
struct EquinoxFormula {
    int16_t firstYear;
    int16_t lastYear;
    // With 1983 as the base, division toward zero counts leap days as rounding down from 1980
    // would: 1979 gives -4 / 4 = -1, where -1 / 4 would give 0.
    int16_t leapBase;
    int32_t vernal;
    int32_t autumnal;
};

// The rows must cover FirstYear to LastYear without overlap, because a year gets its equinoxes
// from whichever rows match it.
constexpr EquinoxFormula Equinoxes[] = {
    {1948, 1979, 1983, 20835700, 23258800},
    {1980, 2099, 1980, 20843100, 23248800},
    {2100, 2150, 1980, 21851000, 24248800},
};

constexpr int32_t Millionths = 1000000;
constexpr int32_t YearDrift = 242194;  // millionths of a day per year

// For March 2024, n is 44 and leaps is 11: 20843100 + 10656536 - 11000000 = 20499636, so the
// equinox is the 20th.
int16_t EquinoxDay(const EquinoxFormula& f, int16_t year, int32_t base) {
    const int32_t n = year - 1980;
    const int32_t leaps = (year - f.leapBase) / 4;  // toward zero, also for the years before 1983
    return static_cast<int16_t>((base + YearDrift * n - Millionths * leaps) / Millionths);
}

// A mend is matched by kind and year and replaces the whole date. For autumn 2107 the formula
// gives 24007438 millionths, the 24th, which becomes the 23rd.
DayNumber EquinoxDate(Kind kind, CivilDate formula) {
    for (const DatedHoliday& mend : EquinoxMends) {
        if (mend.kind == kind && mend.date.year == formula.year) {
            return DayFromCivil(mend.date);
        }
    }
    return DayFromCivil(formula);
}

DayNumber RuleDay(const Rule& rule, int16_t year) {
    // A move replaces the usual day, so it is looked up first. It takes effect only in a year that
    // a rule of its kind covers, since other rules never get here.
    for (const DatedHoliday& move : Moves) {
        if (move.kind == rule.kind && move.date.year == year) {
            return DayFromCivil(move.date);
        }
    }
    if (rule.day != 0) {
        return DayFromCivil({year, rule.month, rule.day});
    }
    const DayNumber first = DayFromCivil({year, rule.month, 1});
    // Counting from the day before the 1st lets a Monday on the 1st count as the first one.
    // January 2024 begins on a Monday, so its second Monday is the 8th.
    return WeekdayAfter(first - 1, Monday) + 7 * (rule.nthMonday - 1);
}

struct Entry {
    DayNumber day;
    Kind kind;
};

// days[i] and kinds[i] describe the same holiday. Only the first size elements are in use, so
// searches and views must stop there, not at the arrays' ends.
struct Table {
    std::array<DayNumber, MaxNationalHolidays> days;
    std::array<Kind, MaxNationalHolidays> kinds;
    std::array<uint8_t, MaxNationalHolidays> categories;  // every day of rank 0
    std::array<CategoryCounts, IndexBlocks(MaxNationalHolidays)> blocks;
    size_t size;
};

// Entries in fixed storage, so that building the table cannot fail; nothing from before the Act.
class EntryList {
public:
    void Add(DayNumber day, Kind kind) {
        if (day >= FirstHolidayDay && size_ < entries_.size()) {
            entries_[size_++] = {day, kind};
        }
    }
    // Covers the entries present at the call. Later additions lie behind the span and leave it
    // valid, because the storage does not move.
    std::span<Entry> All() { return {entries_.data(), size_}; }

private:
    std::array<Entry, MaxNationalHolidays> entries_{};
    size_t size_ = 0;
};

// Compares the day alone, so a binary search finds an entry whatever its kind; the probes pass
// Kind::None.
bool EarlierEntry(const Entry& a, const Entry& b) { return a.day < b.day; }

// The days of the rules and the one-off days, ascending: the holidays that the substitute and citizens'
// rules look at.
void AddNationalHolidays(EntryList& list) {
    for (int16_t year = FirstYear; year <= LastYear; ++year) {
        for (const Rule& rule : Rules) {
            if (year >= rule.firstYear && year <= rule.lastYear) {
                list.Add(RuleDay(rule, year), rule.kind);
            }
        }
        for (const EquinoxFormula& f : Equinoxes) {
            if (year >= f.firstYear && year <= f.lastYear) {
                list.Add(EquinoxDate(Kind::VernalEquinoxDay, {year, 3, EquinoxDay(f, year, f.vernal)}),
                         Kind::VernalEquinoxDay);
                list.Add(EquinoxDate(Kind::AutumnalEquinoxDay, {year, 9, EquinoxDay(f, year, f.autumnal)}),
                         Kind::AutumnalEquinoxDay);
            }
        }
    }
    for (const DatedHoliday& day : OneOffs) {
        list.Add(DayFromCivil(day.date), day.kind);
    }
    // Rules are not in date order within a year and the one-offs come last, but the next step
    // needs sorted days for its binary searches and for comparing neighbours.
    std::sort(list.All().begin(), list.All().end(), EarlierEntry);
}

constexpr DayNumber SubstitutesFrom = 2441785;  // 1973-04-12
constexpr DayNumber CitizensFrom = 2446427;     // 1985-12-27
constexpr DayNumber RevisedFrom = 2454102;      // 2007-01-01: longer substitute chains, citizens' on Sundays

// Expects the list sorted. The national span is taken before anything is added, so substitutes and
// citizens' days do not give rise to further ones.
void AddSubstitutesAndCitizens(EntryList& list) {
    const std::span<const Entry> national = list.All();
    const auto isNational = [national](DayNumber day) {
        return std::binary_search(national.begin(), national.end(), Entry{day, Kind::None}, EarlierEntry);
    };
    // The substitutes, ascending as their Sundays are, before the citizens' days that they pre-empt.
    const size_t substitutesBegin = national.size();
    for (const Entry& holiday : national) {
        if (holiday.day < SubstitutesFrom || WeekdayOfDay(holiday.day) != Sunday) {
            continue;
        }
        DayNumber next = holiday.day + 1;
        if (holiday.day < RevisedFrom) {
            if (!isNational(next)) {
                list.Add(next, Kind::Substitute);
            }
            continue;
        }
        // Passes over the holidays that follow the Sunday: 2015-05-03 is a Sunday, May 4 and 5 are
        // holidays, so the substitute is May 6.
        while (isNational(next)) {
            ++next;
        }
        list.Add(next, Kind::Substitute);
    }
    // Taken before the first citizens' day is added, so it holds the substitutes alone, in
    // ascending order.
    const std::span<const Entry> substitutes = list.All().subspan(substitutesBegin);
    for (size_t i = 1; i < national.size(); ++i) {
        const DayNumber between = national[i - 1].day + 1;
        // The two holidays must be exactly two days apart: 2015-09-21 and 2015-09-23 make the 22nd
        // a citizens' holiday. Before 2007 a Sunday between them does not count, like 1986-05-04.
        // A day that is already a substitute, like 1998-05-04 after Sunday May 3, is not entered
        // twice.
        if (national[i].day != between + 1 || between < CitizensFrom ||
            (between < RevisedFrom && WeekdayOfDay(between) == Sunday) ||
            std::binary_search(substitutes.begin(), substitutes.end(), Entry{between, Kind::None}, EarlierEntry)) {
            continue;
        }
        list.Add(between, Kind::Citizens);
    }
}

void BuildTable(Table& table) {
    EntryList list;
    AddNationalHolidays(list);
    AddSubstitutesAndCitizens(list);
    const std::span<Entry> all = list.All();
    // Sorted again, because the substitutes and citizens' days were appended behind the national
    // holidays.
    std::sort(all.begin(), all.end(), EarlierEntry);
    table.size = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        table.days[i] = all[i].day;
        table.kinds[i] = all[i].kind;
    }
    IndexDays({table.days.data(), table.size}, {table.categories.data(), table.size},
              {table.blocks.data(), IndexBlocks(table.size)});
}

// The object is initialized without start-up code, so a caller in another static initializer can
// already use it; BuildTable runs on first use.
constinit BuiltOnce<Table, BuildTable> holidayTable;

const Table& HolidayTable() { return holidayTable.Get(); }

struct HolidayNames {
    std::u16string_view japanese;
    std::u16string_view english;
};

// By HolidayKind.
constexpr HolidayNames Names[] = {
    {u"", u""},
    {u"元日", u"New Year's Day"},
    {u"成人の日", u"Coming of Age Day"},
    {u"建国記念の日", u"National Foundation Day"},
    {u"天皇誕生日", u"The Emperor's Birthday"},
    {u"春分の日", u"Vernal Equinox Day"},
    {u"みどりの日", u"Greenery Day"},
    {u"昭和の日", u"Showa Day"},
    {u"憲法記念日", u"Constitution Memorial Day"},
    {u"こどもの日", u"Children's Day"},
    {u"海の日", u"Marine Day"},
    {u"山の日", u"Mountain Day"},
    {u"敬老の日", u"Respect for the Aged Day"},
    {u"秋分の日", u"Autumnal Equinox Day"},
    {u"体育の日", u"Health and Sports Day"},
    {u"スポーツの日", u"Sports Day"},
    {u"文化の日", u"Culture Day"},
    {u"勤労感謝の日", u"Labor Thanksgiving Day"},
    {u"皇太子明仁親王の結婚の儀", u"The Wedding Ceremony of Crown Prince Akihito"},
    {u"昭和天皇の大喪の礼", u"The Funeral Ceremony of Emperor Showa"},
    {u"即位礼正殿の儀", u"The Enthronement Ceremony"},
    {u"皇太子徳仁親王の結婚の儀", u"The Wedding Ceremony of Crown Prince Naruhito"},
    {u"天皇の即位の日", u"The Emperor's Enthronement Day"},
    {u"即位礼正殿の儀の行われる日", u"The Enthronement Ceremony Day"},
    {u"振替休日", u"Substitute Holiday"},
    {u"国民の休日", u"Citizens' Holiday"},
};
// Checks the number of rows, not their order. A new kind needs its row at the same position, and
// Citizens must stay the last kind.
static_assert(std::size(Names) == static_cast<size_t>(Kind::Citizens) + 1);

}  // namespace

HolidayKind NationalHolidayOf(DayNumber day) {
    // A day outside the range is answered here, before the table is touched or built.
    if (day < FirstHolidayDay || day > LastHolidayDay) {
        return Kind::None;
    }
    const Table& table = HolidayTable();
    const auto end = table.days.begin() + static_cast<std::ptrdiff_t>(table.size);
    const auto found = std::lower_bound(table.days.begin(), end, day);
    return found != end && *found == day ? table.kinds[static_cast<size_t>(found - table.days.begin())] : Kind::None;
}

std::u16string_view HolidayKindName(HolidayKind kind, HolidayLanguage language) {
    const auto index = static_cast<size_t>(kind);
    if (index >= std::size(Names)) {
        return {};
    }
    switch (language) {
        case HolidayLanguage::Japanese: return Names[index].japanese;
        case HolidayLanguage::English: return Names[index].english;
    }
    // Reached when language holds a value outside its enumeration, which a cast from an integer
    // can produce.
    return {};
}

// The spans point into the static table, so they need no owner. They are cut to the days in use,
// not to the capacity.
DayIndex NationalHolidayIndex() {
    const Table& table = HolidayTable();
    return {{table.days.data(), table.size},
            {table.categories.data(), table.size},
            {table.blocks.data(), IndexBlocks(table.size)}};
}

}  // namespace kalvor
