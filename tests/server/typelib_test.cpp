// The type library carried by kalvor60.dll, read back through ITypeLib and ITypeInfo and compared with
// the automation contract row by row: a wrong DISPID, slot, parameter, default or help entry fails here.
#include "com/owners.h"
#include "iquorvel.h"
#include "tests/server/dll_under_test.h"

#include <windows.h>
#include <oleauto.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

enum class Kind { Get, Put, Method };

struct MemberRow {
    int slot;
    const char* name;
    Kind kind;
    DISPID dispid;
    const char* params;  // "[flags] type name; ...", as RenderParams writes them
    DWORD helpContext;
    const char* helpString;
    bool hidden = false;
};

// Put accessors carry no help entries of their own; their rows repeat those of the get accessor, which is
// what a lookup by DISPID answers.
static const MemberRow Members[] = {
    {7, "Value", Kind::Get, 0, "[out, retval] VARIANT pVal", 21229, "Returns/sets the date value in object."},
    {8, "Value", Kind::Put, 0, "[in] VARIANT", 21229, "Returns/sets the date value in object."},
    {9, "AMPM", Kind::Get, 1, "[out, retval] qrvAMPMConst pVal", 21201,
     "Returns if the current Value time is AM or PM. (Numeric expression)"},
    {10, "Century", Kind::Get, 2, "[out, retval] short pVal", 21202,
     "Returns the year century of the date set in the Value property."},
    {11, "DateSerial", Kind::Get, 3, "[out, retval] VARIANT pVal", 21203, "Returns/sets the underlying date value."},
    {12, "DateSerial", Kind::Put, 3, "[in] VARIANT", 21203, "Returns/sets the underlying date value."},
    {13, "Day", Kind::Get, 4, "[out, retval] short pVal", 21204, "Returns the day portion of a date."},
    {14, "Era", Kind::Get, 5, "[out, retval] qrvEraConst pVal", 21205, "Returns the number of an era."},
    {15, "EraYear", Kind::Get, 6, "[out, retval] short pVal", 21206, "Returns the era year."},
    {16, "FirstMonth", Kind::Get, 7, "[out, retval] qrvMonthConst pVal", 21207,
     "Returns/sets the base month for the fiscal year."},
    {17, "FirstMonth", Kind::Put, 7, "[in] qrvMonthConst", 21207, "Returns/sets the base month for the fiscal year."},
    {18, "FiscalEra", Kind::Get, 8, "[out, retval] qrvEraConst pVal", 21208, "Returns a number of a fiscal era."},
    {19, "FiscalEraYear", Kind::Get, 9, "[out, retval] short pVal", 21209, "Returns the fiscal era year."},
    {20, "FiscalHalf", Kind::Get, 10, "[out, retval] qrvHalfConst pVal", 21210, "Returns which half of a fiscal year."},
    {21, "FiscalMonth", Kind::Get, 11, "[out, retval] qrvMonthConst pVal", 21211, "Returns the fiscal month."},
    {22, "FiscalQuarter", Kind::Get, 12, "[out, retval] qrvQuarterConst pVal", 21212,
     "Returns which quarter of a fiscal year."},
    {23, "FiscalYear", Kind::Get, 13, "[out, retval] short pVal", 21213, "Returns the fiscal year."},
    {24, "Half", Kind::Get, 14, "[out, retval] qrvHalfConst pVal", 21214, "Returns which half of the year."},
    {25, "Hour", Kind::Get, 15, "[out, retval] short pVal", 21215, "Returns the hour portion of a time."},
    {26, "Hour12Mode", Kind::Get, 16, "[out, retval] qrvHour12ModeConst pVal", 21216,
     "Returns/sets whether return Hour as 12:00:00 or 00:00:00."},
    {27, "Hour12Mode", Kind::Put, 16, "[in] qrvHour12ModeConst", 21216,
     "Returns/sets whether return Hour as 12:00:00 or 00:00:00."},
    {28, "Hour24", Kind::Get, 17, "[out, retval] short pVal", 21217,
     "Returns the hour of the time set in the Value property in 24-hour mode."},
    {29, "IsLeapYear", Kind::Get, 18, "[out, retval] VARIANT_BOOL pVal", 21218, "Returns if year is a leap year."},
    {30, "JulianDate", Kind::Get, 19, "[out, retval] long pVal", 21219, "Returns a Julian Date."},
    {31, "MidnightMode", Kind::Get, 20, "[out, retval] qrvMidnightModeConst pVal", 21220,
     "Returns/sets if midnight should return as 24:00:00."},
    {32, "MidnightMode", Kind::Put, 20, "[in] qrvMidnightModeConst", 21220,
     "Returns/sets if midnight should return as 24:00:00."},
    {33, "Minute", Kind::Get, 21, "[out, retval] short pVal", 21221, "Returns the minute portion of a time."},
    {34, "Month", Kind::Get, 22, "[out, retval] qrvMonthConst pVal", 21222, "Returns the month portion of a date."},
    {35, "MonthTable", Kind::Get, 23, "[in] short nIndex; [out, retval] short pVal", 21223,
     "Returns a matrix table layout of the month."},
    {36, "PosInMonth", Kind::Get, 24, "[out, retval] qrvPosInMonthConst pVal", 21224,
     "Returns the day position in month."},
    {37, "Quarter", Kind::Get, 25, "[out, retval] qrvQuarterConst pVal", 21225, "Returns which quarter of the year."},
    {38, "Second", Kind::Get, 26, "[out, retval] short pVal", 21226, "Returns the second portion of a time."},
    {39, "StartOfWeek", Kind::Get, 27, "[out, retval] qrvWeekdayConst pVal", 21227,
     "Returns/sets the starting weekday."},
    {40, "StartOfWeek", Kind::Put, 27, "[in] qrvWeekdayConst", 21227, "Returns/sets the starting weekday."},
    {41, "TimeSerial", Kind::Get, 28, "[out, retval] VARIANT pVal", 21228, "Returns/sets the underlying time value."},
    {42, "TimeSerial", Kind::Put, 28, "[in] VARIANT", 21228, "Returns/sets the underlying time value."},
    {43, "ValueIsNull", Kind::Get, 29, "[out, retval] VARIANT_BOOL pVal", 21230,
     "Returns whether the date is set to NULL."},
    {44, "Version", Kind::Get, 30, "[out, retval] BSTR pVal", 21232, "Returns the version no. of object."},
    {45, "Weekday", Kind::Get, 31, "[out, retval] qrvWeekdayConst pVal", 21233, "Returns the day of week."},
    {46, "WeekPattern", Kind::Get, 32, "[out, retval] qrvWeekPatternConst pVal", 21234,
     "Returns/sets the pattern how to determine a week."},
    {47, "WeekPattern", Kind::Put, 32, "[in] qrvWeekPatternConst", 21234,
     "Returns/sets the pattern how to determine a week."},
    {48, "Year", Kind::Get, 33, "[out, retval] short pVal", 21235, "Returns the year portion of a date."},
    {49, "Compare", Kind::Method, 39,
     "[in, optional] VARIANT Date1; [in] VARIANT Date2; [out, retval] qrvCompareConst pVal", 21606,
     "Compare two dates/time whether they are the same."},
    {50, "DayInfo", Kind::Method, 35,
     "[in, optional] VARIANT Date; [in, default 0] qrvYearTypeConst YearType; [in, default 0] qrvTypeInfoConst "
     "TypeInfo; [out, retval] short pVal",
     21602, "Returns a numeric day for the specified period."},
    {51, "EndDate", Kind::Method, 36,
     "[in, optional] VARIANT Date; [in, default 0] qrvYearTypeConst YearType; [in, default 0] qrvPeriodsConst Periods; "
     "[out, retval] VARIANT pDate",
     21603, "Returns the ending date for the specified period."},
    {52, "EnumWeekdays", Kind::Method, 37,
     "[in, optional] VARIANT StartDate; [in] VARIANT EndDate; [out] VARIANT Array; [in, default 1] qrvWeekdayConst "
     "Weekday; [in, default -1] qrvWeekOfMonthConst WeekOfMonth; [out, retval] long Count",
     21604, "Returns an array of dates for the specific weekday in a range."},
    {53, "InRange", Kind::Method, 38,
     "[in, optional] VARIANT Date; [in] VARIANT StartDate; [in] VARIANT EndDate; [out, retval] VARIANT_BOOL pVal",
     21605, "Returns whether a date/time is within the specified range."},
    {54, "Match", Kind::Method, 40,
     "[in, optional] VARIANT Date1; [in] VARIANT Date2; [out, retval] qrvDateMatchConst pVal", 21607,
     "Determine the differences between two dates/time."},
    {55, "NextWeekday", Kind::Method, 41,
     "[in, optional] VARIANT Date; [in, default 1] qrvWeekdayConst Weekday; [out, retval] VARIANT pDate", 21608,
     "Returns a date for the coming specified weekday."},
    {56, "PickDate", Kind::Method, 42,
     "[in, optional] VARIANT Date; [in] short nthDay; [in, default 0] qrvYearTypeConst YearType; [in, default 0] "
     "qrvPeriodsConst Periods; [out, retval] VARIANT pDate",
     21609, "Returns a date for the specified day."},
    {57, "PrevWeekday", Kind::Method, 43,
     "[in, optional] VARIANT Date; [in, default 1] qrvWeekdayConst Weekday; [out, retval] VARIANT pDate", 21610,
     "Returns a date for the past specified weekday."},
    {58, "SinceMidnight", Kind::Method, 44,
     "[in, optional] VARIANT Time; [in, default 0] qrvSinceMidnightConst Option; [out, retval] long pVal", 21611,
     "Returns how many seconds/minutes since midnight."},
    {59, "StartDate", Kind::Method, 45,
     "[in, optional] VARIANT Date; [in, default 0] qrvYearTypeConst YearType; [in, default 0] qrvPeriodsConst Periods; "
     "[out, retval] VARIANT pDate",
     21612, "Returns the starting date for the specified period."},
    {60, "TotalDays", Kind::Method, 46,
     "[in, optional] VARIANT Date; [in, default 0] qrvYearTypeConst YearType; [in, default 0] qrvPeriodsConst Periods; "
     "[out, retval] short pVal",
     21613, "Returns the number of days for the specified period."},
    {61, "TotalWeeks", Kind::Method, 47,
     "[in, optional] VARIANT Date; [in, default 0] qrvYearTypeConst YearType; [in, default 0] qrvPeriodsConst Periods; "
     "[in, default false] VARIANT_BOOL FullWeeksOnly; [out, retval] short pVal",
     21614, "Returns the number of weeks for the specified period."},
    {62, "WeekInfo", Kind::Method, 48,
     "[in, optional] VARIANT Date; [in, default 0] qrvYearTypeConst YearType; [in, default 0] qrvTypeInfoConst "
     "TypeInfo; [out, retval] short pVal",
     21615, "Returns the week number for a date."},
    {63, "AboutBox", Kind::Method, 34, "", 10801, "Displays the About box for the control.", true},
};

// IQuorvel2's own members, after IQuorvel's slots.
static const MemberRow Members2[] = {
    {64, "EraSystem", Kind::Get, 100, "[out, retval] qrvEraSystemConst pVal", 21300,
     "Returns/sets the era table that the era properties use."},
    {65, "EraSystem", Kind::Put, 100, "[in] qrvEraSystemConst", 21300,
     "Returns/sets the era table that the era properties use."},
    {66, "EraName", Kind::Get, 101, "[in, default 0] qrvEraNameConst Form; [out, retval] BSTR pVal", 21301,
     "Returns the name of the era of the date."},
    {67, "FiscalEraName", Kind::Get, 102, "[in, default 0] qrvEraNameConst Form; [out, retval] BSTR pVal", 21302,
     "Returns the name of the era of the fiscal year."},
    {68, "IsoWeek", Kind::Get, 110, "[out, retval] short pVal", 21310, "Returns the ISO 8601 week number of the date."},
    {69, "IsoYear", Kind::Get, 111, "[out, retval] short pVal", 21311,
     "Returns the ISO 8601 week-based year of the date."},
    {70, "IsoWeekday", Kind::Get, 112, "[out, retval] short pVal", 21312,
     "Returns the ISO 8601 weekday of the date, 1 for Monday to 7 for Sunday."},
    {71, "IsoWeeksInYear", Kind::Get, 113, "[out, retval] short pVal", 21313,
     "Returns the number of weeks in the ISO 8601 year of the date."},
    {72, "IsoWeekDate", Kind::Get, 114, "[out, retval] BSTR pVal", 21314,
     "Returns the ISO 8601 week date of the date as text."},
    {73, "DateFromIsoWeek", Kind::Method, 115,
     "[in] short IsoYear; [in] short Week; [in, default 1] short Weekday; [out, retval] VARIANT pDate", 21315,
     "Returns the date of an ISO 8601 year, week and weekday."},
    {74, "HolidayCalendar", Kind::Get, 120, "[out, retval] qrvHolidayCalendarConst pVal", 21320,
     "Returns/sets the national holidays that count as holidays."},
    {75, "HolidayCalendar", Kind::Put, 120, "[in] qrvHolidayCalendarConst", 21320,
     "Returns/sets the national holidays that count as holidays."},
    {76, "Weekend", Kind::Get, 121, "[out, retval] long pVal", 21321,
     "Returns/sets the weekdays that are not business days, as a bit mask."},
    {77, "Weekend", Kind::Put, 121, "[in] long", 21321,
     "Returns/sets the weekdays that are not business days, as a bit mask."},
    {78, "ExtraHolidays", Kind::Get, 122, "[out, retval] VARIANT pVal", 21322,
     "Returns/sets the object's own list of further non-business days."},
    {79, "ExtraHolidays", Kind::Put, 122, "[in] VARIANT", 21322,
     "Returns/sets the object's own list of further non-business days."},
    {80, "IsHoliday", Kind::Method, 123, "[in, optional] VARIANT Date; [out, retval] VARIANT_BOOL pVal", 21323,
     "Returns whether a date is a national or an extra holiday."},
    {81, "HolidayName", Kind::Method, 124,
     "[in, optional] VARIANT Date; [in, default 0] qrvHolidayNameConst Language; [out, retval] BSTR pVal", 21324,
     "Returns the name of the national holiday on a date."},
    {82, "IsBusinessDay", Kind::Method, 125, "[in, optional] VARIANT Date; [out, retval] VARIANT_BOOL pVal", 21325,
     "Returns whether a date is a business day."},
    {83, "AddBusinessDays", Kind::Method, 126,
     "[in, optional] VARIANT Date; [in] long Days; [out, retval] VARIANT pDate", 21326,
     "Returns the business day a number of business days after or before a date."},
    {84, "BusinessDays", Kind::Method, 127,
     "[in, optional] VARIANT StartDate; [in] VARIANT EndDate; [out, retval] VARIANT pVal", 21327,
     "Returns the number of business days between two dates, both included."},
    {85, "EnumHolidays", Kind::Method, 128,
     "[in, optional] VARIANT StartDate; [in] VARIANT EndDate; [out, retval] VARIANT pArray", 21328,
     "Returns an array of the holidays between two dates."},
    {86, "Weekdays", Kind::Method, 129,
     "[in, optional] VARIANT StartDate; [in] VARIANT EndDate; [in, default 1] qrvWeekdayConst Weekday; "
     "[in, default -1] qrvWeekOfMonthConst WeekOfMonth; [out, retval] VARIANT pArray",
     21329, "Returns an array of the dates of a weekday in a range, for scripts to index."},
};

// IQuorvel3's own members, after IQuorvel2's slots.
static const MemberRow Members3[] = {
    {87, "FormatDate", Kind::Method, 130, "[in, optional] VARIANT Date; [in] BSTR Pattern; [out, retval] BSTR pVal",
     21330, "Returns a date and its time written as text by a pattern."},
    {88, "ParseDate", Kind::Method, 131,
     "[in] VARIANT Text; [in, default 0] qrvParseModeConst Mode; [out, retval] VARIANT pDate", 21331,
     "Returns the date that a text names, or Null when it names none."},
};

struct InterfaceRow {
    const char* name;
    const IID* iid;
    const char* helpString;
    const char* base;
    std::span<const MemberRow> members;  // its own, in slot order
};

static const InterfaceRow Interfaces[] = {
    {"IQuorvel", &IID_IQuorvel, "IKalvor Interface", "IDispatch", Members},
    {"IQuorvel2", &IID_IQuorvel2, "IQuorvel2 Interface", "IQuorvel", Members2},
    {"IQuorvel3", &IID_IQuorvel3, "IQuorvel3 Interface", "IQuorvel2", Members3},
};

struct EnumRow {
    const char* name;
    std::vector<std::pair<const char*, LONG>> constants;
};

static const EnumRow Enums[] = {
    {"qrvEraConst", {{"qrvMeiji", 0}, {"qrvTaisho", 1}, {"qrvShowa", 2}, {"qrvHeisei", 3}, {"qrvReiwa", 4}}},
    {"qrvCompareConst", {{"qrvEqual", 0}, {"qrvGreater", 1}, {"qrvSmaller", 2}}},
    {"qrvMonthConst",
     {{"qrvJanuary", 1},
      {"qrvFebruary", 2},
      {"qrvMarch", 3},
      {"qrvApril", 4},
      {"qrvMay", 5},
      {"qrvJune", 6},
      {"qrvJuly", 7},
      {"qrvAugust", 8},
      {"qrvSeptember", 9},
      {"qrvOctober", 10},
      {"qrvNovember", 11},
      {"qrvDecember", 12}}},
    {"qrvWeekdayConst",
     {{"qrvSunday", 1},
      {"qrvMonday", 2},
      {"qrvTuesday", 3},
      {"qrvWednesday", 4},
      {"qrvThursday", 5},
      {"qrvFriday", 6},
      {"qrvSaturday", 7}}},
    {"qrvWeekOfMonthConst",
     {{"qrvAllWeeks", -1},
      {"qrvNoWeeks", 0},
      {"qrv1stWeek", 1},
      {"qrv2ndWeek", 2},
      {"qrv3rdWeek", 4},
      {"qrv4thWeek", 8},
      {"qrv5thWeek", 16},
      {"qrvLastWeek", 32}}},
    {"qrvHalfConst", {{"qrv1stHalfOfYear", 1}, {"qrv2ndHalfOfYear", 2}}},
    {"qrvDateMatchConst",
     {{"qrvNomatch", 0},
      {"qrvSmatched", 1},
      {"qrvNmatched", 2},
      {"qrvHmatched", 4},
      {"qrvDmatched", 8},
      {"qrvMmatched", 16},
      {"qrvYmatched", 32},
      {"qrvAllmatched", 64}}},
    {"qrvPeriodsConst",
     {{"qrvYear", 0},
      {"qrv1stHalf", 1},
      {"qrv2ndHalf", 2},
      {"qrv1stQuarter", 3},
      {"qrv2ndQuarter", 4},
      {"qrv3rdQuarter", 5},
      {"qrv4thQuarter", 6},
      {"qrvMonth", 7}}},
    {"qrvPosInMonthConst", {{"qrvStartOfMonth", 1}, {"qrvMidOfMonth", 2}, {"qrvEndOfMonth", 3}}},
    {"qrvQuarterConst",
     {{"qrv1stQuarterOfYear", 1}, {"qrv2ndQuarterOfYear", 2}, {"qrv3rdQuarterOfYear", 3}, {"qrv4thQuarterOfYear", 4}}},
    {"qrvTypeInfoConst", {{"qrvInfoYear", 0}, {"qrvInfoHalf", 1}, {"qrvInfoQuarter", 2}, {"qrvInfoMonth", 3}}},
    {"qrvWeekPatternConst", {{"qrvRow", 0}, {"qrvFullWeek", 1}}},
    {"qrvYearTypeConst", {{"qrvNormalYear", 0}, {"qrvFiscalYear", 1}}},
    {"qrvAMPMConst", {{"qrvAM", 0}, {"qrvPM", 1}}},
    {"qrvHour12ModeConst", {{"qrvHour12As0", 0}, {"qrvHour0As12", 1}}},
    {"qrvMidnightModeConst", {{"qrvMidnightAs0", 0}, {"qrvMidnightAs24", 1}}},
    {"qrvSinceMidnightConst", {{"qrvSecond", 0}, {"qrvMinute", 1}}},
    {"qrvEraSystemConst", {{"qrvClassicEras", 0}, {"qrvCurrentEras", 1}, {"qrvSystemEras", 2}}},
    {"qrvEraNameConst", {{"qrvEraKanji", 0}, {"qrvEraKanjiShort", 1}, {"qrvEraEnglish", 2}, {"qrvEraEnglishShort", 3}}},
    {"qrvHolidayCalendarConst",
     {{"qrvNoHolidays", 0}, {"qrvJapaneseHolidays", 1}, {"qrvBankHolidays", 2}, {"qrvGovernmentHolidays", 3}}},
    {"qrvHolidayNameConst", {{"qrvHolidayJapanese", 0}, {"qrvHolidayEnglish", 1}}},
    {"qrvParseModeConst", {{"qrvParseLenient", 0}, {"qrvParseStrict", 1}}},
    {"qrvRollConst",
     {{"qrvRollNone", 0},
      {"qrvRollFollowing", 1},
      {"qrvRollPreceding", 2},
      {"qrvRollModifiedFollowing", 3},
      {"qrvRollModifiedPreceding", 4}}},
};

// The library's type descriptions in order: the enumerations, the interfaces, the class.
struct TypeRow {
    const char* name;
    TYPEKIND kind;
    DWORD fileFlags;  // as the embedded file records them
};

std::vector<TypeRow> Layout() {
    std::vector<TypeRow> types;
    for (const EnumRow& row : Enums)
        types.push_back({row.name, TKIND_ENUM, 0});
    for (const InterfaceRow& row : Interfaces) {
        types.push_back({row.name, TKIND_DISPATCH, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE});
    }
    types.push_back({"Quorvel", TKIND_COCLASS, TYPEFLAG_FCANCREATE});
    return types;
}

// Releases what ITypeInfo hands out for the life of a scope.
struct TypeAttr {
    ITypeInfo* info;
    TYPEATTR* attr = nullptr;
    explicit TypeAttr(ITypeInfo* i) : info(i) { info->GetTypeAttr(&attr); }
    ~TypeAttr() {
        if (attr) info->ReleaseTypeAttr(attr);
    }
};

struct FuncDesc {
    ITypeInfo* info;
    FUNCDESC* desc = nullptr;
    FuncDesc(ITypeInfo* i, UINT index) : info(i) { info->GetFuncDesc(index, &desc); }
    ~FuncDesc() {
        if (desc) info->ReleaseFuncDesc(desc);
    }
};

struct Documentation {
    Bstr name;
    Bstr helpString;
    DWORD helpContext = 0xFFFFFFFF;
    Bstr helpFile;
};

// The type that `info` implements at `index`; -1 is the interface half of a dual interface.
HRESULT ImplementedType(ITypeInfo* info, UINT index, ITypeInfo** implemented) {
    HREFTYPE ref = 0;
    const HRESULT hr = info->GetRefTypeOfImplType(index, &ref);
    return FAILED(hr) ? hr : info->GetRefTypeInfo(ref, implemented);
}

std::string TypeName(ITypeInfo* info, const TYPEDESC& type) {
    switch (type.vt) {
        case VT_I2: return "short";
        case VT_I4: return "long";
        case VT_BOOL: return "VARIANT_BOOL";
        case VT_BSTR: return "BSTR";
        case VT_VARIANT: return "VARIANT";
        case VT_PTR: return TypeName(info, *type.lptdesc) + "*";
        case VT_USERDEFINED: {
            ComRef<ITypeInfo> referenced;
            if (FAILED(info->GetRefTypeInfo(type.hreftype, referenced.Put()))) return "?";
            Documentation doc;
            referenced->GetDocumentation(MEMBERID_NIL, doc.name.Put(), nullptr, nullptr, nullptr);
            return Narrow(doc.name.Get());
        }
        default: return "vt" + std::to_string(type.vt);
    }
}

std::string DefaultText(const VARIANT& value) {
    switch (V_VT(&value)) {
        case VT_BOOL: return V_BOOL(&value) ? "true" : "false";
        case VT_I4: return std::to_string(V_I4(&value));
        case VT_I2: return std::to_string(V_I2(&value));
        default: return "vt" + std::to_string(V_VT(&value));
    }
}

// Writes the parameters as the contract lists them: an [out] parameter shows the type it points to, an
// optional one without default is "optional", one with a default "default v".
std::string RenderParams(ITypeInfo* info, const FUNCDESC& func) {
    BSTR names[16] = {};
    UINT nameCount = 0;
    info->GetNames(func.memid, names, 16, &nameCount);
    std::vector<Bstr> owned;
    for (UINT i = 0; i < nameCount; ++i)
        owned.emplace_back(names[i]);
    std::string text;
    for (SHORT i = 0; i < func.cParams; ++i) {
        const ELEMDESC& element = func.lprgelemdescParam[i];
        const USHORT flags = element.paramdesc.wParamFlags;
        std::string marks;
        auto mark = [&marks](const std::string& m) { marks += (marks.empty() ? "" : ", ") + m; };
        if (flags & PARAMFLAG_FIN) mark("in");
        if (flags & PARAMFLAG_FOUT) mark("out");
        if (flags & PARAMFLAG_FRETVAL) mark("retval");
        if ((flags & PARAMFLAG_FOPT) && !(flags & PARAMFLAG_FHASDEFAULT)) mark("optional");
        if (flags & PARAMFLAG_FHASDEFAULT) {
            if (!(flags & PARAMFLAG_FOPT)) mark("not optional");
            mark("default " + DefaultText(element.paramdesc.pparamdescex->varDefaultValue));
        }
        const TYPEDESC& type =
            (flags & PARAMFLAG_FOUT) && element.tdesc.vt == VT_PTR ? *element.tdesc.lptdesc : element.tdesc;
        if (i) text += "; ";
        text += "[" + marks + "] " + TypeName(info, type);
        // Names after the member's own. A put accessor shares its DISPID with the get accessor, whose
        // names a lookup by DISPID answers, so its unnamed value parameter shows no name.
        if (func.invkind != INVOKE_PROPERTYPUT && static_cast<UINT>(i + 1) < nameCount) {
            text += " " + Narrow(names[i + 1]);
        }
    }
    return text;
}

const char* KindText(INVOKEKIND kind) {
    switch (kind) {
        case INVOKE_PROPERTYGET: return "get";
        case INVOKE_PROPERTYPUT: return "put";
        case INVOKE_FUNC: return "method";
        default: return "other";
    }
}

const char* KindText(Kind kind) { return kind == Kind::Get ? "get" : kind == Kind::Put ? "put" : "method"; }

class TypeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // REGKIND_NONE: reading the library back must not register it in the prefix.
        ASSERT_EQ(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library_.Put()), S_OK);
    }

    // The interface half of a dual interface, where the vtable slots are recorded.
    void GetVtableInterface(const IID& iid, ITypeInfo** vtable) {
        ComRef<ITypeInfo> dispatch;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(iid, dispatch.Put()), S_OK);
        ASSERT_EQ(ImplementedType(dispatch.Get(), static_cast<UINT>(-1), vtable), S_OK);
    }

    ComRef<ITypeLib> library_;
};

TEST_F(TypeLibraryTest, LibraryAttributesAndHelp) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library_->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_Quorvel6Lib));
    EXPECT_EQ(attr->lcid, 0u);
    EXPECT_EQ(attr->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 2);
    // Loaded from a file, the library reports that it has a disk image; it carries no flags of its own.
    EXPECT_EQ(attr->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, 0);
    library_->ReleaseTLibAttr(attr);

    Documentation doc;
    ASSERT_EQ(
        library_->GetDocumentation(-1, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, doc.helpFile.Put()),
        S_OK);
    EXPECT_EQ(Narrow(doc.name.Get()), "Quorvel6Lib");
    EXPECT_EQ(Narrow(doc.helpString.Get()), "Velmora Quorvel 6.2");
    EXPECT_EQ(Narrow(doc.helpFile.Get()), "Fennic8.chm");
}

// Wine answers the library's help context with another field and drops TYPEFLAG_FOLEAUTOMATION from the
// dispatch half of a dual interface, so these are read from the embedded MSFT file itself: a header of
// 0x54 bytes (4 more with a help DLL) holding the flags at 28 and the help context at 44, the offsets of
// the type descriptions, then the segment directory, whose first entry locates the 0x64-byte descriptions
// with their flags at 48.
TEST_F(TypeLibraryTest, EmbeddedFileHeaderAndTypeFlags) {
    HMODULE data = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    HRSRC resource = FindResourceW(data, MAKEINTRESOURCEW(1), L"TYPELIB");
    ASSERT_NE(resource, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(data, resource)));
    const size_t size = SizeofResource(data, resource);
    auto at = [&](size_t offset) {
        DWORD value = 0;
        if (offset + sizeof value <= size) std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    ASSERT_GE(size, 0x54u);
    EXPECT_EQ(std::memcmp(bytes, "MSFT", 4), 0);
    EXPECT_EQ(at(28), 0u);
    EXPECT_EQ(at(44), 21000u);
    const std::vector<TypeRow> layout = Layout();
    const DWORD typeCount = at(32);
    ASSERT_EQ(typeCount, layout.size());
    const size_t segments = 0x54 + ((at(20) & 0x100) ? 4 : 0) + 4 * typeCount;
    const size_t descriptions = at(segments);
    for (DWORD i = 0; i < typeCount; ++i) {
        EXPECT_EQ(at(descriptions + 0x64 * i + 48), layout[i].fileFlags) << layout[i].name;
    }
    FreeLibrary(data);
}

TEST_F(TypeLibraryTest, TypesInOrder) {
    const std::vector<TypeRow> layout = Layout();
    ASSERT_EQ(library_->GetTypeInfoCount(), layout.size());
    for (UINT i = 0; i < layout.size(); ++i) {
        TYPEKIND kind = TKIND_MAX;
        ASSERT_EQ(library_->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, layout[i].kind) << layout[i].name;
        Documentation doc;
        library_->GetDocumentation(static_cast<INT>(i), doc.name.Put(), nullptr, nullptr, nullptr);
        EXPECT_EQ(Narrow(doc.name.Get()), layout[i].name) << i;
    }
}

TEST_F(TypeLibraryTest, EnumerationsHoldTheirConstants) {
    for (UINT i = 0; i < std::size(Enums); ++i) {
        const EnumRow& row = Enums[i];
        SCOPED_TRACE(row.name);
        ComRef<ITypeInfo> info;
        ASSERT_EQ(library_->GetTypeInfo(i, info.Put()), S_OK);
        TypeAttr attr(info.Get());
        ASSERT_NE(attr.attr, nullptr);
        EXPECT_EQ(attr.attr->typekind, TKIND_ENUM);
        EXPECT_TRUE(IsEqualGUID(GUID_NULL, attr.attr->guid));
        EXPECT_EQ(attr.attr->wTypeFlags, 0);
        EXPECT_EQ(attr.attr->cbSizeInstance, 4u);
        Documentation doc;
        info->GetDocumentation(MEMBERID_NIL, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
        EXPECT_EQ(doc.helpString.Get(), nullptr);
        EXPECT_EQ(doc.helpContext, 0u);
        ASSERT_EQ(attr.attr->cVars, row.constants.size());
        for (UINT v = 0; v < attr.attr->cVars; ++v) {
            VARDESC* var = nullptr;
            ASSERT_EQ(info->GetVarDesc(v, &var), S_OK);
            Documentation constant;
            info->GetDocumentation(var->memid, constant.name.Put(), constant.helpString.Put(), &constant.helpContext,
                                   nullptr);
            EXPECT_EQ(Narrow(constant.name.Get()), row.constants[v].first);
            EXPECT_EQ(constant.helpString.Get(), nullptr) << row.constants[v].first;
            EXPECT_EQ(constant.helpContext, 0u) << row.constants[v].first;
            EXPECT_EQ(var->varkind, VAR_CONST);
            ASSERT_EQ(V_VT(var->lpvarValue), VT_I4) << row.constants[v].first;
            EXPECT_EQ(V_I4(var->lpvarValue), row.constants[v].second) << row.constants[v].first;
            info->ReleaseVarDesc(var);
        }
    }
}

TEST_F(TypeLibraryTest, DualInterfaceAttributes) {
    size_t inherited = 0;
    for (const InterfaceRow& row : Interfaces) {
        SCOPED_TRACE(row.name);
        ComRef<ITypeInfo> dispatch;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(*row.iid, dispatch.Put()), S_OK);
        TypeAttr attr(dispatch.Get());
        ASSERT_NE(attr.attr, nullptr);
        EXPECT_EQ(attr.attr->typekind, TKIND_DISPATCH);
        EXPECT_EQ(attr.attr->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE),
                  TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE);
        // The dispatch half lists the members of the bases too, as the member-name table reads them.
        inherited += row.members.size();
        EXPECT_EQ(attr.attr->cFuncs, inherited + 7);
        Documentation doc;
        dispatch->GetDocumentation(MEMBERID_NIL, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
        EXPECT_EQ(Narrow(doc.name.Get()), row.name);
        EXPECT_EQ(Narrow(doc.helpString.Get()), row.helpString);
        EXPECT_EQ(doc.helpContext, 0u);

        ComRef<ITypeInfo> vtable;
        GetVtableInterface(*row.iid, vtable.Put());
        ASSERT_TRUE(vtable);
        TypeAttr vtableAttr(vtable.Get());
        EXPECT_EQ(vtableAttr.attr->typekind, TKIND_INTERFACE);
        EXPECT_EQ(vtableAttr.attr->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
        EXPECT_EQ(vtableAttr.attr->cFuncs, row.members.size());
        EXPECT_EQ(vtableAttr.attr->cbSizeVft, (row.members.back().slot + 1) * sizeof(void*));

        // IQuorvel derives from IDispatch of the standard OLE Automation library, the others from the
        // interface before them in this one.
        ComRef<ITypeInfo> base;
        ASSERT_EQ(ImplementedType(vtable.Get(), 0, base.Put()), S_OK);
        Documentation baseDoc;
        base->GetDocumentation(MEMBERID_NIL, baseDoc.name.Put(), nullptr, nullptr, nullptr);
        EXPECT_EQ(Narrow(baseDoc.name.Get()), row.base);
        ComRef<ITypeLib> baseLibrary;
        UINT baseIndex = 0;
        ASSERT_EQ(base->GetContainingTypeLib(baseLibrary.Put(), &baseIndex), S_OK);
        TLIBATTR* baseLibAttr = nullptr;
        baseLibrary->GetLibAttr(&baseLibAttr);
        EXPECT_TRUE(
            IsEqualGUID(std::strcmp(row.base, "IDispatch") == 0 ? IID_StdOle : LIBID_Quorvel6Lib, baseLibAttr->guid));
        baseLibrary->ReleaseTLibAttr(baseLibAttr);
    }
}

TEST_F(TypeLibraryTest, MembersInSlotOrder) {
    for (const InterfaceRow& described : Interfaces) {
        ComRef<ITypeInfo> vtable;
        GetVtableInterface(*described.iid, vtable.Put());
        ASSERT_TRUE(vtable);
        for (UINT index = 0; index < described.members.size(); ++index) {
            const MemberRow& row = described.members[index];
            SCOPED_TRACE(std::string(described.name) + "::" + row.name + " " + KindText(row.kind));
            FuncDesc func(vtable.Get(), index);
            ASSERT_NE(func.desc, nullptr);
            Documentation doc;
            vtable->GetDocumentation(func.desc->memid, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
            EXPECT_EQ(Narrow(doc.name.Get()), row.name);
            EXPECT_EQ(func.desc->oVft / sizeof(void*), row.slot);
            EXPECT_EQ(func.desc->memid, row.dispid);
            EXPECT_STREQ(KindText(func.desc->invkind), KindText(row.kind));
            EXPECT_EQ(RenderParams(vtable.Get(), *func.desc), row.params);
            EXPECT_EQ(doc.helpContext, row.helpContext);
            EXPECT_EQ(Narrow(doc.helpString.Get()), row.helpString);
            EXPECT_EQ(func.desc->wFuncFlags, row.hidden ? FUNCFLAG_FHIDDEN : 0);
            EXPECT_EQ(func.desc->funckind, FUNC_PUREVIRTUAL);
            EXPECT_EQ(func.desc->callconv, CC_STDCALL);
            EXPECT_EQ(func.desc->elemdescFunc.tdesc.vt, VT_HRESULT);
        }
    }
}

// Late-bound clients resolve the names on the dispatch half: each one knows its bases' members too, with
// the same DISPIDs.
TEST_F(TypeLibraryTest, NamesResolveToTheirDispids) {
    for (size_t i = 0; i < std::size(Interfaces); ++i) {
        ComRef<ITypeInfo> dispatch;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(*Interfaces[i].iid, dispatch.Put()), S_OK);
        for (size_t own = 0; own <= i; ++own) {
            for (const MemberRow& row : Interfaces[own].members) {
                std::wstring name(row.name, row.name + std::strlen(row.name));
                LPOLESTR names[] = {name.data()};
                MEMBERID memid = DISPID_UNKNOWN;
                EXPECT_EQ(dispatch->GetIDsOfNames(names, 1, &memid), S_OK) << Interfaces[i].name << " " << row.name;
                EXPECT_EQ(memid, row.dispid) << Interfaces[i].name << " " << row.name;
            }
        }
    }
}

TEST_F(TypeLibraryTest, CreatableClassWithDefaultInterface) {
    ComRef<ITypeInfo> coclass;
    ASSERT_EQ(library_->GetTypeInfo(static_cast<UINT>(Layout().size() - 1), coclass.Put()), S_OK);
    TypeAttr attr(coclass.Get());
    ASSERT_NE(attr.attr, nullptr);
    EXPECT_TRUE(IsEqualGUID(CLSID_Quorvel, attr.attr->guid));
    EXPECT_EQ(attr.attr->wTypeFlags, TYPEFLAG_FCANCREATE);
    ASSERT_EQ(attr.attr->cImplTypes, 1);
    Documentation doc;
    coclass->GetDocumentation(MEMBERID_NIL, doc.name.Put(), doc.helpString.Put(), &doc.helpContext, nullptr);
    EXPECT_EQ(Narrow(doc.name.Get()), "Quorvel");
    EXPECT_EQ(Narrow(doc.helpString.Get()), "Object for handling dates");
    EXPECT_EQ(doc.helpContext, 0u);
    INT implFlags = 0;
    coclass->GetImplTypeFlags(0, &implFlags);
    EXPECT_EQ(implFlags, IMPLTYPEFLAG_FDEFAULT);
    ComRef<ITypeInfo> implemented;
    ASSERT_EQ(ImplementedType(coclass.Get(), 0, implemented.Put()), S_OK);
    TypeAttr implementedAttr(implemented.Get());
    EXPECT_TRUE(IsEqualGUID(IID_IQuorvel3, implementedAttr.attr->guid));
}

}  // namespace
