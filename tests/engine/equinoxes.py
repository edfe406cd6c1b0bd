#!/usr/bin/env python3
"""Writes the astronomical equinox days of Japan, 1948 to 2150, as a C++ table for the holiday tests.

Run by hand once; its output, astronomical_equinoxes.h, is kept beside it:
    python3 tests/engine/equinoxes.py > tests/engine/astronomical_equinoxes.h

The instants come from Meeus, Astronomical Algorithms (2nd ed.), chapter 27: the mean equinox of tables
27.B (years 1000 to 3000) corrected by the 24 periodic terms of table 27.C, in Terrestrial Time. They are
turned into Universal Time with the Delta-T polynomials of Espenak and Meeus (NASA, Five Millennium Canon
of Solar Eclipses, 2006), and into Japan Standard Time (UT + 9 h). The day of that instant is the equinox
day that the National Astronomical Observatory announces. Each row keeps the JST time of day too, so that
a close call shows.
"""
import datetime
import math

# Table 27.B: the mean March and September equinoxes, JDE, in Y = (year - 2000) / 1000.
MEAN = {
    3: (2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057),
    9: (2451810.21715, 365242.01767, -0.11575, 0.00337, 0.00078),
}

# Table 27.C: A, B (degrees), C (degrees per Julian century).
PERIODIC = [
    (485, 324.96, 1934.136), (203, 337.23, 32964.467), (199, 342.08, 20.186), (182, 27.85, 445267.112),
    (156, 73.14, 45036.886), (136, 171.52, 22518.443), (77, 222.54, 65928.934), (74, 296.72, 3034.906),
    (70, 243.58, 9037.513), (58, 119.81, 33718.147), (52, 297.17, 150.678), (50, 21.02, 2281.226),
    (45, 247.54, 29929.562), (44, 325.15, 31555.956), (29, 60.93, 4443.417), (18, 155.12, 67555.328),
    (17, 288.79, 4562.452), (16, 198.04, 62894.029), (14, 199.76, 31436.921), (12, 95.39, 14577.848),
    (12, 287.11, 31931.756), (12, 320.81, 34777.259), (9, 227.73, 1222.114), (8, 15.45, 16859.074),
]


def equinox_jde(year, month):
    y = (year - 2000) / 1000
    jde0 = sum(c * y**i for i, c in enumerate(MEAN[month]))
    t = (jde0 - 2451545.0) / 36525
    w = math.radians(35999.373 * t - 2.47)
    dl = 1 + 0.0334 * math.cos(w) + 0.0007 * math.cos(2 * w)
    s = sum(a * math.cos(math.radians(b + c * t)) for a, b, c in PERIODIC)
    return jde0 + 0.00001 * s / dl


def delta_t(year):
    """Seconds of TT - UT at the decimal year."""
    if year < 1961:
        t = year - 1950
        return 29.07 + 0.407 * t - t**2 / 233 + t**3 / 2547
    if year < 1986:
        t = year - 1975
        return 45.45 + 1.067 * t - t**2 / 260 - t**3 / 718
    if year < 2005:
        t = year - 2000
        return 63.86 + 0.3345 * t - 0.060374 * t**2 + 0.0017275 * t**3 + 0.000651814 * t**4 + 0.00002373599 * t**5
    if year < 2050:
        t = year - 2000
        return 62.92 + 0.32217 * t + 0.005589 * t**2
    u = (year - 1820) / 100
    return -20 + 32 * u**2 - 0.5628 * (2150 - year)


JD_OF_1970 = 2440587.5


def jst(year, month):
    """The equinox instant as a naive datetime in Japan Standard Time."""
    jde = equinox_jde(year, month)
    ut = jde - delta_t(year + (month - 0.5) / 12) / 86400
    return datetime.datetime(1970, 1, 1) + datetime.timedelta(days=ut - JD_OF_1970, hours=9)


def main():
    print("// Written by tests/engine/equinoxes.py (Meeus' equinoxes, Espenak and Meeus' Delta-T, in JST): the")
    print("// astronomical vernal and autumnal equinox days, 1948 to 2150, with the time of day of each equinox.")
    print("#pragma once\n\n#include <cstdint>\n")
    print("struct AstronomicalEquinox {\n    int16_t year;\n    int16_t vernalDay, vernalHour, vernalMinute;")
    print("    int16_t autumnalDay, autumnalHour, autumnalMinute;\n};\n")
    print("// clang-format off")
    print(f"inline constexpr AstronomicalEquinox AstronomicalEquinoxes[{2150 - 1948 + 1}] = {{")
    for year in range(1948, 2151):
        v = jst(year, 3)
        a = jst(year, 9)
        assert v.month == 3 and a.month == 9
        print(f"    {{{year}, {v.day}, {v.hour}, {v.minute}, {a.day}, {a.hour}, {a.minute}}},")
    print("};")
    print("// clang-format on")


if __name__ == "__main__":
    main()
