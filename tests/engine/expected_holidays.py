#!/usr/bin/env python3
"""Writes the expected Japanese national holidays, 1948-07-20 to 2150-12-31, as a C++ table, and the
year-end days that banks and government offices close besides them.

The engine builds its tables forwards, rule by rule; this asks of every single day, with datetime and
exact fractions, which rule makes it a holiday, so that the two share no code and no method.

Usage: expected_holidays.py OUTPUT.h
"""
import datetime
import math
import sys
from fractions import Fraction

FIRST = datetime.date(1948, 7, 20)
LAST = datetime.date(2150, 12, 31)
ONE_DAY = datetime.timedelta(days=1)
SUNDAY = 6  # date.weekday(): Monday 0 .. Sunday 6

NAMES = {
    "new_year": ("元日", "New Year's Day"),
    "coming_of_age": ("成人の日", "Coming of Age Day"),
    "foundation": ("建国記念の日", "National Foundation Day"),
    "emperor": ("天皇誕生日", "The Emperor's Birthday"),
    "vernal": ("春分の日", "Vernal Equinox Day"),
    "greenery": ("みどりの日", "Greenery Day"),
    "showa": ("昭和の日", "Showa Day"),
    "constitution": ("憲法記念日", "Constitution Memorial Day"),
    "children": ("こどもの日", "Children's Day"),
    "marine": ("海の日", "Marine Day"),
    "mountain": ("山の日", "Mountain Day"),
    "aged": ("敬老の日", "Respect for the Aged Day"),
    "autumnal": ("秋分の日", "Autumnal Equinox Day"),
    "health_sports": ("体育の日", "Health and Sports Day"),
    "sports": ("スポーツの日", "Sports Day"),
    "culture": ("文化の日", "Culture Day"),
    "labor": ("勤労感謝の日", "Labor Thanksgiving Day"),
    "akihito_wedding": ("皇太子明仁親王の結婚の儀", "The Wedding Ceremony of Crown Prince Akihito"),
    "showa_funeral": ("昭和天皇の大喪の礼", "The Funeral Ceremony of Emperor Showa"),
    "enthronement_1990": ("即位礼正殿の儀", "The Enthronement Ceremony"),
    "naruhito_wedding": ("皇太子徳仁親王の結婚の儀", "The Wedding Ceremony of Crown Prince Naruhito"),
    "enthronement_day": ("天皇の即位の日", "The Emperor's Enthronement Day"),
    "enthronement_2019": ("即位礼正殿の儀の行われる日", "The Enthronement Ceremony Day"),
    "substitute": ("振替休日", "Substitute Holiday"),
    "citizens": ("国民の休日", "Citizens' Holiday"),
}

ONE_OFF = {
    datetime.date(1959, 4, 10): "akihito_wedding",
    datetime.date(1989, 2, 24): "showa_funeral",
    datetime.date(1990, 11, 12): "enthronement_1990",
    datetime.date(1993, 6, 9): "naruhito_wedding",
    datetime.date(2019, 5, 1): "enthronement_day",
    datetime.date(2019, 10, 22): "enthronement_2019",
}

# The Olympic years took three holidays off their usual day and put them on these.
MOVED = {
    2020: {"marine": (7, 23), "sports": (7, 24), "mountain": (8, 10)},
    2021: {"marine": (7, 22), "sports": (7, 23), "mountain": (8, 8)},
}


# The formula's one miss of the astronomical equinox day: 2107's autumnal equinox is at 23:37 JST on the 23rd.
EQUINOX_MENDS = {(2107, False): 23}


def equinox(year, vernal):
    """The day of March or September, by the formula of the years the year falls in."""
    if (year, vernal) in EQUINOX_MENDS:
        return EQUINOX_MENDS[(year, vernal)]
    n = year - 1980
    if year <= 1979:
        base, leap = ("20.8357", "23.2588"), math.trunc(Fraction(year - 1983, 4))
    elif year <= 2099:
        base, leap = ("20.8431", "23.2488"), n // 4
    else:
        base, leap = ("21.8510", "24.2488"), n // 4
    return math.trunc(Fraction(base[0] if vernal else base[1]) + Fraction("0.242194") * n - leap)


def monday_of(d, nth):
    return d.weekday() == 0 and (d.day - 1) // 7 == nth - 1


def usual_day(key, d):
    """Whether d is the day that the holiday key falls on in d's year, before any Olympic move."""
    y, md = d.year, (d.month, d.day)
    if key == "new_year":
        return md == (1, 1) and y >= 1949
    if key == "coming_of_age":
        return (md == (1, 15) and 1949 <= y <= 1999) or (d.month == 1 and y >= 2000 and monday_of(d, 2))
    if key == "foundation":
        return md == (2, 11) and y >= 1967
    if key == "emperor":
        return (md == (4, 29) and 1949 <= y <= 1988) or (md == (12, 23) and 1989 <= y <= 2018) or (
            md == (2, 23) and y >= 2020)
    if key == "vernal":
        return d.month == 3 and y >= 1949 and d.day == equinox(y, True)
    if key == "greenery":
        return (md == (4, 29) and 1989 <= y <= 2006) or (md == (5, 4) and y >= 2007)
    if key == "showa":
        return md == (4, 29) and y >= 2007
    if key == "constitution":
        return md == (5, 3) and y >= 1949
    if key == "children":
        return md == (5, 5) and y >= 1949
    if key == "marine":
        return (md == (7, 20) and 1996 <= y <= 2002) or (d.month == 7 and y >= 2003 and monday_of(d, 3))
    if key == "mountain":
        return md == (8, 11) and y >= 2016
    if key == "aged":
        return (md == (9, 15) and 1966 <= y <= 2002) or (d.month == 9 and y >= 2003 and monday_of(d, 3))
    if key == "autumnal":
        return d.month == 9 and d.day == equinox(y, False)
    if key == "health_sports":
        return (md == (10, 10) and 1966 <= y <= 1999) or (d.month == 10 and 2000 <= y <= 2019 and monday_of(d, 2))
    if key == "sports":
        return d.month == 10 and y >= 2020 and monday_of(d, 2)
    if key == "culture":
        return md == (11, 3)
    if key == "labor":
        return md == (11, 23)
    return False


def national(d):
    """The key of the holiday of the table or the one-off day that d is, or None."""
    if not FIRST <= d <= LAST:
        return None
    if d in ONE_OFF:
        return ONE_OFF[d]
    moved = MOVED.get(d.year, {})
    keys = [key for key in NAMES if ((d.month, d.day) == moved[key] if key in moved else usual_day(key, d))]
    assert len(keys) <= 1, (d, keys)
    return keys[0] if keys else None


def substitute(d):
    """Whether d follows a Sunday national holiday across nothing but national holidays."""
    if national(d) or not FIRST <= d <= LAST:
        return False
    back = d - ONE_DAY
    while national(back):
        if back.weekday() == SUNDAY and back >= datetime.date(1973, 4, 12):
            # Up to 2006 only the Monday right after the Sunday was given.
            return back >= datetime.date(2007, 1, 1) or back == d - ONE_DAY
        back -= ONE_DAY
    return False


def citizens(d):
    if d < datetime.date(1985, 12, 27) or national(d) or not national(d - ONE_DAY) or not national(d + ONE_DAY):
        return False
    if d <= datetime.date(2006, 12, 31) and d.weekday() == SUNDAY:
        return False
    return not substitute(d)  # a day that is both keeps the substitute's name


# Banks close December 31, January 2 and 3; government offices December 29 to January 3.
BANK_YEAR_END = {(12, 31), (1, 2), (1, 3)}
GOVERNMENT_YEAR_END = {(12, 29), (12, 30), (12, 31), (1, 1), (1, 2), (1, 3)}


def main():
    rows = []
    year_end = []
    d = FIRST
    while d <= LAST:
        key = national(d) or ("substitute" if substitute(d) else None) or ("citizens" if citizens(d) else None)
        if key:
            japanese, english = NAMES[key]
            rows.append(f'    {{{d.year}, {d.month}, {d.day}, u"{japanese}", u"{english}"}},\n')
        elif (d.month, d.day) in GOVERNMENT_YEAR_END:
            bank = "true" if (d.month, d.day) in BANK_YEAR_END else "false"
            year_end.append(f"    {{{d.year}, {d.month}, {d.day}, {bank}}},\n")
        d += ONE_DAY
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("// Written by tests/engine/expected_holidays.py: the holidays the engine's table must hold.\n"
                  "#pragma once\n\n#include <cstdint>\n#include <string_view>\n\n"
                  "struct ExpectedHoliday {\n    int16_t year, month, day;\n"
                  "    std::u16string_view japanese, english;\n};\n\n"
                  f"inline constexpr ExpectedHoliday ExpectedHolidays[{len(rows)}] = {{\n")
        out.writelines(rows)
        out.write("};\n\n"
                  "// The year-end days that are no national holidays: closed by government offices, and by banks too\n"
                  "// when bank is set.\n"
                  "struct ExpectedYearEndDay {\n    int16_t year, month, day;\n    bool bank;\n};\n\n"
                  f"inline constexpr ExpectedYearEndDay ExpectedYearEndDays[{len(year_end)}] = {{\n")
        out.writelines(year_end)
        out.write("};\n")


if __name__ == "__main__":
    main()
