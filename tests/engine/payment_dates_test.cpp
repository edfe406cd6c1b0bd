#include "engine/payment_dates.h"

#include "tests/engine/business_model.h"
#include "tests/engine/civil_day.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// The day a closing or pay day stands for in a month, in a 31-day month's terms.
int32_t InMonth(int32_t dayOfMonth, int32_t length) { return dayOfMonth == 0 ? length : std::min(dayOfMonth, length); }

// The terms written out: walk to the closing date a day at a time, count the months one by one.
DayNumber ModelPayment(const Model& model, DayNumber day, int32_t closingDay, int32_t monthsLater, int32_t payDay,
                       Roll roll) {
    for (;; ++day) {
        if (!IsValidDay(day)) {
            return NoDay;
        }
        const CivilDate date = CivilFromDay(day);
        if (date.day == InMonth(closingDay, DaysInMonthOfYear(date.year, date.month))) {
            break;
        }
    }
    CivilDate pay = CivilFromDay(day);
    for (int32_t i = 0; i < monthsLater; ++i) {
        pay.month = static_cast<int16_t>(pay.month % 12 + 1);
        pay.year = static_cast<int16_t>(pay.year + (pay.month == 1));
    }
    if (pay.year > 9999) {
        return NoDay;
    }
    pay.day = static_cast<int16_t>(InMonth(payDay, DaysInMonthOfYear(pay.year, pay.month)));
    return model.Roll(DayFromCivil(pay), roll);
}

TEST(PaymentDates, CommonTermsOverTransactionDates) {
    static const struct {
        const char* name;
        int32_t closingDay, monthsLater, payDay;
    } terms[] = {
        {"末締め翌月末払い", 0, 1, 0},          {"20日締め翌月10日払い", 20, 1, 10},
        {"15日締め当月末払い", 15, 0, 0},       {"25日締め翌々月5日払い", 25, 2, 5},
        {"31日締め翌月31日払い", 31, 1, 31},    {"30日締め当月30日払い", 30, 0, 30},
        {"10日締め4か月後29日払い", 10, 4, 29},
    };
    for (const HolidayCalendar holidays : {HolidayCalendar::National, HolidayCalendar::Bank}) {
        const Model model(holidays, Weekend, {});
        const BusinessCalendar calendar{holidays, Weekend, nullptr};
        for (const auto& t : terms) {
            // A year of sales, and the leap February of 2028.
            for (DayNumber day = Day(2026, 12, 1); day <= Day(2028, 3, 31); ++day) {
                for (int32_t roll = 0; roll < 5; ++roll) {
                    const PaymentTerms given{t.closingDay, t.monthsLater, t.payDay, static_cast<Roll>(roll)};
                    ASSERT_TRUE(AreValidPaymentTerms(given)) << t.name;
                    EXPECT_EQ(PaymentDayOf(calendar, day, given),
                              ModelPayment(model, day, t.closingDay, t.monthsLater, t.payDay, static_cast<Roll>(roll)))
                        << t.name << ' ' << CivilFromDay(day) << " roll " << roll;
                }
            }
        }
    }
}

TEST(PaymentDates, WorkedExamples) {
    const BusinessCalendar national;
    static const struct {
        CivilDate sale;
        PaymentTerms terms;
        CivilDate closing;
        CivilDate payment;
    } cases[] = {
        // 2027-01-31 is a Sunday.
        {{2026, 12, 25}, {0, 1, 0, Roll::Following}, {2026, 12, 31}, {2027, 2, 1}},
        {{2026, 12, 25}, {0, 1, 0, Roll::Preceding}, {2026, 12, 31}, {2027, 1, 29}},
        {{2026, 12, 25}, {0, 1, 0, Roll::None}, {2026, 12, 31}, {2027, 1, 31}},
        // 2027-01-10 is a Sunday, the 11th Coming of Age Day.
        {{2026, 12, 15}, {20, 1, 10, Roll::Following}, {2026, 12, 20}, {2027, 1, 12}},
        {{2026, 12, 20}, {20, 1, 10, Roll::Following}, {2026, 12, 20}, {2027, 1, 12}},
        {{2026, 12, 25}, {20, 1, 10, Roll::Following}, {2027, 1, 20}, {2027, 2, 10}},
        // February and 30-day months.
        {{2027, 2, 10}, {15, 0, 0, Roll::Following}, {2027, 2, 15}, {2027, 3, 1}},  // Sunday the 28th
        {{2027, 2, 16}, {15, 0, 0, Roll::Following}, {2027, 3, 15}, {2027, 3, 31}},
        {{2027, 1, 26}, {25, 2, 5, Roll::Following}, {2027, 2, 25}, {2027, 4, 5}},
        {{2027, 2, 28}, {30, 0, 30, Roll::None}, {2027, 2, 28}, {2027, 2, 28}},
        {{2028, 2, 28}, {30, 0, 30, Roll::None}, {2028, 2, 29}, {2028, 2, 29}},
        {{2027, 3, 1}, {30, 0, 30, Roll::None}, {2027, 3, 30}, {2027, 3, 30}},
        {{2027, 4, 10}, {31, 1, 31, Roll::Following}, {2027, 4, 30}, {2027, 5, 31}},
        {{2027, 11, 30}, {31, 3, 30, Roll::None}, {2027, 11, 30}, {2028, 2, 29}},
        // A preceding roll may pay before the closing date: Saturday 2027-02-20.
        {{2027, 2, 20}, {20, 0, 20, Roll::Preceding}, {2027, 2, 20}, {2027, 2, 19}},
        {{2027, 2, 20}, {20, 0, 20, Roll::ModifiedFollowing}, {2027, 2, 20}, {2027, 2, 22}},
        {{2026, 12, 25}, {0, 120, 0, Roll::None}, {2026, 12, 31}, {2036, 12, 31}},
        // The end of the range: 9999-12-31 is a Friday.
        {{9999, 11, 15}, {20, 1, 0, Roll::Following}, {9999, 11, 20}, {9999, 12, 31}},
        {{9999, 12, 31}, {0, 0, 0, Roll::Following}, {9999, 12, 31}, {9999, 12, 31}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClosingDayOf(DayFromCivil(c.sale), c.terms.closingDay), DayFromCivil(c.closing)) << c.sale;
        EXPECT_EQ(PaymentDayOf(national, DayFromCivil(c.sale), c.terms), DayFromCivil(c.payment)) << c.sale;
    }
}

TEST(PaymentDates, PastTheRange) {
    const BusinessCalendar national;
    static const struct {
        CivilDate sale;
        PaymentTerms terms;
    } cases[] = {
        {{9999, 12, 21}, {20, 0, 0, Roll::None}},       // closing 10000-01-20
        {{9999, 12, 15}, {20, 1, 10, Roll::None}},      // paid in 10000-01
        {{9990, 1, 1}, {0, 120, 0, Roll::None}},        // ten years on
        {{9999, 12, 26}, {26, 0, 0, Roll::Following}},  // paid on Friday 9999-12-31: in range, as the next row
    };
    EXPECT_EQ(PaymentDayOf(national, DayFromCivil(cases[0].sale), cases[0].terms), NoDay);
    EXPECT_EQ(PaymentDayOf(national, DayFromCivil(cases[1].sale), cases[1].terms), NoDay);
    EXPECT_EQ(PaymentDayOf(national, DayFromCivil(cases[2].sale), cases[2].terms), NoDay);
    EXPECT_EQ(PaymentDayOf(national, DayFromCivil(cases[3].sale), cases[3].terms), LastValidDay);
    EXPECT_EQ(ClosingDayOf(LastValidDay, 30), NoDay);
    EXPECT_EQ(ClosingDayOf(LastValidDay, 0), LastValidDay);
    // A payment day that no roll can move into the range, and a day outside it.
    const BusinessCalendar closed{HolidayCalendar::National, NoBusinessWeekday, nullptr};
    EXPECT_EQ(PaymentDayOf(closed, DayFromCivil({9999, 11, 15}), {20, 1, 0, Roll::Following}), NoDay);
    EXPECT_EQ(PaymentDayOf(closed, DayFromCivil({9999, 11, 15}), {20, 1, 0, Roll::None}), LastValidDay);
    EXPECT_EQ(PaymentDayOf(national, LastValidDay + 1, {0, 0, 0, Roll::None}), NoDay);
    EXPECT_EQ(PaymentDayOf(national, FirstValidDay - 1, {0, 0, 0, Roll::None}), NoDay);
}

TEST(PaymentDates, ValidTerms) {
    // Restated: days 0..31 and months 0..120, a known roll, and in the same month a pay day, read as a day
    // of a 31-day month, that does not precede the closing day.
    for (int32_t closing = -2; closing <= 33; ++closing) {
        for (int32_t pay = -2; pay <= 33; ++pay) {
            for (const int32_t months : {-1, 0, 1, 2, 119, 120, 121, INT32_MIN, INT32_MAX}) {
                for (const int32_t roll : {-1, 0, 1, 4, 5}) {
                    const bool inRange = closing >= 0 && closing <= 31 && pay >= 0 && pay <= 31 && months >= 0 &&
                                         months <= 120 && roll >= 0 && roll <= 4;
                    const bool ordered = months > 0 || InMonth(pay, 31) >= InMonth(closing, 31);
                    EXPECT_EQ(AreValidPaymentTerms({closing, months, pay, static_cast<Roll>(roll)}), inRange && ordered)
                        << closing << ' ' << months << ' ' << pay << ' ' << roll;
                }
            }
        }
    }
    // The rows of the rule, one by one.
    EXPECT_FALSE(AreValidPaymentTerms({20, 0, 10, Roll::Following}));
    EXPECT_TRUE(AreValidPaymentTerms({20, 0, 20, Roll::Following}));
    EXPECT_TRUE(AreValidPaymentTerms({20, 0, 0, Roll::Following}));
    EXPECT_FALSE(AreValidPaymentTerms({0, 0, 30, Roll::Following}));
    EXPECT_TRUE(AreValidPaymentTerms({0, 0, 31, Roll::Following}));
    EXPECT_TRUE(AreValidPaymentTerms({31, 0, 0, Roll::Following}));
    EXPECT_FALSE(AreValidPaymentTerms({31, 0, 30, Roll::Following}));
    EXPECT_TRUE(AreValidPaymentTerms({20, 1, 10, Roll::Following}));
}

}  // namespace
}  // namespace kalvor
