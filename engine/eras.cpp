// Japanese eras by their first days: the built-in tables and the lookup of a date in any table.
#include "engine/eras.h"

#include "engine/calendar.h"
#include "engine/wrap32.h"

namespace kalvor {

namespace {

constexpr Era BuiltInEras[] = {
    {18680908, {u"明治", u"明", u"Meiji", u"M"}}, {19120730, {u"大正", u"大", u"Taisho", u"T"}},
    {19261225, {u"昭和", u"昭", u"Showa", u"S"}}, {19890108, {u"平成", u"平", u"Heisei", u"H"}},
    {20190501, {u"令和", u"令", u"Reiwa", u"R"}},
};
constexpr size_t ClassicEraCount = 4;
constexpr PackedDate ClassicEnd = 20880101;

}  // namespace

EraTable ClassicEras() { return {std::span(BuiltInEras).first(ClassicEraCount), ClassicEnd}; }
EraTable CurrentEras() { return {BuiltInEras, ErasOpenEnd}; }

EraPosition EraOf(EraTable table, CivilDate date) {
    const PackedDate p = PackedFromCivil(date);
    if (p >= table.end) {
        return {-1, -1};
    }
    for (size_t i = table.eras.size(); i-- > 0;) {
        if (p >= table.eras[i].firstDay) {
            // Packed from 16-bit fields, the years differ by far less than int32 holds.
            return {static_cast<int32_t>(i), p / 10000 - table.eras[i].firstDay / 10000 + 1};
        }
    }
    return {-1, -1};
}

EraPosition EraOfDay(EraTable table, DayNumber day, int16_t fm) {
    const CivilDate civil = CivilFromDay(day);
    const int16_t fiscalYear = civil.month < fm ? wrap::Low16(civil.year - 1) : civil.year;
    return EraOf(table, {fiscalYear, civil.month, civil.day});
}

int16_t EraOfDate(CivilDate date) {
    // 6.0's packed era code: index * 1000 + era year, which the classic table keeps below 4000.
    const EraPosition era = EraOf(ClassicEras(), date);
    return era.index < 0 ? int16_t{-1} : wrap::Low16(era.index * 1000 + era.year);
}

}  // namespace kalvor
