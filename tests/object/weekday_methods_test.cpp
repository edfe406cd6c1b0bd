// Weekday steps, the time since midnight, and EnumWeekdays.
#include "com/owners.h"
#include "tests/object/allocation_refusals.h"
#include "tests/object/object_fixture.h"

#include <chrono>
#include <iterator>
#include <vector>

namespace {

// A step never stays on its own day: from Friday 2003-09-12, Friday gives the 19th or the 5th. At
// the ends of the range a step with nowhere to go gives Null: 9999-12-31 is a Friday, so the next
// Friday does not exist, while from the 30th it is one day away. The serial -1.25 is Friday
// 1899-12-29 at 06:00, so the Saturday before it is the 23rd.
TEST_F(ObjectTest, WeekdayStepsStayInsideTheRange) {
    static const struct {
        bool next;
        double date;
        LONG weekday;
        const char* expected;
    } cases[] = {
        {true, Serial(2003, 9, 12, 18), qrvFriday, "2003-09-19"},
        {true, Serial(2003, 9, 12), qrvMonday, "2003-09-15"},
        {false, Serial(2003, 9, 12), qrvFriday, "2003-09-05"},
        {false, Serial(2003, 9, 12), qrvSaturday, "2003-09-06"},
        {true, Serial(9999, 12, 31), qrvSunday, "NULL"},
        {true, Serial(9999, 12, 31), qrvFriday, "NULL"},
        {true, Serial(9999, 12, 30), qrvFriday, "9999-12-31"},
        {false, Serial(100, 1, 1), qrvSaturday, "NULL"},
        {false, Serial(100, 1, 2), qrvFriday, "0100-01-01"},
        {false, -1.25, qrvSaturday, "1899-12-23"},
    };
    for (const auto& row : cases) {
        VARIANT result;
        VariantInit(&result);
        const auto weekday = static_cast<qrvWeekdayConst>(row.weekday);
        const HRESULT hr = row.next ? q->NextWeekday(DateArg(row.date), weekday, &result)
                                    : q->PrevWeekday(DateArg(row.date), weekday, &result);
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(DateText(result), row.expected) << (row.next ? "next " : "prev ") << row.date;
        if (V_VT(&result) == VT_DATE) {
            // The cast cuts off the fraction, so the two are equal only when the result carries no
            // time.
            EXPECT_EQ(V_DATE(&result), static_cast<long>(V_DATE(&result))) << "midnight";
        }
    }
    // The values just outside 1..7, and a negative one. PrevWeekday gets a Null date as well, and
    // the weekday must still be what is reported.
    for (LONG bad : {0L, 8L, -1L}) {
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(q->NextWeekday(DateArg(37000), static_cast<qrvWeekdayConst>(bad), &result), QRV_E_INVALIDVALUE);
        EXPECT_EQ(V_VT(&result), VT_NULL);
        EXPECT_EQ(q->PrevWeekday(NullArg(), static_cast<qrvWeekdayConst>(bad), &result), QRV_E_INVALIDVALUE);
    }
}

// 10:30:45 is 36000 + 1800 + 45 = 37845 seconds, or 630 minutes with the seconds dropped.
// 23:59:59.6 rounds up to midnight and counts as 0, not 86400. In -1.25 the fraction's size gives
// the time, 06:00, so 21600 seconds.
TEST_F(ObjectTest, SinceMidnightCountsSecondsOrWholeMinutes) {
    static const struct {
        double time;
        LONG option, expected;
    } cases[] = {
        {Serial(1899, 12, 30, 10, 30, 45), qrvSecond, 37845}, {Serial(1899, 12, 30, 10, 30, 45), qrvMinute, 630},
        {Serial(2003, 1, 1, 0, 0, 59), qrvMinute, 0},         {Serial(2003, 1, 1, 23, 59, 59), qrvSecond, 86399},
        {Serial(2003, 1, 1, 23, 59, 59.6), qrvSecond, 0},     {-1.25, qrvSecond, 21600},
    };
    for (const auto& row : cases) {
        LONG result = -99;
        ASSERT_EQ(q->SinceMidnight(DateArg(row.time), static_cast<qrvSinceMidnightConst>(row.option), &result), S_OK);
        EXPECT_EQ(result, row.expected) << row.time;
    }
    // Starts at a value that is no answer, so the -1 below proves that the member wrote it on
    // failure.
    LONG result = 5;
    EXPECT_EQ(q->SinceMidnight(DateArg(0.5), static_cast<qrvSinceMidnightConst>(2), &result), QRV_E_INVALIDVALUE);
    EXPECT_EQ(result, -1);
}

// What one EnumWeekdays call gave back; dates stays empty unless type is an array of VT_DATE.
struct Listed {
    HRESULT hr;
    LONG count;
    VARTYPE type;
    std::vector<std::string> dates;
};

// Makes the call and checks the array's shape on the way: one dimension from 0, as many elements
// as the reported count, each at midnight. The HRESULT is left to the caller, since some tests
// expect no array.
Listed Enumerate(IQuorvel* q, VARIANT start, VARIANT end, LONG weekday, LONG weekOfMonth) {
    Listed listed{};
    Variant array;
    listed.hr = q->EnumWeekdays(start, end, array.Put(), static_cast<qrvWeekdayConst>(weekday),
                                static_cast<qrvWeekOfMonthConst>(weekOfMonth), &listed.count);
    listed.type = V_VT(array.Get());
    if (listed.type == (VT_ARRAY | VT_DATE)) {
        SAFEARRAY* dates = V_ARRAY(array.Get());
        EXPECT_EQ(SafeArrayGetDim(dates), 1u);
        LONG lower = -1, upper = -1;
        SafeArrayGetLBound(dates, 1, &lower);
        SafeArrayGetUBound(dates, 1, &upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper + 1, listed.count);
        {
            const SafeArrayData<double> cells(dates);
            EXPECT_EQ(cells.Result(), S_OK);
            for (LONG i = 0; SUCCEEDED(cells.Result()) && i <= upper; ++i) {
                listed.dates.push_back(DateText(DateArg(cells.Cells()[i])));
                EXPECT_EQ(cells.Cells()[i], static_cast<long>(cells.Cells()[i])) << "midnight";
            }
        }
    }
    return listed;
}

// The selection itself is the engine's (weekday_lists_test.cpp); here the range in either order and the
// times of day that do not narrow it.
TEST_F(ObjectTest, EnumWeekdaysSelectsOccurrencesInEachMonth) {
    const double jan1 = Serial(2003, 1, 1), mar31 = Serial(2003, 3, 31);
    // The Mondays of March 2003 are the 3rd, 10th, 17th, 24th and 31st, so first and last keep the
    // 3rd and the 31st, which is also the range's end and still counts. The second case swaps the
    // ends and expects the same ascending list. The third runs from 15:00 back to 08:00 on one
    // Monday, which is listed all the same.
    static const struct {
        double start, end;
        LONG weekday, weekOfMonth;
        std::vector<std::string> expected;
    } cases[] = {
        {jan1,
         mar31,
         qrvMonday,
         qrv1stWeek + qrvLastWeek,
         {"2003-01-06", "2003-01-27", "2003-02-03", "2003-02-24", "2003-03-03", "2003-03-31"}},
        {mar31,
         jan1,
         qrvMonday,
         qrv1stWeek + qrvLastWeek,
         {"2003-01-06", "2003-01-27", "2003-02-03", "2003-02-24", "2003-03-03", "2003-03-31"}},
        {Serial(2003, 1, 6, 15), Serial(2003, 1, 6, 8), qrvMonday, qrvAllWeeks, {"2003-01-06"}},
    };
    for (const auto& row : cases) {
        const Listed listed = Enumerate(q, DateArg(row.start), DateArg(row.end), row.weekday, row.weekOfMonth);
        ASSERT_EQ(listed.hr, S_OK);
        EXPECT_EQ(listed.count, static_cast<LONG>(row.expected.size()));
        EXPECT_EQ(listed.type, VT_ARRAY | VT_DATE);
        EXPECT_EQ(listed.dates, row.expected) << "weekday " << row.weekday << " weeks " << row.weekOfMonth;
    }
}

// Every weekday and selection over ranges with leap and common Februaries and century years, against
// a day-by-day walk of std::chrono's calendar.
TEST_F(ObjectTest, EnumWeekdaysAgreesWithADayByDayWalk) {
    using namespace std::chrono;
    // The first range holds the leap years 2000 and 2004, the second the common year 2100, and the
    // last two are the first and last valid years. The first also starts and ends inside a month,
    // so occurrences must be counted from the month's start and not from the range's.
    static const year_month_day ranges[][2] = {{year{1999} / 12 / 3, year{2005} / 3 / 30},
                                               {year{2099} / 11 / 1, year{2101} / 3 / 31},
                                               {year{100} / 1 / 1, year{100} / 12 / 31},
                                               {year{9999} / 1 / 1, year{9999} / 12 / 31}};
    // The plain numbers are bit sets in which bit 0 is the first occurrence: 30 is binary 11110,
    // the second to fifth, and 31 adds the first. In -2 every bit but the lowest is set.
    static const LONG selections[] = {qrv1stWeek,
                                      qrv2ndWeek,
                                      qrv3rdWeek,
                                      qrv4thWeek,
                                      qrv5thWeek,
                                      qrvLastWeek,
                                      qrv1stWeek + qrvLastWeek,
                                      qrv5thWeek + qrvLastWeek,
                                      30,
                                      31,
                                      63,
                                      -2,
                                      qrvAllWeeks};
    const sys_days epoch{year{1899} / December / 30};
    for (const auto& range : ranges) {
        for (LONG weekday = 1; weekday <= 7; ++weekday) {
            for (LONG selection : selections) {
                std::vector<std::string> expected;
                for (sys_days day{range[0]}; day <= sys_days{range[1]}; day += days{1}) {
                    const year_month_day date{day};
                    // c_encoding counts from Sunday as 0 and the member's weekdays from Sunday as
                    // 1, so Friday is 5 + 1 = 6.
                    if (static_cast<LONG>(std::chrono::weekday{day}.c_encoding()) + 1 != weekday) {
                        continue;
                    }
                    const unsigned dom = static_cast<unsigned>(date.day());
                    const unsigned monthLength = static_cast<unsigned>((date.year() / date.month() / last).day());
                    // Days 1 to 7 are a weekday's first occurrence, 8 to 14 its second, and so on:
                    // day 29 gives 28 / 7 + 1 = 5.
                    const unsigned occurrence = (dom - 1) / 7 + 1;
                    // The last occurrence is the one whose next week falls outside the month. In a
                    // month of 30 days the 24th is last, as 31 > 30, and the 23rd is not.
                    const bool lastOne = dom + 7 > monthLength;
                    // The cast makes the shift of a negative selection well defined. A day that is
                    // both fifth and last matches both conditions but is added once.
                    if ((static_cast<uint32_t>(selection) >> (occurrence - 1) & 1u) ||
                        ((selection & qrvLastWeek) && lastOne)) {
                        expected.push_back(DateText(DateArg(static_cast<double>((day - epoch).count()))));
                    }
                }
                const double start = static_cast<double>((sys_days{range[0]} - epoch).count());
                const double end = static_cast<double>((sys_days{range[1]} - epoch).count());
                const Listed listed = Enumerate(q, DateArg(start), DateArg(end), weekday, selection);
                ASSERT_EQ(listed.hr, S_OK);
                ASSERT_EQ(listed.dates, expected)
                    << "weekday " << weekday << " selection " << selection << " from " << DateText(DateArg(start));
            }
        }
    }
}

// Nothing kept is a success with a Null in place of an empty array. The bits of 64 and 0x7FFFFF80
// select no week and are not refused. 2003-01-07 to 01-12 runs from Tuesday to Sunday, between two
// Mondays, and February 2004 has only four Mondays, the last on the 23rd.
TEST_F(ObjectTest, EnumWeekdaysWithNothingKeptGivesNullAndZero) {
    static const struct {
        double start, end;
        LONG weekday, weekOfMonth;
    } cases[] = {
        {Serial(2003, 1, 1), Serial(2003, 3, 31), qrvMonday, qrvNoWeeks},
        {Serial(2003, 1, 1), Serial(2003, 3, 31), qrvMonday, 64},
        {Serial(2003, 1, 1), Serial(2003, 3, 31), qrvMonday, 0x7FFFFF80},
        {Serial(9999, 12, 31), Serial(9999, 12, 31), qrvMonday, qrvAllWeeks},
        {Serial(2003, 1, 7), Serial(2003, 1, 12), qrvMonday, qrvAllWeeks},
        {Serial(2004, 2, 1), Serial(2004, 2, 29), qrvMonday, qrv5thWeek},
    };
    for (const auto& row : cases) {
        const Listed listed = Enumerate(q, DateArg(row.start), DateArg(row.end), row.weekday, row.weekOfMonth);
        EXPECT_EQ(listed.hr, S_OK);
        EXPECT_EQ(listed.count, 0);
        EXPECT_EQ(listed.type, VT_NULL);
    }
}

TEST_F(ObjectTest, EnumWeekdaysNeverWalksBeyondTheValidRange) {
    // Every Friday from 0100-01-01 to 9999-12-31, both of which are Fridays.
    const Listed all = Enumerate(q, DateArg(Serial(100, 1, 1)), DateArg(Serial(9999, 12, 31)), qrvFriday, qrvAllWeeks);
    ASSERT_EQ(all.hr, S_OK);
    // The ends are the serials -657434 and 2958465, 3615899 days or exactly 516557 weeks apart;
    // counting both ends gives one Friday more.
    EXPECT_EQ(all.count, 516558);
    ASSERT_EQ(all.dates.size(), 516558u);
    EXPECT_EQ(all.dates.front(), "0100-01-01");
    EXPECT_EQ(all.dates.back(), "9999-12-31");

    // Dates far outside the range, however far apart, list the same and no more.
    static const double outside[][2] = {{-1e9, 1e9}, {-3e6, 3e6}, {1e9, -1e9}};
    // The ends are cut to the valid range before the count, and the last pair, given in reverse,
    // comes to the same.
    for (const auto& range : outside) {
        const Listed wide = Enumerate(q, DateArg(range[0]), DateArg(range[1]), qrvFriday, qrvAllWeeks);
        EXPECT_EQ(wide.hr, S_OK);
        EXPECT_EQ(wide.count, 516558) << range[0] << ".." << range[1];
    }
    // Both ends lie above the range. Moving each to the nearest valid day would leave 9999-12-31,
    // a Friday, and count 1; the answer has to be 0.
    const Listed above = Enumerate(q, DateArg(3e6), DateArg(4e6), qrvFriday, qrvAllWeeks);
    EXPECT_EQ(above.count, 0);
    EXPECT_EQ(above.type, VT_NULL);
    // The same below the range, where the nearest valid day, 0100-01-01, is a Friday too.
    const Listed below = Enumerate(q, DateArg(-1e6), DateArg(-7e5), qrvFriday, qrvAllWeeks);
    EXPECT_EQ(below.count, 0);
}

// The array of every Friday needs 4 MB, which the allocator refuses.
TEST_F(ObjectTest, EnumWeekdaysReportsOutOfMemory) {
    AllocationSpy* const allocator = AllocationSpy::Instance();
    ASSERT_NE(allocator, nullptr);
    // Neither 5 nor an untouched VARIANT is what the checks expect, so they show that the member
    // set both results on failure.
    LONG count = 5;
    VARIANT array;
    VariantInit(&array);
    // 516558 dates of 8 bytes take 4132464 bytes, well over the limit of 1048576; smaller requests
    // still succeed, so the call gets as far as the array.
    allocator->Refuse([](int, SIZE_T size) { return size >= (1 << 20); });
    const HRESULT hr = q->EnumWeekdays(DateArg(Serial(100, 1, 1)), DateArg(Serial(9999, 12, 31)), &array, qrvFriday,
                                       qrvAllWeeks, &count);
    allocator->RefuseNothing();
    // Shows that a large request was really made and refused, so the error below has that cause.
    EXPECT_GE(allocator->Refusals(), 1);
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(V_VT(&array), VT_NULL);
}

}  // namespace
