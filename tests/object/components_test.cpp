// Calendar and clock components of the value, the month grid.
#include "tests/object/object_fixture.h"

#include <vector>

namespace {

// Checks the calendar and clock parts that the object derives from its value, and the 42-cell
// month grid. The component tests set a value, collect the getters' answers through Read and
// compare them field by field. The grid tests read the cells one by one through Grid and compare
// them with a sequence that Cells builds from runs of days. Null values and indexes off the grid
// are covered too.
struct Components {
    // The table rows fill these fields by position, so reordering them silently changes what each
    // expected number means.
    short day, century;
    LONG weekday;
    VARIANT_BOOL leap;
    LONG julian, position, ampm;
    short hour, hour24, minute, second;
};

// Uses EXPECT because ASSERT cannot return from a function with a result; a failing getter is
// reported and the rest are still read.
Components Read(IQuorvel* q) {
    Components c{};
    EXPECT_EQ(q->get_Day(&c.day), S_OK);
    EXPECT_EQ(q->get_Century(&c.century), S_OK);
    EXPECT_EQ(q->get_Weekday(reinterpret_cast<qrvWeekdayConst*>(&c.weekday)), S_OK);
    EXPECT_EQ(q->get_IsLeapYear(&c.leap), S_OK);
    EXPECT_EQ(q->get_JulianDate(&c.julian), S_OK);
    EXPECT_EQ(q->get_PosInMonth(reinterpret_cast<qrvPosInMonthConst*>(&c.position)), S_OK);
    EXPECT_EQ(q->get_AMPM(reinterpret_cast<qrvAMPMConst*>(&c.ampm)), S_OK);
    EXPECT_EQ(q->get_Hour(&c.hour), S_OK);
    EXPECT_EQ(q->get_Hour24(&c.hour24), S_OK);
    EXPECT_EQ(q->get_Minute(&c.minute), S_OK);
    EXPECT_EQ(q->get_Second(&c.second), S_OK);
    return c;
}

TEST_F(ObjectTest, ComponentsOfTheValue) {
    // Midnight with Hour12Mode 0 reads as hour 0, with 1 as 12; MidnightMode 1 turns its 24-hour
    // reading into 24, but one second later it is 0 again. Centuries end with the round year: 1900
    // is in the 19th, 2001 in the 21st. Position changes after day 10 and is 3 from day 21 at the
    // latest. For -1.25 the day part is -1, so the Julian day is 2415019 - 1 = 2415018 and the
    // hour is 6.
    static const struct {
        double value;
        short hour12Mode, midnightMode;
        Components expected;
    } cases[] = {
        {Serial(2000, 1, 1), 1, 0, {1, 20, 7, VARIANT_TRUE, 2451545, 1, 0, 12, 0, 0, 0}},
        {Serial(2000, 1, 1), 0, 1, {1, 20, 7, VARIANT_TRUE, 2451545, 1, 0, 0, 24, 0, 0}},
        {Serial(2000, 1, 1, 0, 0, 1), 1, 1, {1, 20, 7, VARIANT_TRUE, 2451545, 1, 0, 12, 0, 0, 1}},
        {Serial(1900, 2, 28, 12), 1, 0, {28, 19, 4, VARIANT_FALSE, 2415079, 3, 1, 12, 12, 0, 0}},
        {Serial(1900, 2, 28, 12), 0, 0, {28, 19, 4, VARIANT_FALSE, 2415079, 3, 1, 0, 12, 0, 0}},
        {Serial(2001, 5, 21, 23, 59, 59), 1, 1, {21, 21, 2, VARIANT_FALSE, 2452051, 3, 1, 11, 23, 59, 59}},
        {Serial(2001, 5, 10, 11, 59, 59), 1, 0, {10, 21, 5, VARIANT_FALSE, 2452040, 1, 0, 11, 11, 59, 59}},
        {Serial(2001, 5, 11, 13, 5, 6), 1, 0, {11, 21, 6, VARIANT_FALSE, 2452041, 2, 1, 1, 13, 5, 6}},
        {Serial(2001, 5, 31), 1, 0, {31, 21, 5, VARIANT_FALSE, 2452061, 3, 0, 12, 0, 0, 0}},
        {Serial(2100, 12, 31), 1, 0, {31, 21, 6, VARIANT_FALSE, 2488434, 3, 0, 12, 0, 0, 0}},
        {Serial(100, 1, 1), 1, 0, {1, 1, 6, VARIANT_FALSE, 1757585, 1, 0, 12, 0, 0, 0}},
        {-1.25, 1, 0, {29, 19, 6, VARIANT_FALSE, 2415018, 3, 0, 6, 6, 0, 0}},
    };
    for (const auto& row : cases) {
        SetValue(row.value);
        // The same object serves all rows, so both modes are set each time and none carries over.
        ASSERT_EQ(q->put_Hour12Mode(static_cast<qrvHour12ModeConst>(row.hour12Mode)), S_OK);
        ASSERT_EQ(q->put_MidnightMode(static_cast<qrvMidnightModeConst>(row.midnightMode)), S_OK);
        const Components c = Read(q);
        const Components& e = row.expected;
        SCOPED_TRACE(::testing::Message() << "value " << row.value << " modes " << row.hour12Mode << row.midnightMode);
        EXPECT_EQ(c.day, e.day);
        EXPECT_EQ(c.century, e.century);
        EXPECT_EQ(c.weekday, e.weekday);
        EXPECT_EQ(c.leap, e.leap);
        EXPECT_EQ(c.julian, e.julian);
        EXPECT_EQ(c.position, e.position);
        EXPECT_EQ(c.ampm, e.ampm);
        EXPECT_EQ(c.hour, e.hour);
        EXPECT_EQ(c.hour24, e.hour24);
        EXPECT_EQ(c.minute, e.minute);
        EXPECT_EQ(c.second, e.second);
    }
}

TEST_F(ObjectTest, ComponentsOfNullAreMinusOne) {
    SetNull();
    const Components c = Read(q);
    for (LONG v : {LONG(c.day), LONG(c.century), c.weekday, c.julian, c.position, c.ampm, LONG(c.hour), LONG(c.hour24),
                   LONG(c.minute), LONG(c.second)}) {
        EXPECT_EQ(v, -1);
    }
    // Leap year stays out of the -1 loop because VARIANT_TRUE is itself -1; null has to read as
    // false.
    EXPECT_EQ(c.leap, VARIANT_FALSE);
    short cell = 7;
    EXPECT_EQ(q->get_MonthTable(0, &cell), S_OK);
    EXPECT_EQ(cell, -1);
}

// The 42 cells of a month grid, read in order.
std::vector<short> Grid(IQuorvel* q) {
    std::vector<short> cells;
    for (short i = 0; i < 42; ++i) {
        // Must differ from -1, which is a genuine answer for a cell without a date.
        short cell = -99;
        EXPECT_EQ(q->get_MonthTable(i, &cell), S_OK);
        cells.push_back(cell);
    }
    return cells;
}

// Days first..last, then 1..n.
std::vector<short> Cells(std::initializer_list<std::pair<short, short>> runs) {
    std::vector<short> cells;
    // Both ends are included, so {-1, -1} adds exactly one cell of -1.
    for (auto [from, to] : runs) {
        for (short d = from; d <= to; ++d) {
            cells.push_back(d);
        }
    }
    return cells;
}

TEST_F(ObjectTest, MonthTableLaysTheMonthOutFromStartOfWeek) {
    // 1 September 2003 is a Monday: a week starting on Sunday puts 31 August first, one starting
    // on Tuesday needs six August days, 26 to 31. Each row adds up to 42, as in 1 + 30 + 11. Cells
    // before year 100 or after 9999 hold -1.
    static const struct {
        double value;
        LONG startOfWeek;
        std::vector<short> cells;
    } cases[] = {
        {Serial(2003, 9, 15), 1, Cells({{31, 31}, {1, 30}, {1, 11}})},
        {Serial(2003, 9, 30), 2, Cells({{1, 30}, {1, 12}})},
        {Serial(2003, 9, 1), 3, Cells({{26, 31}, {1, 30}, {1, 6}})},
        {Serial(2009, 2, 10), 1, Cells({{1, 28}, {1, 14}})},
        {Serial(100, 1, 20), 1, Cells({{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {1, 31}, {1, 6}})},
        {Serial(9999, 12, 31), 1,
         Cells({{28, 30}, {1, 31}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}})},
    };
    for (const auto& row : cases) {
        SetValue(row.value);
        ASSERT_EQ(q->put_StartOfWeek(static_cast<qrvWeekdayConst>(row.startOfWeek)), S_OK);
        EXPECT_EQ(Grid(q), row.cells) << "value " << row.value << " start " << row.startOfWeek;
    }
}

TEST_F(ObjectTest, MonthTableIndexOutsideTheGridIsAnIndexErrorEvenForNull) {
    // The false pass must come first, since nothing here sets a value again after SetNull.
    for (bool null : {false, true}) {
        if (null) {
            SetNull();
        }
        for (short index : {short(-1), short(42), short(-32768), short(32767)}) {
            short cell = 7;
            EXPECT_EQ(q->get_MonthTable(index, &cell), QRV_E_INVALIDINDEX) << index;
            EXPECT_EQ(cell, 7) << "the result is not written";
        }
        short cell = 7;
        EXPECT_EQ(q->get_MonthTable(41, &cell), S_OK);
    }
}

}  // namespace
