// Holidays, business days and the lists of IQuorvel2 called directly: the national holidays of every day
// against the engine tests' independent table, business days against a plain day-by-day count kept here,
// the settings, NULL and out-of-range dates, and Weekdays beside EnumWeekdays.
#include "expected_holidays.h"
#include "tests/object/object_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Both bounds are midnights. A time on the first day lies below FirstSerial, as -657434.75 is
// 18:00 on 0100-01-01, so compare whole serials with them, as Step does.
constexpr double FirstSerial = -657434.0;  // 0100-01-01
constexpr double LastSerial = 2958465.0;   // 9999-12-31

// 1 Sunday .. 7 Saturday; serial 0, 1899-12-30, was a Saturday.
LONG WeekdayOf(long serial) { return static_cast<LONG>(((serial % 7 + 7) % 7 + 6) % 7 + 1); }

// A time of day on the day of a whole serial; before 1899-12-30 the fraction counts away from zero.
double AtTime(long serial, double fraction) { return serial >= 0 ? serial + fraction : serial - fraction; }

// The national holidays of the independent table, by serial.
const std::unordered_map<long, const ExpectedHoliday*>& NationalHolidays() {
    // Built on the first call and then shared by the tests. The entries are pointers into
    // ExpectedHolidays, not copies.
    static const auto table = [] {
        std::unordered_map<long, const ExpectedHoliday*> days;
        // This has to be a reference: the address of h is stored, and the address of a loop copy
        // would dangle.
        for (const ExpectedHoliday& h : ExpectedHolidays) {
            days[static_cast<long>(Serial(h.year, h.month, h.day))] = &h;
        }
        return days;
    }();
    return table;
}

// Business days as a reader of the rules would count them, one day at a time.
struct PlainCalendar {
    // These defaults match a fresh control, which SettingsKeepTheirRange checks.
    // StepsAndCountsAtTheEdges relies on that when it compares an untouched PlainCalendar with an
    // untouched control.
    bool national = true;
    // Bit 0 is Sunday and bit 6 Saturday, so 65 = 1 + 64 is the usual weekend.
    LONG weekend = 65;
    std::set<long> extra;

    // A day that is both national and extra is still one holiday, so overlapping lists never count
    // twice.
    bool Holiday(long s) const { return (national && NationalHolidays().count(s)) || extra.count(s); }
    // The shift brings the weekday's own bit to the bottom: for a Saturday, 65 >> 6 is 1 and the
    // day is off; for a Friday, 65 >> 5 is 2, whose low bit is 0, so only a holiday could take it
    // off.
    bool Business(long s) const { return !(weekend >> (WeekdayOf(s) - 1) & 1) && !Holiday(s); }
    // Both ends are included, and a reversed span gives the same count negated: Friday 2026-12-25
    // to Monday 2026-12-28 is 2, and the other way round -2.
    LONG Count(long from, long to) const {
        const long lo = std::min(from, to), hi = std::max(from, to);
        LONG n = 0;
        for (long s = lo; s <= hi; ++s) {
            n += Business(s);
        }
        return from <= to ? n : -n;
    }
    // The serial `days` business days away, or NAN past either end of the range.
    double Step(long from, LONG days) const {
        // The starting day is never tested, so 0 days returns it even when it is a holiday.
        // Callers keep days within a few hundred; the smallest LONG has no positive counterpart
        // for abs to return.
        long s = from;
        for (LONG left = std::abs(days); left > 0;) {
            s += days > 0 ? 1 : -1;
            // Besides reporting the end of the range, this check is what ends the loop when the
            // weekend mask is 127 and no day ever lowers left.
            if (s < FirstSerial || s > LastSerial) {
                return std::nan("");
            }
            // Business converts to 1 or 0, so days off are walked over without using up a step.
            left -= Business(s);
        }
        return static_cast<double>(s);
    }
};

// The length comes from the BSTR itself, so an embedded null character would not cut the text
// short. SysStringLen gives 0 for a null pointer, which makes null and empty look alike here; Name
// therefore checks for null on its own.
std::wstring Text(const Bstr& text) { return {text.Get(), SysStringLen(text.Get())}; }

// The wrappers expect S_OK and return plain values for comparison. They take a VARIANT rather than
// a double so that a left-out or NULL date can go through them too; tests that expect an error
// call q2 directly.
class HolidayTest : public Object2Test {
protected:
    bool IsHoliday(VARIANT date) {
        VARIANT_BOOL answer = 7;
        EXPECT_EQ(q2->IsHoliday(date, &answer), S_OK);
        // Only the exact VARIANT_TRUE, which is -1, counts as yes; any other nonzero answer reads
        // as no.
        return answer == VARIANT_TRUE;
    }
    bool IsBusinessDay(VARIANT date) {
        VARIANT_BOOL answer = 7;
        EXPECT_EQ(q2->IsBusinessDay(date, &answer), S_OK);
        return answer == VARIANT_TRUE;
    }
    std::wstring Name(VARIANT date, qrvHolidayNameConst language) {
        Bstr name;
        EXPECT_EQ(q2->HolidayName(date, language, name.Put()), S_OK);
        EXPECT_NE(name.Get(), nullptr) << "an empty name is an empty string";
        return Text(name);
    }
    std::string Add(VARIANT date, LONG days) {
        Variant result;
        EXPECT_EQ(q2->AddBusinessDays(date, days, result.Put()), S_OK);
        // A NULL result comes back as the text "NULL", so running off the range can be compared
        // like any date.
        return DateText(*result.Get());
    }
    // VT_I4, or -999999 when the answer is VT_NULL.
    LONG Count(VARIANT start, VARIANT end) {
        Variant result;
        EXPECT_EQ(q2->BusinessDays(start, end, result.Put()), S_OK);
        if (V_VT(result.Get()) == VT_NULL) {
            return -999999;
        }
        EXPECT_EQ(V_VT(result.Get()), VT_I4);
        return V_I4(result.Get());
    }
    std::vector<std::string> Holidays(VARIANT start, VARIANT end) {
        Variant list;
        EXPECT_EQ(q2->EnumHolidays(start, end, list.Put()), S_OK);
        return ListedDates(*list.Get());
    }
    // Replaces the control's whole list of extra holidays. An empty set is a real case: it makes
    // an array of no elements, which has to clear what an earlier call stored. The ASSERTs leave
    // only this helper, not the test that called it.
    void PutExtra(const std::set<long>& days) {
        SAFEARRAYBOUND bound{static_cast<ULONG>(days.size()), 0};
        SafeArrayRef array(SafeArrayCreate(VT_DATE, 1, &bound));
        ASSERT_TRUE(array);
        {
            // The inner block ends this access to the cells before the array is handed to the
            // control.
            const SafeArrayData<double> cells(array.Get());
            ASSERT_EQ(cells.Result(), S_OK);
            size_t i = 0;
            for (long s : days) {
                // AtTime moves away from zero, so a day before 1899-12-30 keeps its date: serial
                // -10 becomes -10.75, whereas -9.25 would be the day after.
                cells.Cells()[i++] = AtTime(s, 0.75);  // the time of day is dropped
            }
        }
        VARIANT list;
        // This VARIANT only borrows the array. SafeArrayRef still owns it, so the VARIANT must not
        // be cleared as well.
        V_VT(&list) = VT_ARRAY | VT_DATE;
        V_ARRAY(&list) = array.Get();
        ASSERT_EQ(q2->put_ExtraHolidays(list), S_OK);
    }
};

TEST_F(HolidayTest, WorkedExamples) {
    static const struct {
        double date;
        const wchar_t* english;  // empty: no holiday
        const wchar_t* japanese;
    } days[] = {
        {Serial(1973, 4, 30), L"Substitute Holiday", L"振替休日"},
        {Serial(1988, 5, 4), L"Citizens' Holiday", L"国民の休日"},
        {Serial(1992, 5, 4), L"Substitute Holiday", L"振替休日"},
        {Serial(1997, 5, 4), L"", L""},
        {Serial(2008, 5, 6), L"Substitute Holiday", L"振替休日"},
        {Serial(2009, 9, 22), L"Citizens' Holiday", L"国民の休日"},
        {Serial(2019, 4, 30), L"Citizens' Holiday", L"国民の休日"},
        {Serial(2019, 5, 1), L"The Emperor's Enthronement Day", L"天皇の即位の日"},
        {Serial(2019, 5, 2), L"Citizens' Holiday", L"国民の休日"},
        {Serial(2019, 12, 23), L"", L""},
        {Serial(2020, 10, 12), L"", L""},
        {Serial(2020, 7, 24), L"Sports Day", L"スポーツの日"},
        {Serial(2021, 8, 9), L"Substitute Holiday", L"振替休日"},
        {Serial(1960, 3, 20), L"Vernal Equinox Day", L"春分の日"},
        {Serial(2026, 9, 22), L"Citizens' Holiday", L"国民の休日"},
        {Serial(2026, 1, 1, 18, 30), L"New Year's Day", L"元日"},
    };
    for (const auto& row : days) {
        SCOPED_TRACE(DateText(DateArg(row.date)));
        // An empty English name marks a day that is no holiday, so its first character being 0 is
        // the expected answer. The last row carries 18:30 to show that the time of day plays no
        // part.
        EXPECT_EQ(IsHoliday(DateArg(row.date)), *row.english != 0);
        EXPECT_EQ(Name(DateArg(row.date), qrvHolidayEnglish), row.english);
        EXPECT_EQ(Name(DateArg(row.date), qrvHolidayJapanese), row.japanese);
    }

    // 2026-12-25 is a Friday, so one business day on is Monday the 28th. The counts below include
    // both ends, which makes the same stretch 2 rather than 1.
    EXPECT_EQ(Add(DateArg(Serial(2026, 12, 25, 9)), 1), "2026-12-28");
    EXPECT_EQ(Count(DateArg(Serial(2026, 12, 25)), DateArg(Serial(2026, 12, 28))), 2);
    EXPECT_EQ(Count(DateArg(Serial(2026, 12, 28)), DateArg(Serial(2026, 12, 25))), -2);

    static const struct {
        int year;
        size_t holidays;
    } years[] = {{2019, 22}, {2020, 18}, {2021, 17}};
    for (const auto& row : years) {
        // The dates are passed last day first: a reversed span lists the same holidays as a
        // forward one.
        EXPECT_EQ(Holidays(DateArg(Serial(row.year, 12, 31)), DateArg(Serial(row.year, 1, 1))).size(), row.holidays)
            << row.year;
    }
    const std::vector<std::string> all = Holidays(DateArg(FirstSerial), DateArg(LastSerial));
    // An ASSERT, because front and back on an empty vector are undefined.
    ASSERT_EQ(all.size(), 3320u);
    EXPECT_EQ(all.front(), "1948-09-23");
    EXPECT_EQ(all.back(), "2150-11-23");
}

// Every day from a week before the Act to a week after the table, against the independent table.
TEST_F(HolidayTest, EveryDayAgreesWithTheIndependentTable) {
    size_t holidays = 0;
    // The walk starts and ends outside the table, so days with no holidays at all are covered at
    // both ends. The ASSERTs stop at the first day that differs instead of reporting tens of
    // thousands.
    for (long s = static_cast<long>(Serial(1948, 7, 13)); s <= static_cast<long>(Serial(2151, 1, 7)); ++s) {
        const auto found = NationalHolidays().find(s);
        const bool expected = found != NationalHolidays().end();
        holidays += expected;
        ASSERT_EQ(IsHoliday(DateArg(s)), expected) << DateText(DateArg(s));
        const std::wstring english = Name(DateArg(s), qrvHolidayEnglish);
        const std::wstring japanese = Name(DateArg(s), qrvHolidayJapanese);
        if (expected) {
            // On Windows wchar_t is a 16-bit UTF-16 unit, but a different type from char16_t, so
            // the text is copied unit by unit before it can be compared.
            ASSERT_EQ(std::u16string(english.begin(), english.end()), found->second->english) << DateText(DateArg(s));
            ASSERT_EQ(std::u16string(japanese.begin(), japanese.end()), found->second->japanese)
                << DateText(DateArg(s));
        } else {
            ASSERT_EQ(english, L"") << DateText(DateArg(s));
            ASSERT_EQ(japanese, L"") << DateText(DateArg(s));
        }
        // Relies on the default weekend of Saturday and Sunday; this test never sets one.
        ASSERT_EQ(IsBusinessDay(DateArg(s)), !expected && WeekdayOf(s) != 1 && WeekdayOf(s) != 7)
            << DateText(DateArg(s));
    }
    // Catches what the loop can't see: a table entry outside the walked days, or two entries for
    // one date, would leave this count below the table's size.
    EXPECT_EQ(holidays, std::size(ExpectedHolidays));
}

TEST_F(HolidayTest, SettingsKeepTheirRange) {
    // 7 is no valid calendar, so reading back the default proves that the getter wrote its output.
    qrvHolidayCalendarConst calendar = static_cast<qrvHolidayCalendarConst>(7);
    EXPECT_EQ(q2->get_HolidayCalendar(&calendar), S_OK);
    EXPECT_EQ(calendar, qrvJapaneseHolidays);
    LONG weekend = 7;
    EXPECT_EQ(q2->get_Weekend(&weekend), S_OK);
    EXPECT_EQ(weekend, 65);

    // The order matters: 0 comes last, and the loop of refused values then expects qrvNoHolidays
    // to be still in force.
    for (const LONG good : {2L, 3L, 1L, 0L}) {  // the bank's and government offices' calendars too
        EXPECT_EQ(q2->put_HolidayCalendar(static_cast<qrvHolidayCalendarConst>(good)), S_OK) << good;
        EXPECT_EQ(q2->get_HolidayCalendar(&calendar), S_OK);
        EXPECT_EQ(calendar, good);
    }
    // 65536 has 16 zero low bits, so it would pass for 0 if the value were narrowed to a short
    // before the check.
    for (const LONG bad : {-1L, 4L, 65536L}) {
        EXPECT_EQ(q2->put_HolidayCalendar(static_cast<qrvHolidayCalendarConst>(bad)), QRV_E_INVALIDVALUE) << bad;
        EXPECT_EQ(q2->get_HolidayCalendar(&calendar), S_OK);
        EXPECT_EQ(calendar, qrvNoHolidays);
    }
    // 127 comes last and is what the refused values must leave in place. The mask has seven bits,
    // so 128 is the first value too large.
    for (const LONG good : {0L, 1L, 126L, 127L}) {
        EXPECT_EQ(q2->put_Weekend(good), S_OK);
        EXPECT_EQ(q2->get_Weekend(&weekend), S_OK);
        EXPECT_EQ(weekend, good);
    }
    for (const LONG bad : {-1L, 128L, 0x7FFFFFFFL}) {
        EXPECT_EQ(q2->put_Weekend(bad), QRV_E_INVALIDVALUE) << bad;
        EXPECT_EQ(q2->get_Weekend(&weekend), S_OK);
        EXPECT_EQ(weekend, 127);
    }
    EXPECT_EQ(q2->get_HolidayCalendar(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_Weekend(nullptr), E_POINTER);
    EXPECT_EQ(q2->get_ExtraHolidays(nullptr), E_POINTER);
    EXPECT_EQ(q2->IsHoliday(Omitted(), nullptr), E_POINTER);
    EXPECT_EQ(q2->HolidayName(Omitted(), qrvHolidayJapanese, nullptr), E_POINTER);
    EXPECT_EQ(q2->IsBusinessDay(Omitted(), nullptr), E_POINTER);
    EXPECT_EQ(q2->AddBusinessDays(Omitted(), 1, nullptr), E_POINTER);
    EXPECT_EQ(q2->BusinessDays(Omitted(), Omitted(), nullptr), E_POINTER);
    EXPECT_EQ(q2->EnumHolidays(Omitted(), Omitted(), nullptr), E_POINTER);
    EXPECT_EQ(q2->Weekdays(Omitted(), Omitted(), qrvMonday, qrvAllWeeks, nullptr), E_POINTER);
}

// Without the national holidays only the extra ones are holidays, and they have no name.
TEST_F(HolidayTest, NoHolidaysLeavesTheExtraOnes) {
    // 1 January is both national and extra, 2 January extra only. The first keeps its national
    // name while the Japanese calendar is on, and loses the name but not the holiday once it is
    // off.
    PutExtra({static_cast<long>(Serial(2026, 1, 1)), static_cast<long>(Serial(2026, 1, 2))});
    EXPECT_EQ(Name(DateArg(Serial(2026, 1, 1)), qrvHolidayEnglish), L"New Year's Day");
    EXPECT_EQ(Name(DateArg(Serial(2026, 1, 2)), qrvHolidayEnglish), L"");
    ASSERT_EQ(q2->put_HolidayCalendar(qrvNoHolidays), S_OK);
    EXPECT_TRUE(IsHoliday(DateArg(Serial(2026, 1, 1))));
    EXPECT_EQ(Name(DateArg(Serial(2026, 1, 1)), qrvHolidayEnglish), L"");
    // 5 May 2026 is a Tuesday and Children's Day, so with the national calendar off it turns into
    // an ordinary business day.
    EXPECT_FALSE(IsHoliday(DateArg(Serial(2026, 5, 5))));
    EXPECT_TRUE(IsBusinessDay(DateArg(Serial(2026, 5, 5))));
    EXPECT_EQ(Holidays(DateArg(Serial(2026, 1, 1)), DateArg(Serial(2026, 12, 31))),
              (std::vector<std::string>{"2026-01-01", "2026-01-02"}));
}

// An omitted date stands for the value; a NULL value, a NULL argument and a value outside 0100..9999 give
// the NULL answers with S_OK, while a date argument outside the range, or one that does not convert, is 380.
TEST_F(HolidayTest, NullOutOfRangeAndUnconvertibleDates) {
    SetValue(Serial(2026, 5, 5, 12));
    EXPECT_TRUE(IsHoliday(Omitted()));
    EXPECT_EQ(Name(Omitted(), qrvHolidayEnglish), L"Children's Day");
    EXPECT_EQ(Add(Omitted(), 0), "2026-05-05");
    // Of Tuesday the 5th to Friday the 8th only the 7th and 8th count: the 5th is Children's Day
    // and the 6th a substitute holiday, as 3 May falls on a Sunday.
    EXPECT_EQ(Count(Omitted(), DateArg(Serial(2026, 5, 8))), 2);

    TextArg notADate(L"no date");
    // NAN and a serial past either end of the range. Each has to behave as NULL when the date is
    // left out, and an explicit NULL gives the same answers.
    for (const double value : {std::nan(""), 3e6, -7e5}) {
        SetValue(value);
        for (VARIANT date : {Omitted(), NullArg()}) {
            EXPECT_FALSE(IsHoliday(date));
            EXPECT_FALSE(IsBusinessDay(date));
            EXPECT_EQ(Name(date, qrvHolidayJapanese), L"");
            EXPECT_EQ(Add(date, 1), "NULL");
            EXPECT_EQ(Count(date, DateArg(Serial(2026, 5, 8))), -999999);
            Variant list;
            EXPECT_EQ(q2->EnumHolidays(DateArg(Serial(2026, 5, 8)), date, list.Put()), S_OK);
            EXPECT_EQ(V_VT(list.Get()), VT_NULL);
            EXPECT_EQ(q2->Weekdays(date, DateArg(Serial(2026, 5, 8)), qrvMonday, qrvAllWeeks, list.Put()), S_OK);
            EXPECT_EQ(V_VT(list.Get()), VT_NULL);
        }
        SCOPED_TRACE(value);
        // The refused arguments are tried again under each of these values, since an argument's
        // error must not depend on what the control holds. notADate has to outlive the loop,
        // because the list copies its VARIANT as a plain struct.
        for (const VARIANT& bad : {DateArg(3e6), DateArg(-657435), DateArg(std::nan("")), notADate.v, R8Arg(1e7)}) {
            VARIANT_BOOL answer = 7;
            EXPECT_EQ(q2->IsHoliday(bad, &answer), QRV_E_INVALIDVALUE);
            // A failed call still writes its output: VARIANT_FALSE here, a null name and a NULL
            // VARIANT below.
            EXPECT_EQ(answer, VARIANT_FALSE);
            EXPECT_EQ(q2->IsBusinessDay(bad, &answer), QRV_E_INVALIDVALUE);
            // A made-up non-null pointer shows that the method cleared the output. It is a raw
            // BSTR because an owner such as Bstr could try to free address 1.
            BSTR name = reinterpret_cast<BSTR>(1);
            EXPECT_EQ(q2->HolidayName(bad, qrvHolidayEnglish, &name), QRV_E_INVALIDVALUE);
            EXPECT_EQ(name, nullptr);
            Variant result;
            EXPECT_EQ(q2->AddBusinessDays(bad, 1, result.Put()), QRV_E_INVALIDVALUE);
            EXPECT_EQ(V_VT(result.Get()), VT_NULL);
            // The first date that fails wins over a NULL one after it.
            EXPECT_EQ(q2->BusinessDays(bad, NullArg(), result.Put()), QRV_E_INVALIDVALUE);
            // Here the NULL comes first and the bad end still wins, so one NULL date doesn't cut
            // short the check of the other.
            EXPECT_EQ(q2->EnumHolidays(NullArg(), bad, result.Put()), QRV_E_INVALIDVALUE);
            EXPECT_EQ(V_VT(result.Get()), VT_NULL);
            EXPECT_EQ(q2->Weekdays(bad, NullArg(), qrvMonday, qrvAllWeeks, result.Put()), QRV_E_INVALIDVALUE);
        }
    }
}

// Language and Weekday are checked before the value: a bad one is 380 even when the date is NULL.
TEST_F(HolidayTest, ArgumentsAreCheckedBeforeTheValue) {
    // The same errors are expected with a valid value and with NULL; if the value were looked at
    // first, the second pass would get a NULL answer and S_OK.
    for (const bool null : {false, true}) {
        null ? SetNull() : SetValue(Serial(2026, 1, 1));
        for (const LONG bad : {-1L, 2L}) {
            BSTR name = reinterpret_cast<BSTR>(1);
            EXPECT_EQ(q2->HolidayName(Omitted(), static_cast<qrvHolidayNameConst>(bad), &name), QRV_E_INVALIDVALUE);
            EXPECT_EQ(name, nullptr);
        }
        for (const LONG bad : {0L, 8L}) {
            Variant list;
            EXPECT_EQ(q2->Weekdays(Omitted(), DateArg(Serial(2026, 2, 1)), static_cast<qrvWeekdayConst>(bad),
                                   qrvAllWeeks, list.Put()),
                      QRV_E_INVALIDVALUE);
            EXPECT_EQ(V_VT(list.Get()), VT_NULL);
        }
    }
}

// Random spans, weekend masks and extra holidays, forwards and backwards, against the plain count.
TEST_F(HolidayTest, BusinessDaysAgreeWithAPlainCount) {
    // The fixed seed makes every run draw the same numbers, so a failing round can be repeated.
    // Adding, removing or reordering a draw changes all the rounds after it.
    std::mt19937 random(20);
    const long tableFirst = static_cast<long>(Serial(1940, 1, 1)), tableLast = static_cast<long>(Serial(2160, 1, 1));
    for (int round = 0; round < 300; ++round) {
        PlainCalendar plain;
        plain.national = round % 5 != 4;
        // Every seventh round keeps the usual weekend. The others draw any mask from 0, with no
        // weekend at all, to 127, with no working day.
        plain.weekend = round % 7 == 0 ? 65 : static_cast<LONG>(random() % 128);
        // Three rounds in four start between 1940 and 2160, around the years that have national
        // holidays. The fourth starts anywhere: the largest offset, 3615899, added to -657434
        // gives 2958465, the last valid day.
        const bool nearTable = round % 4 != 3;
        const long from = nearTable ? tableFirst + static_cast<long>(random() % (tableLast - tableFirst))
                                    : static_cast<long>(FirstSerial) + static_cast<long>(random() % 3615900);
        // The other end lies up to 800 days before or after, so about half the spans run
        // backwards. The clamp keeps it a valid date near the edges of the range.
        const long to = std::clamp(from + static_cast<long>(random() % 1601) - 800, static_cast<long>(FirstSerial),
                                   static_cast<long>(LastSerial));
        if (round % 2) {
            // Extra days inside the span, some of them national holidays or weekend days too.
            for (int i = random() % 40; i > 0; --i) {
                // The + 1 lets the far end be drawn too, and avoids a remainder by zero when from
                // equals to. Repeated draws fall together in the set.
                plain.extra.insert(std::min(from, to) + static_cast<long>(random() % (std::abs(to - from) + 1)));
            }
            plain.extra.insert(static_cast<long>(Serial(2026, 1, 1)));
        }
        // The same control serves all the rounds, so each one sets the calendar, the weekend and
        // the extra days afresh, even when the list is empty.
        ASSERT_EQ(q2->put_HolidayCalendar(plain.national ? qrvJapaneseHolidays : qrvNoHolidays), S_OK);
        ASSERT_EQ(q2->put_Weekend(plain.weekend), S_OK);
        PutExtra(plain.extra);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + DateText(DateArg(from)) + " .. " +
                     DateText(DateArg(to)) + " weekend " + std::to_string(plain.weekend));

        // Start is at noon and End at 06:00, so on a one-day span the end comes before the start
        // by the clock. It must still count as one forward day.
        ASSERT_EQ(Count(DateArg(AtTime(from, 0.5)), DateArg(AtTime(to, 0.25))), plain.Count(from, to));
        ASSERT_EQ(IsBusinessDay(DateArg(from)), plain.Business(from));
        const LONG days = static_cast<LONG>(random() % 601) - 300;
        const double stepped = plain.Step(from, days);
        // Step reports leaving the range as NAN, which the control answers with NULL.
        ASSERT_EQ(Add(DateArg(AtTime(from, 0.5)), days), std::isnan(stepped) ? "NULL" : DateText(DateArg(stepped)))
            << days << " days";
        std::vector<std::string> holidays;
        for (long s = std::min(from, to); s <= std::max(from, to); ++s) {
            // Holidays that fall on a weekend day are listed too; the weekend mask affects only
            // business days.
            if (plain.Holiday(s)) holidays.push_back(DateText(DateArg(s)));
        }
        // The ends are passed in the opposite order from the count above, yet the list must run
        // from the earliest date to the latest.
        ASSERT_EQ(Holidays(DateArg(to), DateArg(from)), holidays);
    }
}

TEST_F(HolidayTest, StepsAndCountsAtTheEdges) {
    // 0 days gives the date itself at midnight, business day or not.
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 1, 15)), 0), "2026-01-01");
    // 1 January 2026 is a holiday, so stepping from it lands on the nearest business day on either
    // side: Wednesday the 31st or Friday the 2nd.
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 1)), -1), "2025-12-31");
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 1)), 1), "2026-01-02");
    EXPECT_EQ(Count(DateArg(Serial(2026, 1, 1)), DateArg(Serial(2026, 1, 1))), 0);
    EXPECT_EQ(Count(DateArg(Serial(2026, 1, 5)), DateArg(Serial(2026, 1, 5))), 1);

    // The whole range, and steps that run off either end.
    PlainCalendar plain;
    const LONG all = plain.Count(static_cast<long>(FirstSerial), static_cast<long>(LastSerial));
    EXPECT_EQ(Count(DateArg(FirstSerial), DateArg(LastSerial)), all);
    EXPECT_EQ(Count(DateArg(LastSerial), DateArg(FirstSerial)), -all);
    // 0100-01-01 is a Friday: the first business day; the last is 9999-12-31, a Friday too.
    EXPECT_EQ(Add(DateArg(FirstSerial), all - 1), "9999-12-31");
    // The first day is itself business day number one, so all - 1 steps reach the last one and a
    // further step leaves the range.
    EXPECT_EQ(Add(DateArg(FirstSerial), all), "NULL");
    EXPECT_EQ(Add(DateArg(LastSerial), -(all - 1)), "0100-01-01");
    EXPECT_EQ(Add(DateArg(LastSerial), 1), "NULL");
    EXPECT_EQ(Add(DateArg(FirstSerial), -1), "NULL");
    // The extreme counts must end in NULL as well. The smallest LONG can't be negated without
    // overflow, so these go to the control only and not to PlainCalendar.
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 1)), 0x7FFFFFFF), "NULL");
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 1)), static_cast<LONG>(0x80000000)), "NULL");

    // No weekday is a business day.
    ASSERT_EQ(q2->put_Weekend(127), S_OK);
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 5)), 1), "NULL");
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 5)), -1), "NULL");
    EXPECT_EQ(Add(DateArg(Serial(2026, 1, 5, 8)), 0), "2026-01-05");
    EXPECT_EQ(Count(DateArg(FirstSerial), DateArg(LastSerial)), 0);
    EXPECT_FALSE(IsBusinessDay(DateArg(Serial(2026, 1, 5))));
}

// Weekdays holds exactly the dates of EnumWeekdays, as a list; none is an empty list, not NULL.
TEST_F(HolidayTest, WeekdaysListsTheDatesOfEnumWeekdays) {
    // The rows include a reversed span, a single Monday whose start is later in the day than its
    // end, and the whole range. The last two match nothing: one selects no weeks, the other asks
    // for a Monday on 9999-12-31, a Friday.
    static const struct {
        double start, end;
        LONG weekday, weekOfMonth;
    } cases[] = {
        {Serial(2003, 1, 1), Serial(2003, 3, 31), qrvMonday, qrv1stWeek + qrvLastWeek},
        {Serial(2003, 3, 31), Serial(2003, 1, 1), qrvMonday, qrvAllWeeks},
        {Serial(2003, 1, 6, 15), Serial(2003, 1, 6, 8), qrvMonday, qrvAllWeeks},
        {Serial(2003, 1, 1), Serial(2003, 12, 31), qrvFriday, qrvLastWeek},
        {FirstSerial, LastSerial, qrvFriday, qrvAllWeeks},
        {FirstSerial, LastSerial, qrvSunday, qrv5thWeek},
        {Serial(2003, 1, 1), Serial(2003, 3, 31), qrvMonday, qrvNoWeeks},
        {LastSerial, LastSerial, qrvMonday, qrvAllWeeks},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(DateText(DateArg(row.start)) + " .. " + DateText(DateArg(row.end)));
        Variant typed, list;
        LONG count = -5;
        ASSERT_EQ(q->EnumWeekdays(DateArg(row.start), DateArg(row.end), typed.Put(),
                                  static_cast<qrvWeekdayConst>(row.weekday),
                                  static_cast<qrvWeekOfMonthConst>(row.weekOfMonth), &count),
                  S_OK);
        ASSERT_EQ(q2->Weekdays(DateArg(row.start), DateArg(row.end), static_cast<qrvWeekdayConst>(row.weekday),
                               static_cast<qrvWeekOfMonthConst>(row.weekOfMonth), list.Put()),
                  S_OK);
        std::vector<std::string> expected;
        // The array is opened only when something was found, so the test doesn't depend on what
        // EnumWeekdays leaves in typed for an empty result.
        if (count > 0) {
            const SafeArrayData<double> cells(V_ARRAY(typed.Get()));
            ASSERT_EQ(cells.Result(), S_OK);
            for (LONG i = 0; i < count; ++i) {
                expected.push_back(DateText(DateArg(cells.Cells()[i])));
            }
        }
        EXPECT_EQ(ListedDates(*list.Get()), expected);
    }
}

}  // namespace
