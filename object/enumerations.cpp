// The engine's selectors and numbering are the values of the interface's enumerations, which the members
// pass through unchanged: checked here, where both are visible.
#include "engine/business_days.h"
#include "engine/calendar.h"
#include "engine/date_text.h"
#include "engine/holiday_calendars.h"
#include "engine/holidays.h"
#include "iquorvel.h"

using namespace kalvor;

static_assert(PeriodYear == qrvYear && PeriodFirstHalf == qrv1stHalf && PeriodSecondHalf == qrv2ndHalf &&
              PeriodFirstQuarter == qrv1stQuarter && PeriodSecondQuarter == qrv2ndQuarter &&
              PeriodThirdQuarter == qrv3rdQuarter && PeriodFourthQuarter == qrv4thQuarter && PeriodMonth == qrvMonth);
static_assert(HalfPeriod(qrv1stHalfOfYear) == qrv1stHalf && HalfPeriod(qrv2ndHalfOfYear) == qrv2ndHalf);
static_assert(QuarterPeriod(qrv1stQuarterOfYear) == qrv1stQuarter &&
              QuarterPeriod(qrv4thQuarterOfYear) == qrv4thQuarter);
static_assert(InfoYear == qrvInfoYear && InfoHalf == qrvInfoHalf && InfoQuarter == qrvInfoQuarter &&
              InfoMonth == qrvInfoMonth);

// PeriodOfDay numbers halves, quarters and months from 1, as the result enumerations do.
static_assert(qrv1stHalfOfYear == 1 && qrv1stQuarterOfYear == 1 && qrvJanuary == 1 && qrvDecember == 12);

// Weekdays 1 Sunday .. 7 Saturday; bit n-1 of a week-of-month selector selects the nth occurrence.
static_assert(qrvSunday == 1 && qrvSaturday == 7);
static_assert(qrv1stWeek == 1 << 0 && qrv2ndWeek == 1 << 1 && qrv3rdWeek == 1 << 2 && qrv4thWeek == 1 << 3 &&
              qrv5thWeek == 1 << 4 && LastOccurrenceBit == qrvLastWeek && qrvAllWeeks == -1);

// Holiday names come in the languages of qrvHolidayNameConst, by the same numbers.
static_assert(static_cast<int32_t>(HolidayLanguage::Japanese) == qrvHolidayJapanese &&
              static_cast<int32_t>(HolidayLanguage::English) == qrvHolidayEnglish);

// ParseDate hands its Mode to the engine as it is.
static_assert(static_cast<int32_t>(ParseMode::Lenient) == qrvParseLenient &&
              static_cast<int32_t>(ParseMode::Strict) == qrvParseStrict);

// HolidayCalendar and the rolls are handed to the engine as they are.
static_assert(static_cast<int32_t>(HolidayCalendar::None) == qrvNoHolidays &&
              static_cast<int32_t>(HolidayCalendar::National) == qrvJapaneseHolidays &&
              static_cast<int32_t>(HolidayCalendar::Bank) == qrvBankHolidays &&
              static_cast<int32_t>(HolidayCalendar::Government) == qrvGovernmentHolidays);
static_assert(static_cast<int32_t>(Roll::None) == qrvRollNone &&
              static_cast<int32_t>(Roll::Following) == qrvRollFollowing &&
              static_cast<int32_t>(Roll::Preceding) == qrvRollPreceding &&
              static_cast<int32_t>(Roll::ModifiedFollowing) == qrvRollModifiedFollowing &&
              static_cast<int32_t>(Roll::ModifiedPreceding) == qrvRollModifiedPreceding);
