#include "engine/calendar.h"
#include "engine/eras.h"
#include "tests/engine/civil_day.h"

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// An era as a reader of the tables would write it down, compared as (year, month, day).
struct ReferenceEra {
    int year;
    int month;
    int day;
    std::u16string kanji;
    std::u16string english;
};

const std::vector<ReferenceEra> ClassicReference = {
    {1868, 9, 8, u"明治", u"Meiji"},
    {1912, 7, 30, u"大正", u"Taisho"},
    {1926, 12, 25, u"昭和", u"Showa"},
    {1989, 1, 8, u"平成", u"Heisei"},
};
const std::vector<ReferenceEra> CurrentReference = {
    {1868, 9, 8, u"明治", u"Meiji"},  {1912, 7, 30, u"大正", u"Taisho"}, {1926, 12, 25, u"昭和", u"Showa"},
    {1989, 1, 8, u"平成", u"Heisei"}, {2019, 5, 1, u"令和", u"Reiwa"},
};
// Windows' own list starts Meiji on 1868-01-01; a tester adds an era, here from 2030-01-01.
const std::vector<ReferenceEra> SystemReference = {
    {1868, 1, 1, u"明治", u"Meiji"},  {1912, 7, 30, u"大正", u"Taisho"}, {1926, 12, 25, u"昭和", u"Showa"},
    {1989, 1, 8, u"平成", u"Heisei"}, {2019, 5, 1, u"令和", u"Reiwa"},   {2030, 1, 1, u"試験", u"Test"},
};

// The eras in an order other than their dates', as the registry may enumerate them.
void AddSystemList(EraList& list) {
    static const struct {
        const char16_t* name;
        const char16_t* data;
    } values[] = {
        {u"2030 01 01", u"試験_試_Test_X"},   {u"1868 01 01", u"明治_明_Meiji_M"}, {u"1926 12 25", u"昭和_昭_Showa_S"},
        {u"1912 07 30", u"大正_大_Taisho_T"}, {u"2019 05 01", u"令和_令_Reiwa_R"}, {u"1989 01 08", u"平成_平_Heisei_H"},
    };
    for (const auto& v : values) {
        const std::u16string data = std::u16string(v.data) + u'\0';
        ASSERT_TRUE(list.Add(v.name, EraListStringType,
                             {reinterpret_cast<const unsigned char*>(data.data()), data.size() * 2}));
    }
}

// Era of the date (y, m, d) by the reference: the last era that begins on or before it.
EraPosition ReferencePosition(const std::vector<ReferenceEra>& eras, int endYear, int y, int m, int d) {
    if (y >= endYear) {
        return {-1, -1};
    }
    for (size_t i = eras.size(); i-- > 0;) {
        if (std::tie(y, m, d) >= std::tie(eras[i].year, eras[i].month, eras[i].day)) {
            return {static_cast<int32_t>(i), y - eras[i].year + 1};
        }
    }
    return {-1, -1};
}

struct Setting {
    const char* name;
    EraTable table;
    const std::vector<ReferenceEra>& reference;
    int endYear;  // the first year with no era
};

std::vector<Setting> Settings(const EraList& system) {
    return {{"classic", ClassicEras(), ClassicReference, 2088},
            {"current", CurrentEras(), CurrentReference, 10000},
            {"system", system.Table(), SystemReference, 10000}};
}

TEST(EraTables, EveryDayOfTheBoundaryYearsMatchesTheReference) {
    using namespace std::chrono;
    EraList system;
    AddSystemList(system);
    ASSERT_TRUE(system.Usable());
    static const int ranges[][2] = {{1868, 1870}, {1988, 1990}, {2018, 2020}, {2029, 2030}, {2087, 2089}, {9998, 9999}};
    for (const Setting& s : Settings(system)) {
        for (const auto& range : ranges) {
            for (sys_days t = year(range[0]) / January / 1; t <= year(range[1]) / December / 31; t += days(1)) {
                const year_month_day ymd(t);
                const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
                const DayNumber day = Day(int16_t(y), int16_t(m), int16_t(d));
                const EraPosition expected = ReferencePosition(s.reference, s.endYear, y, m, d);
                ASSERT_EQ(EraOfDay(s.table, day, 1), expected) << s.name << ' ' << y << '-' << m << '-' << d;
                if (expected.index >= 0) {
                    const Era& era = s.table.eras[expected.index];
                    ASSERT_EQ(era.names[0], s.reference[expected.index].kanji) << s.name;
                    ASSERT_EQ(era.names[2], s.reference[expected.index].english) << s.name;
                }
            }
        }
    }
}

// The era of the fiscal date: the fiscal year's number with the day's own month and day, so a fiscal
// year can show two eras and a 29 February that the fiscal year lacks is placed by its value.
TEST(EraTables, FiscalErasAcrossTheStartOfReiwa) {
    using namespace std::chrono;
    EraList system;
    AddSystemList(system);
    for (const Setting& s : Settings(system)) {
        for (int16_t fm = 1; fm <= 12; ++fm) {
            for (sys_days t = 2018y / January / 1; t <= 2021y / December / 31; t += days(1)) {
                const year_month_day ymd(t);
                const int m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
                const int fiscalYear = int(ymd.year()) - (m < fm ? 1 : 0);
                const DayNumber day = Day(int16_t(int(ymd.year())), int16_t(m), int16_t(d));
                ASSERT_EQ(EraOfDay(s.table, day, fm), ReferencePosition(s.reference, s.endYear, fiscalYear, m, d))
                    << s.name << " fm " << fm << ' ' << CivilFromDay(day);
            }
        }
    }
}

TEST(EraTables, WorkedExamples) {
    static const struct {
        CivilDate date;
        int16_t fm;
        EraPosition current;
        EraPosition classic;
    } cases[] = {
        {{2019, 4, 30}, 1, {3, 31}, {3, 31}},
        {{2019, 5, 1}, 1, {4, 1}, {3, 31}},
        {{2026, 12, 25}, 1, {4, 8}, {3, 38}},
        {{9999, 12, 31}, 1, {4, 7981}, {-1, -1}},
        {{1868, 9, 7}, 1, {-1, -1}, {-1, -1}},
        {{2087, 12, 31}, 1, {4, 69}, {3, 99}},
        {{2088, 1, 1}, 1, {4, 70}, {-1, -1}},
        {{100, 1, 1}, 1, {-1, -1}, {-1, -1}},
        // Fiscal 2019 from April: Heisei, Reiwa from May, Heisei again from January, Reiwa 2 in April.
        {{2019, 4, 15}, 4, {3, 31}, {3, 31}},
        {{2019, 12, 31}, 4, {4, 1}, {3, 31}},
        {{2020, 1, 15}, 4, {3, 31}, {3, 31}},
        {{2020, 3, 31}, 4, {3, 31}, {3, 31}},
        {{2020, 4, 1}, 4, {4, 2}, {3, 32}},
        {{1990, 1, 5}, 4, {2, 64}, {2, 64}},
    };
    for (const auto& c : cases) {
        const DayNumber day = DayFromCivil(c.date);
        EXPECT_EQ(EraOfDay(CurrentEras(), day, c.fm), c.current) << c.date << " fm " << c.fm;
        EXPECT_EQ(EraOfDay(ClassicEras(), day, c.fm), c.classic) << c.date << " fm " << c.fm;
    }
    const EraTable current = CurrentEras();
    ASSERT_EQ(current.eras.size(), 5u);
    EXPECT_EQ(current.eras[4].names[1], u"令");
    EXPECT_EQ(current.eras[4].names[3], u"R");
    EXPECT_EQ(ClassicEras().eras.size(), 4u);
}

}  // namespace
}  // namespace kalvor
