// CQuorvel: the date object behind IQuorvel3 and its bases IQuorvel2 and IQuorvel. It holds one
// date-and-time value and its settings; every member computes with the calendar engine on the day number
// and clock seconds of the value.
#pragma once

#include "com/owners.h"
#include "engine/business_days.h"
#include "engine/calendar.h"
#include "engine/eras.h"
#include "engine/iso_weeks.h"
#include "iquorvel.h"
#include "object/date_value.h"
#include "object/quorvel_host.h"

#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <limits>
#include <memory>

// Automation errors: invalid property value, invalid property array index.
inline constexpr HRESULT QRV_E_INVALIDVALUE = static_cast<HRESULT>(0x800A017C);
inline constexpr HRESULT QRV_E_INVALIDINDEX = static_cast<HRESULT>(0x800A017D);

class CQuorvel : public IQuorvel3, public ISupportErrorInfo {
public:
    // With a non-null outer the object is the inner part of an aggregate: its IUnknown members
    // delegate to the outer object, which is held without a reference. The value starts at one reading
    // of the clock.
    using Clock = kalvor::LocalMoment (*)();
    explicit CQuorvel(QuorvelHost& host, IUnknown* outer = nullptr, Clock clock = kalvor::LocalNow);
    virtual ~CQuorvel();
    CQuorvel(const CQuorvel&) = delete;
    CQuorvel& operator=(const CQuorvel&) = delete;

    // The interface table without the IUnknown row, for an aggregate's non-delegating QueryInterface.
    HRESULT InternalQueryInterface(REFIID riid, void** ppv);

    // IUnknown (lifetime.cpp)
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch (dispatch.cpp)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // Value and settings (value.cpp)
    HRESULT STDMETHODCALLTYPE get_Value(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Value(VARIANT newVal) override;
    HRESULT STDMETHODCALLTYPE get_DateSerial(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_DateSerial(VARIANT newVal) override;
    HRESULT STDMETHODCALLTYPE get_TimeSerial(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_TimeSerial(VARIANT newVal) override;
    HRESULT STDMETHODCALLTYPE get_ValueIsNull(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FirstMonth(qrvMonthConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_FirstMonth(qrvMonthConst newVal) override;
    HRESULT STDMETHODCALLTYPE get_StartOfWeek(qrvWeekdayConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_StartOfWeek(qrvWeekdayConst newVal) override;
    HRESULT STDMETHODCALLTYPE get_WeekPattern(qrvWeekPatternConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_WeekPattern(qrvWeekPatternConst newVal) override;
    HRESULT STDMETHODCALLTYPE get_Hour12Mode(qrvHour12ModeConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Hour12Mode(qrvHour12ModeConst newVal) override;
    HRESULT STDMETHODCALLTYPE get_MidnightMode(qrvMidnightModeConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_MidnightMode(qrvMidnightModeConst newVal) override;

    // Calendar and clock components (components.cpp)
    HRESULT STDMETHODCALLTYPE get_AMPM(qrvAMPMConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Century(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Day(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Hour(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Hour24(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_IsLeapYear(VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE get_JulianDate(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Minute(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_MonthTable(short nIndex, short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PosInMonth(qrvPosInMonthConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Second(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Weekday(qrvWeekdayConst* pVal) override;

    // The server module's file version (version.cpp)
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* pVal) override;

    // Eras under the era table in force (eras.cpp)
    HRESULT STDMETHODCALLTYPE get_Era(qrvEraConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_EraYear(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FiscalEra(qrvEraConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FiscalEraYear(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_EraSystem(qrvEraSystemConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_EraSystem(qrvEraSystemConst newVal) override;
    HRESULT STDMETHODCALLTYPE get_EraName(qrvEraNameConst Form, BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FiscalEraName(qrvEraNameConst Form, BSTR* pVal) override;

    // ISO 8601 week dates (iso_weeks.cpp)
    HRESULT STDMETHODCALLTYPE get_IsoWeek(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_IsoYear(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_IsoWeekday(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_IsoWeeksInYear(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_IsoWeekDate(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE DateFromIsoWeek(short IsoYear, short Week, short Weekday, VARIANT* pDate) override;

    // Calendar and fiscal classification (period_properties.cpp)
    HRESULT STDMETHODCALLTYPE get_FiscalHalf(qrvHalfConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FiscalMonth(qrvMonthConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FiscalQuarter(qrvQuarterConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_FiscalYear(short* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Half(qrvHalfConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Month(qrvMonthConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Quarter(qrvQuarterConst* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Year(short* pVal) override;

    // Period methods (period_methods.cpp)
    HRESULT STDMETHODCALLTYPE DayInfo(VARIANT Date, qrvYearTypeConst YearType, qrvTypeInfoConst TypeInfo,
                                      short* pVal) override;
    HRESULT STDMETHODCALLTYPE EndDate(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                                      VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE PickDate(VARIANT Date, short nthDay, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                                       VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE StartDate(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                                        VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE TotalDays(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                                        short* pVal) override;
    HRESULT STDMETHODCALLTYPE TotalWeeks(VARIANT Date, qrvYearTypeConst YearType, qrvPeriodsConst Periods,
                                         VARIANT_BOOL FullWeeksOnly, short* pVal) override;
    HRESULT STDMETHODCALLTYPE WeekInfo(VARIANT Date, qrvYearTypeConst YearType, qrvTypeInfoConst TypeInfo,
                                       short* pVal) override;

    // Comparisons (comparisons.cpp)
    HRESULT STDMETHODCALLTYPE Compare(VARIANT Date1, VARIANT Date2, qrvCompareConst* pVal) override;
    HRESULT STDMETHODCALLTYPE InRange(VARIANT Date, VARIANT StartDate, VARIANT EndDate, VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE Match(VARIANT Date1, VARIANT Date2, qrvDateMatchConst* pVal) override;

    // Weekday steps, time of day and weekday lists (weekday_methods.cpp)
    HRESULT STDMETHODCALLTYPE EnumWeekdays(VARIANT StartDate, VARIANT EndDate, VARIANT* Array, qrvWeekdayConst Weekday,
                                           qrvWeekOfMonthConst WeekOfMonth, LONG* Count) override;
    HRESULT STDMETHODCALLTYPE NextWeekday(VARIANT Date, qrvWeekdayConst Weekday, VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE PrevWeekday(VARIANT Date, qrvWeekdayConst Weekday, VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE SinceMidnight(VARIANT Time, qrvSinceMidnightConst Option, LONG* pVal) override;
    // The dates of EnumWeekdays as a list that scripts can index.
    HRESULT STDMETHODCALLTYPE Weekdays(VARIANT StartDate, VARIANT EndDate, qrvWeekdayConst Weekday,
                                       qrvWeekOfMonthConst WeekOfMonth, VARIANT* pArray) override;

    // Holidays and business days (business_days.cpp)
    HRESULT STDMETHODCALLTYPE get_HolidayCalendar(qrvHolidayCalendarConst* pVal) override;
    HRESULT STDMETHODCALLTYPE put_HolidayCalendar(qrvHolidayCalendarConst newVal) override;
    HRESULT STDMETHODCALLTYPE get_Weekend(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE put_Weekend(LONG newVal) override;
    HRESULT STDMETHODCALLTYPE IsHoliday(VARIANT Date, VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE HolidayName(VARIANT Date, qrvHolidayNameConst Language, BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE IsBusinessDay(VARIANT Date, VARIANT_BOOL* pVal) override;
    HRESULT STDMETHODCALLTYPE AddBusinessDays(VARIANT Date, LONG Days, VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE BusinessDays(VARIANT StartDate, VARIANT EndDate, VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE EnumHolidays(VARIANT StartDate, VARIANT EndDate, VARIANT* pArray) override;

    // The company's own closing days and working days (extra_days.cpp)
    HRESULT STDMETHODCALLTYPE get_ExtraHolidays(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_ExtraHolidays(VARIANT newVal) override;

    // About dialog (about_box.cpp)
    HRESULT STDMETHODCALLTYPE AboutBox() override;

    // Dates as text (date_text.cpp)
    HRESULT STDMETHODCALLTYPE FormatDate(VARIANT Date, BSTR Pattern, BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE ParseDate(VARIANT Text, qrvParseModeConst Mode, VARIANT* pDate) override;

    // Ages and school years (ages.cpp)
    HRESULT STDMETHODCALLTYPE Age(VARIANT BirthDate, VARIANT Date, LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE SchoolEntryYear(VARIANT BirthDate, short* pVal) override;

    // A date moved to a business day (business_days.cpp), and payment dates (payment_dates.cpp)
    HRESULT STDMETHODCALLTYPE RollBusinessDay(VARIANT Date, qrvRollConst Roll, VARIANT* pDate) override;
    HRESULT STDMETHODCALLTYPE PaymentDate(VARIANT Date, short ClosingDay, short MonthsLater, short PayDay,
                                          qrvRollConst Roll, VARIANT* pDate) override;

    // The company's own working days (extra_days.cpp)
    HRESULT STDMETHODCALLTYPE get_ExtraWorkdays(VARIANT* pVal) override;
    HRESULT STDMETHODCALLTYPE put_ExtraWorkdays(VARIANT newVal) override;

private:
    // Accepts a date argument without writing to it: VT_NULL gives NULL, VT_ERROR (omitted) the object's
    // value, anything else converts to a date or fails with QRV_E_INVALIDVALUE. A converted date outside
    // 0100-01-01..9999-12-31 fails too; one that arrives as VT_DATE is taken as it is.
    HRESULT CoerceDateArgument(const VARIANT& argument, DateValue& date) const;
    // What a date argument left out (VT_ERROR) stands for: the value, or nothing, when it must be given.
    enum class IfOmitted { TakeValue, Refuse };
    struct DateArgument {
        const VARIANT& argument;
        DateValue& date;
        IfOmitted ifOmitted = IfOmitted::TakeValue;
    };
    // Which days a member computes on. 6.0's members take any stored VT_DATE and compute on its wrapped
    // day (AsGiven), as 6.0 did; every newer member answers no date outside 0100-01-01..9999-12-31
    // (ValidDaysOnly): a date argument outside them fails with QRV_E_INVALIDVALUE, also as VT_DATE, and
    // a value outside them that stands for an omitted argument counts as NULL.
    enum class DateRange { AsGiven, ValidDaysOnly };
    // What opening a method's arguments found: the method goes on with every date, or it answers now,
    // with S_OK and its preset results for a NULL date, or with a failure.
    class Opening {
    public:
        static Opening Proceed() { return Opening(S_OK, true); }
        static Opening NullDate() { return Opening(S_OK, false); }
        static Opening Refused(HRESULT hr) { return Opening(hr, false); }
        bool Proceeds() const { return proceeds_; }
        bool Failed() const { return FAILED(answer_); }
        HRESULT Answer() const { return answer_; }

    private:
        Opening(HRESULT answer, bool proceeds) : answer_(answer), proceeds_(proceeds) {}
        HRESULT answer_;
        bool proceeds_;
    };
    // The opening that every method with date arguments shares once it has preset its results: coerce the
    // dates in parameter order, check the numeric arguments, and only then stop at a NULL date, so that an
    // invalid argument wins over a NULL one.
    Opening OpenDateArguments(std::initializer_list<DateArgument> arguments, bool numbersValid,
                              DateRange range = DateRange::AsGiven) const;
    static void DateVariantFromDay(VARIANT& v, kalvor::DayNumber day);
    HRESULT PutNullThroughValue();

    bool IsNull() const { return value_.IsNull(); }
    // Every write of the value goes through here, so that its facts are worked out anew.
    void SetValue(const DateValue& value) {
        value_ = value;
        factsStale_ = true;
    }
    // What the plain getters answer for the value under the settings, worked out once after any change of
    // either, so that each getter is a load. Each field holds the getter's answer, NULL's included.
    struct ValueFacts {
        int16_t day, century, weekday, posInMonth;
        LONG julianDate;
        VARIANT_BOOL isLeapYear;
        int16_t hour24, minute, second;  // -1 for NULL
        int16_t year, month, half, quarter;
        int16_t fiscalYear, fiscalMonth, fiscalHalf, fiscalQuarter;
        kalvor::EraPosition era, fiscalEra;            // as Era and FiscalEra place the value
        kalvor::EraPosition eraNamed, fiscalEraNamed;  // as EraName and FiscalEraName do: no day outside 0100..9999
    };
    const ValueFacts& Facts() {
        if (factsStale_) {
            RefreshFacts();
        }
        return facts_;
    }
    void RefreshFacts();
    int16_t FirstMonthOf(qrvYearTypeConst yearType) const;
    int16_t WeekStart() const;
    HRESULT BoundOfPeriod(const VARIANT& argument, qrvYearTypeConst yearType, qrvPeriodsConst periods, VARIANT* pDate,
                          bool last) const;
    HRESULT StepToWeekday(const VARIANT& argument, qrvWeekdayConst weekday, VARIANT* pDate, bool forward) const;
    kalvor::EraTable ErasInForce() const;
    // The text members' eras: the platform's list under qrvSystemEras when it was usable, else the current
    // eras, also under qrvClassicEras.
    bool PlatformErasInForce() const { return eraSystem_ == qrvSystemEras && systemEras_; }
    kalvor::EraTable ErasForText() const;
    kalvor::BusinessCalendar CalendarInForce() const;
    // IsHoliday and IsBusinessDay: a date argument judged by test under the calendar in force.
    HRESULT TestDay(VARIANT Date, bool (*test)(const kalvor::BusinessCalendar&, kalvor::DayNumber),
                    VARIANT_BOOL* pVal) const;
    // The era of the value's fiscal date in the table in force; {-1, -1} for a NULL value, and for a
    // value outside 0100..9999 unless anyDay.
    kalvor::EraPosition EraOfValue(int16_t fm, bool anyDay) const;
    static HRESULT StoreEra(kalvor::EraPosition era, qrvEraConst* pVal);
    static HRESULT StoreEraYear(kalvor::EraPosition era, short* pVal);
    HRESULT StoreEraName(kalvor::EraPosition era, qrvEraNameConst form, BSTR* pVal) const;
    struct IsoWeekFacts {
        kalvor::IsoWeekDate date;
        int16_t weeksInYear;
    };
    // The value's ISO week date and the weeks of its ISO year; all -1 for a NULL value and for one outside
    // 0100..9999.
    const IsoWeekFacts& IsoWeekFactsOfValue();

    // The type information that drives this object's late-bound calls, fetched on the first one.
    HRESULT DispatchTypeInfo(LCID lcid, ITypeInfo*& info);

    QuorvelHost& host_;
    IUnknown* outer_;
    ComRef<ITypeInfo> typeInfo_;
    const CMemberNames* memberNames_ = nullptr;        // the host's, alive as long as this object
    const CDirectDispatch* directDispatch_ = nullptr;  // likewise
    ULONG refs_ = 1;

    DateValue value_;
    int16_t firstMonth_;
    int16_t startOfWeek_;
    int16_t weekPattern_;
    int16_t hour12Mode_;
    int16_t midnightMode_;
    int16_t eraSystem_ = qrvClassicEras;
    // The platform's era list as read by the last put of qrvSystemEras; null when it had none to use.
    std::unique_ptr<const kalvor::EraList> systemEras_;
    ValueFacts facts_{};
    bool factsStale_ = true;  // the value or a setting that facts_ depend on changed since it was worked out
    // The ISO week facts of the value whose serial is isoWeekSerial_; NaN until the first is computed.
    double isoWeekSerial_ = std::numeric_limits<double>::quiet_NaN();
    IsoWeekFacts isoWeekFacts_ = {kalvor::NoIsoWeekDate, -1};
    int16_t holidayCalendar_ = qrvJapaneseHolidays;
    int32_t weekend_ = kalvor::DefaultWeekend;
    kalvor::CompanyDays extraDays_;  // ExtraHolidays and ExtraWorkdays
};
