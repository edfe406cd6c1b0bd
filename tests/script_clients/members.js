// Late-bound checks of every IQuorvel3 member, IQuorvel's and IQuorvel2's among them, by name through the
// JScript engine. The first argument names the UTF-16 file of texts with kanji (date_texts.tsv as built).
// Wine's cscript exits 0 when a script dies on a runtime error, so the last line is the verdict:
// the test requires "SCRIPT PASSED"; any failed check also makes the script exit 1.
var checks = 0, failures = 0;
var InvalidValue = 380, InvalidIndex = 381;
var DispOverflow = -2147352566;  // DISP_E_OVERFLOW, as JScript numbers an HRESULT

// Wine's JScript throws on typeof of a VT_DATE variant, where Windows answers "date".
function isDate(v) {
  try { return typeof v === "date"; } catch (e) { return true; }
}

// Wine's JScript cannot turn a VT_DATE before 1601 into a Date, so a second object reads dates back:
// its Match is 64 when all six fields agree to the rounded second.
var reader = new ActiveXObject("Mirabo.Kalvor6");

function show(v) {
  if (v === null) return "null";
  if (isDate(v)) {
    reader.Value = v;
    return "date " + [reader.Year, reader.Month, reader.Day].join("-") + " " +
           [reader.Hour24, reader.Minute, reader.Second].join(":");
  }
  if (typeof v === "object" && "date" in v) return "OLE date " + v.date;
  return String(v) + " (" + typeof v + ")";
}

function fail(label, actual, expected) {
  failures++;
  WScript.Echo("FAIL " + label + ": got " + show(actual) + ", expected " + show(expected));
}

// The automation date of a civil date and time, free of any time zone: days since 1899-12-30, with
// the time of day as the magnitude of the fraction also before that day.
function ole(y, m, d, hh, mm, ss) {
  var t = (Date.UTC(y, m - 1, d, hh || 0, mm || 0, ss || 0) - Date.UTC(1899, 11, 30)) / 86400000;
  var days = Math.floor(t);
  return days < 0 ? days - (t - days) : t;
}

// Expected results: a number, a boolean, a string, null, or a date written as date(y, m, d, ...).
function same(actual, expected) {
  if (expected === null) return actual === null;
  if (typeof expected === "object") return actual !== null && isDate(actual) && reader.Match(actual, expected.date) === 64;
  return actual === expected;
}

function check(label, actual, expected) {
  checks++;
  if (!same(actual, expected)) fail(label, actual, expected);
}

function date(y, m, d, hh, mm, ss) { return { date: ole(y, m, d, hh, mm, ss) }; }

// A member called by name with a list of arguments; the engine passes them as a method call.
function call(o, name, args) {
  switch (args.length) {
    case 0: return o[name]();
    case 1: return o[name](args[0]);
    case 2: return o[name](args[0], args[1]);
    case 3: return o[name](args[0], args[1], args[2]);
    case 4: return o[name](args[0], args[1], args[2], args[3]);
    case 5: return o[name](args[0], args[1], args[2], args[3], args[4]);
  }
  throw new Error("too many arguments for " + name);
}

// The automation error code of a call that must fail, or 0 when it did not. The calls return their
// result: Wine's JScript invokes a call whose result is dropped as a method only, never as a property get.
function errorOf(f) {
  try { f(); } catch (e) { return e.number & 0xFFFF; }
  return 0;
}

function expectError(label, f, expected) {
  checks++;
  var got = errorOf(f);
  if (got !== expected) fail(label + " error", got, expected);
}

var o = new ActiveXObject("Mirabo.Kalvor6");

function newObjectDefaults() {
  var fresh = new ActiveXObject("Mirabo.Kalvor6.6");
  check("ValueIsNull", fresh.ValueIsNull, false);
  checks++;
  if (!isDate(fresh.Value)) fail("new Value type", fresh.Value, "a date");
  var defaults = [["FirstMonth", 4], ["StartOfWeek", 1], ["WeekPattern", 0], ["Hour12Mode", 1],
                  ["MidnightMode", 0], ["Version", "6.2.0.0"]];
  for (var i = 0; i < defaults.length; i++)
    check("new " + defaults[i][0], fresh[defaults[i][0]], defaults[i][1]);
}

function settings() {
  var rows = [["FirstMonth", [1, 12], [0, 13]], ["StartOfWeek", [1, 7], [0, 8]],
              ["WeekPattern", [0, 1], [-1, 2]], ["Hour12Mode", [0, 1], [-1, 2]],
              ["MidnightMode", [0, 1], [-1, 2]]];
  for (var i = 0; i < rows.length; i++) {
    var name = rows[i][0], good = rows[i][1], bad = rows[i][2], kept = o[name];
    for (var j = 0; j < bad.length; j++) {
      expectError(name + " = " + bad[j], function () { o[name] = bad[j]; }, InvalidValue);
      check(name + " kept after " + bad[j], o[name], kept);
    }
    for (j = 0; j < good.length; j++) {
      o[name] = good[j];
      check(name + " = " + good[j], o[name], good[j]);
    }
    o[name] = kept;
  }
}

function valueMembers() {
  o.Value = -1.25;
  check("Value -1.25", o.Value, date(1899, 12, 29, 6));
  check("DateSerial of -1.25", o.DateSerial, date(1899, 12, 29));
  check("TimeSerial of -1.25", o.TimeSerial, date(1899, 12, 30, 6));
  o.Value = ole(2003, 9, 15, 14, 30);
  o.DateSerial = ole(2004, 1, 1, 8);
  check("DateSerial keeps the time", o.Value, date(2004, 1, 1, 14, 30));
  o.TimeSerial = ole(2004, 1, 1, 8) + 0.6 / 86400;
  check("TimeSerial rounds to the second", o.Value, date(2004, 1, 1, 8, 0, 1));
  o.Value = null;
  check("ValueIsNull after null", o.ValueIsNull, true);
  check("Value null", o.Value, null);
  check("DateSerial null", o.DateSerial, null);
  check("TimeSerial null", o.TimeSerial, null);
  o.TimeSerial = ole(2010, 3, 4, 14, 30);
  check("TimeSerial on a null object", o.Value, date(1899, 12, 30, 14, 30));
  o.DateSerial = null;
  check("DateSerial null makes the value null", o.ValueIsNull, true);
  o.DateSerial = ole(2003, 9, 15, 14, 30);
  check("DateSerial on a null object", o.Value, date(2003, 9, 15));
  expectError("Value = text", function () { o.Value = "no date at all"; }, InvalidValue);
  expectError("DateSerial = text", function () { o.DateSerial = "no date at all"; }, InvalidValue);
  expectError("TimeSerial = text", function () { o.TimeSerial = "no date at all"; }, InvalidValue);
  check("failed puts keep the value", o.Value, date(2003, 9, 15));
}

// Each row: value, first month, then [property, expected] pairs.
var propertyRows = [
  [ole(2000, 1, 1), 4, [["Day", 1], ["Century", 20], ["Weekday", 7], ["IsLeapYear", true],
    ["JulianDate", 2451545], ["PosInMonth", 1], ["AMPM", 0], ["Hour", 12], ["Hour24", 0],
    ["Minute", 0], ["Second", 0]]],
  [ole(2001, 5, 21, 23, 59, 59), 4, [["Century", 21], ["PosInMonth", 3], ["Hour", 11], ["Hour24", 23],
    ["AMPM", 1], ["Minute", 59], ["Second", 59], ["IsLeapYear", false]]],
  [ole(2003, 3, 31), 4, [["Year", 2003], ["FiscalYear", 2002], ["Month", 3], ["FiscalMonth", 12],
    ["Half", 1], ["FiscalHalf", 2], ["Quarter", 1], ["FiscalQuarter", 4]]],
  [ole(2003, 4, 1), 4, [["FiscalYear", 2003], ["FiscalMonth", 1], ["FiscalHalf", 1], ["FiscalQuarter", 1]]],
  [ole(1990, 1, 5), 4, [["Era", 3], ["EraYear", 2], ["FiscalEra", 2], ["FiscalEraYear", 64]]],
  [ole(1990, 1, 10), 4, [["FiscalEra", 3], ["FiscalEraYear", 1]]],
  [ole(1868, 9, 7), 4, [["Era", -1], ["EraYear", -1]]],
  [ole(1868, 9, 8), 4, [["Era", 0], ["EraYear", 1]]],
  [ole(100, 2, 1), 4, [["FiscalYear", -1], ["Year", 100]]],
  [ole(2003, 3, 31), 1, [["FiscalYear", 2003], ["FiscalMonth", 3], ["FiscalHalf", 1], ["FiscalQuarter", 1],
    ["FiscalEra", 3], ["FiscalEraYear", 15]]]
];

var nullResults = [["Day", -1], ["Century", -1], ["Weekday", -1], ["IsLeapYear", false],
  ["JulianDate", -1], ["PosInMonth", -1], ["AMPM", -1], ["Hour", -1], ["Hour24", -1], ["Minute", -1],
  ["Second", -1], ["Year", -1], ["Month", -1], ["Half", -1], ["Quarter", -1], ["Era", -1],
  ["EraYear", -1], ["FiscalYear", -1], ["FiscalMonth", -1], ["FiscalHalf", -1], ["FiscalQuarter", -1],
  ["FiscalEra", -1], ["FiscalEraYear", -1], ["Version", "6.2.0.0"], ["ValueIsNull", true]];

function properties() {
  for (var i = 0; i < propertyRows.length; i++) {
    var row = propertyRows[i];
    o.Value = row[0];
    o.FirstMonth = row[1];
    for (var j = 0; j < row[2].length; j++)
      check(row[2][j][0] + " of row " + i, o[row[2][j][0]], row[2][j][1]);
  }
  o.FirstMonth = 4;
  o.Value = null;
  for (i = 0; i < nullResults.length; i++)
    check(nullResults[i][0] + " on null", o[nullResults[i][0]], nullResults[i][1]);
}

function monthTable() {
  o.Value = ole(2003, 9, 12);
  o.StartOfWeek = 1;
  var expected = [31];
  for (var d = 1; d <= 30; d++) expected.push(d);
  for (d = 1; d <= 11; d++) expected.push(d);
  for (var i = 0; i < 42; i++) check("MonthTable(" + i + ")", o.MonthTable(i), expected[i]);
  expectError("MonthTable(-1)", function () { return o.MonthTable(-1); }, InvalidIndex);
  expectError("MonthTable(42)", function () { return o.MonthTable(42); }, InvalidIndex);
  o.Value = null;
  check("MonthTable(0) on null", o.MonthTable(0), -1);
  expectError("MonthTable(42) on null", function () { return o.MonthTable(42); }, InvalidIndex);
}

// Each row: method, arguments, expected result; the object holds 2003-05-15 18:45 with FirstMonth 4,
// StartOfWeek Sunday and WeekPattern qrvRow. Trailing arguments left out take their defaults.
var may15 = ole(2003, 5, 15), noon = ole(2003, 9, 12, 12), friday = ole(2003, 9, 12, 17);
var methodRows = [
  ["DayInfo", [may15, 1, 0], 45], ["DayInfo", [may15], 135], ["DayInfo", [may15, 0, 3], 15],
  ["DayInfo", [], 135], ["DayInfo", [null], -1],
  ["WeekInfo", [may15, 1, 0], 7], ["WeekInfo", [null, 1], -1],
  ["StartDate", [may15, 1, 0], date(2003, 4, 1)], ["StartDate", [], date(2003, 1, 1)],
  ["StartDate", [null], null], ["StartDate", [ole(9999, 5, 1), 1, 0], date(9999, 4, 1)],
  ["EndDate", [may15, 1, 0], date(2004, 3, 31)], ["EndDate", [may15, 0, 6], date(2003, 12, 31)],
  ["EndDate", [ole(9999, 5, 1), 1, 0], null],
  ["TotalDays", [may15, 1, 0], 366], ["TotalDays", [], 365], ["TotalDays", [ole(9999, 5, 1), 1], -1],
  ["TotalWeeks", [may15, 0, 7], 5], ["TotalWeeks", [may15, 0, 7, true], 5], ["TotalWeeks", [null], -1],
  ["PickDate", [may15, 0, 1, 0], date(2003, 4, 1)], ["PickDate", [may15, 400, 1], date(2004, 3, 31)],
  ["PickDate", [may15, -1], null], ["PickDate", [ole(100, 2, 1), 0], null],
  ["PickDate", [ole(100, 2, 1), 1], date(100, 1, 1)], ["PickDate", [ole(9950, 6, 1), 32000], null],
  ["Compare", [noon, noon + 0.2 / 86400], 2], ["Compare", [noon + 0.2 / 86400, noon], 1],
  ["Compare", [noon, noon], 0], ["Compare", [noon, null], -1], ["Compare", [-1.25, -1.5], 1],
  ["Match", [noon, noon + 0.2 / 86400], 64], ["Match", [ole(2003, 5, 15), ole(2003, 6, 16)], 39],
  ["Match", [ole(2003, 5, 15, 10, 20, 30), ole(2004, 6, 15, 10, 20, 31)], 14], ["Match", [null, noon], -1],
  ["InRange", [may15, ole(2003, 6, 1), ole(2003, 5, 1)], true],
  ["InRange", [ole(2003, 6, 1, 0, 0, 1), ole(2003, 5, 1), ole(2003, 6, 1)], false],
  ["InRange", [may15, null, may15], false],
  ["NextWeekday", [friday, 6], date(2003, 9, 19)], ["NextWeekday", [friday, 2], date(2003, 9, 15)],
  ["NextWeekday", [friday], date(2003, 9, 14)], ["NextWeekday", [], date(2003, 5, 18)],
  ["NextWeekday", [ole(9999, 12, 31), 7], null], ["NextWeekday", [null], null],
  ["PrevWeekday", [friday, 6], date(2003, 9, 5)], ["PrevWeekday", [ole(100, 1, 1), 6], null],
  ["PrevWeekday", [ole(100, 1, 2), 6], date(100, 1, 1)],
  ["SinceMidnight", [ole(2003, 9, 12, 10, 30, 45)], 37845], ["SinceMidnight", [ole(2003, 9, 12, 10, 30, 45), 1], 630],
  ["SinceMidnight", [], 67500], ["SinceMidnight", [null], -1]
];

var methodErrors = [
  ["DayInfo", ["no date"]], ["DayInfo", [null, 2]], ["DayInfo", [may15, 0, 4]],
  ["WeekInfo", [may15, -1]], ["WeekInfo", [null, 0, 4]], ["StartDate", [may15, 0, 8]],
  ["EndDate", [null, 2]], ["TotalDays", [may15, 0, 8]], ["TotalWeeks", ["no date"]],
  ["PickDate", [may15, 1, 0, 8]], ["Compare", [null, "no date"]], ["Match", ["no date", noon]],
  ["InRange", [null, noon, "no date"]], ["NextWeekday", [friday, 0]], ["PrevWeekday", [null, 8]],
  ["SinceMidnight", [noon, 2]], ["SinceMidnight", [null, -1]]
];

function methods() {
  o.Value = ole(2003, 5, 15, 18, 45);
  o.FirstMonth = 4;
  o.StartOfWeek = 1;
  o.WeekPattern = 0;
  for (var i = 0; i < methodRows.length; i++) {
    var r = methodRows[i];
    check(r[0] + " row " + i, call(o, r[0], r[1]), r[2]);
  }
  for (i = 0; i < methodErrors.length; i++) {
    var e = methodErrors[i];
    expectError(e[0] + " error row " + i, function () { return call(o, e[0], e[1]); }, InvalidValue);
  }
  o.WeekPattern = 1;
  check("TotalWeeks full weeks only", o.TotalWeeks(may15, 0, 7, true), 4);
  check("TotalWeeks full weeks", o.TotalWeeks(may15, 0, 7, false), 5);
  o.WeekPattern = 0;
  o.Value = null;
  var omitted = [["DayInfo", -1], ["WeekInfo", -1], ["TotalDays", -1], ["TotalWeeks", -1],
                 ["StartDate", null], ["EndDate", null], ["NextWeekday", null], ["PrevWeekday", null],
                 ["SinceMidnight", -1]];
  for (i = 0; i < omitted.length; i++)
    check(omitted[i][0] + " omitted on a null object", call(o, omitted[i][0], []), omitted[i][1]);
}

// JScript passes every argument by value, so the type information refuses the [out] array of
// EnumWeekdays with a type mismatch before the member runs; the C++ tests cover its results.
function enumWeekdays() {
  var DISP_E_TYPEMISMATCH = 0x80020005;
  checks++;
  try {
    o.EnumWeekdays(ole(2003, 1, 1), ole(2003, 3, 31), null, 2, -1);
    fail("EnumWeekdays with a by-value array", "success", DISP_E_TYPEMISMATCH);
  } catch (e) {
    if (e.number >>> 0 !== DISP_E_TYPEMISMATCH) fail("EnumWeekdays with a by-value array", e.number >>> 0, DISP_E_TYPEMISMATCH);
  }
}

function defaultMember() {
  o.Value = ole(1902, 9, 26, 12);
  check("default member in a text", String(o), String(o.Value));
  check("default member as a number", Number(o), Number(o.Value));
  check("default member as a date", new Date(o).getFullYear(), 1902);
}

// The era table setting and the era names; Form defaults to the kanji name.
function eras() {
  var e = new ActiveXObject("Mirabo.Kalvor6");
  check("EraSystem default", e.EraSystem, 0);
  e.Value = ole(2019, 5, 1);
  check("classic Era", e.Era, 3);
  check("classic EraName", e.EraName(2), "Heisei");
  e.EraSystem = 1;
  check("current Era", e.Era, 4);
  check("current EraYear", e.EraYear, 1);
  check("EraName English", e.EraName(2), "Reiwa");
  // Wine's JScript calls an empty argument list as a method only, which a property is not: read it plainly.
  check("EraName default", e.EraName, e.EraName(0));
  check("EraName kanji", e.EraName(0), "\u4EE4\u548C");
  check("EraName short kanji", e.EraName(1), "\u4EE4");
  e.FirstMonth = 4;
  e.Value = ole(2020, 3, 31);
  check("FiscalEraName", e.FiscalEraName(3), "H");
  check("FiscalEra", e.FiscalEra, 3);
  e.Value = ole(9999, 12, 31);
  check("EraYear past 999", e.EraYear, 7981);
  e.Value = null;
  check("EraName on null", e.EraName(2), "");
  expectError("EraSystem 3", function () { e.EraSystem = 3; return 0; }, InvalidValue);
  check("EraSystem kept", e.EraSystem, 1);
  expectError("EraName Form 4 on null", function () { return e.EraName(4); }, InvalidValue);
  expectError("FiscalEraName Form -1 on null", function () { return e.FiscalEraName(-1); }, InvalidValue);
}

// ISO 8601 week dates: the value's week date, DateFromIsoWeek with its default Monday and Null beyond the
// range, 380 for a field out of range on a null value, and the dispatch layer's overflow for 70000.
function isoWeeks() {
  var w = new ActiveXObject("Mirabo.Kalvor6");
  w.Value = ole(2026, 12, 25);
  check("IsoWeek", w.IsoWeek, 52);
  check("IsoYear", w.IsoYear, 2026);
  check("IsoWeekday", w.IsoWeekday, 5);
  check("IsoWeeksInYear", w.IsoWeeksInYear, 53);
  check("IsoWeekDate", w.IsoWeekDate, "2026-W52-5");
  w.Value = ole(2008, 12, 29);
  check("IsoWeekDate of the year after", w.IsoWeekDate, "2009-W01-1");
  w.Value = ole(100, 1, 1);
  check("IsoWeekDate of the first day", w.IsoWeekDate, "0099-W53-5");
  check("DateFromIsoWeek", w.DateFromIsoWeek(2020, 53, 7), date(2021, 1, 3));
  check("DateFromIsoWeek default Monday", w.DateFromIsoWeek(2009, 1), date(2008, 12, 29));
  check("DateFromIsoWeek after 9999", w.DateFromIsoWeek(9999, 52, 6), null);
  w.Value = null;
  check("IsoWeek on null", w.IsoWeek, -1);
  check("IsoWeekDate on null", w.IsoWeekDate, "");
  check("DateFromIsoWeek on a null value", w.DateFromIsoWeek(99, 53, 5), date(100, 1, 1));
  expectError("DateFromIsoWeek week 53 of 2021", function () { return w.DateFromIsoWeek(2021, 53); }, InvalidValue);
  expectError("DateFromIsoWeek weekday 8", function () { return w.DateFromIsoWeek(2020, 1, 8); }, InvalidValue);
  expectError("DateFromIsoWeek year 98", function () { return w.DateFromIsoWeek(98, 52, 1); }, InvalidValue);
  checks++;
  var overflow = 0;
  try { w.DateFromIsoWeek(70000, 1); } catch (e) { overflow = e.number; }
  if (overflow !== DispOverflow) fail("DateFromIsoWeek(70000, 1) error", overflow, DispOverflow);
  check("value kept", w.ValueIsNull, true);
}

// A list for scripts read with VBArray: its dates, ascending; expected holds date(y, m, d) entries.
function checkList(label, list, expected) {
  var dates = new VBArray(list).toArray();
  check(label + " length", dates.length, expected.length);
  for (var i = 0; i < dates.length && i < expected.length; i++) check(label + " element " + i, dates[i], expected[i]);
}

// Holidays and business days; the lists are read with VBArray, and a JScript array goes into ExtraHolidays.
function holidays() {
  var h = new ActiveXObject("Mirabo.Kalvor6");
  check("HolidayCalendar default", h.HolidayCalendar, 1);
  check("Weekend default", h.Weekend, 65);
  check("IsHoliday", h.IsHoliday(ole(2026, 5, 6)), true);
  check("HolidayName defaults to Japanese", h.HolidayName(ole(2027, 1, 1)), "\u5143\u65E5");
  check("HolidayName English", h.HolidayName(ole(1992, 5, 4), 1), "Substitute Holiday");
  check("AddBusinessDays", h.AddBusinessDays(ole(2026, 12, 25), 1), date(2026, 12, 28));
  check("BusinessDays", h.BusinessDays(ole(2026, 12, 25), ole(2026, 12, 28)), 2);
  checkList("EnumHolidays", h.EnumHolidays(ole(2026, 5, 31), ole(2026, 4, 1)),
            [date(2026, 4, 29), date(2026, 5, 3), date(2026, 5, 4), date(2026, 5, 5), date(2026, 5, 6)]);
  checkList("Weekdays", h.Weekdays(ole(2003, 1, 1), ole(2003, 3, 31), 2, 1 + 32),
            [date(2003, 1, 6), date(2003, 1, 27), date(2003, 2, 3), date(2003, 2, 24), date(2003, 3, 3),
             date(2003, 3, 31)]);
  checkList("Weekdays of none", h.Weekdays(ole(2003, 1, 1), ole(2003, 3, 31), 2, 0), []);
  check("Weekdays on null", h.Weekdays(null, ole(2003, 3, 31)), null);

  // Wine's JScript has no getVarDate: a date of the object's own, a text and a number.
  h.ExtraHolidays = [h.AddBusinessDays(ole(2026, 12, 31), 0), "12/30/2026", ole(2026, 12, 29, 18)];
  checkList("ExtraHolidays from a JScript array", h.ExtraHolidays,
            [date(2026, 12, 29), date(2026, 12, 30), date(2026, 12, 31)]);
  check("AddBusinessDays over the closing days", h.AddBusinessDays(ole(2026, 12, 25), 5), date(2027, 1, 7));
  expectError("ExtraHolidays with null", function () { h.ExtraHolidays = [ole(2026, 8, 4), null]; return 0; },
              InvalidValue);
  expectError("ExtraHolidays with a hole", function () { h.ExtraHolidays = [ole(2026, 8, 4), , ole(2026, 8, 5)]; return 0; },
              InvalidValue);
  expectError("ExtraHolidays with an object", function () { h.ExtraHolidays = [ole(2026, 8, 4), {}]; return 0; },
              InvalidValue);
  expectError("ExtraHolidays with a Date", function () { h.ExtraHolidays = [new Date(2026, 7, 4)]; return 0; },
              InvalidValue);
  checkList("ExtraHolidays kept", h.ExtraHolidays, [date(2026, 12, 29), date(2026, 12, 30), date(2026, 12, 31)]);
  h.ExtraHolidays = [];
  checkList("ExtraHolidays cleared", h.ExtraHolidays, []);
  expectError("Weekend 128", function () { h.Weekend = 128; return 0; }, InvalidValue);
  expectError("HolidayName Language 2 on null", function () { return h.HolidayName(null, 2); }, InvalidValue);
}

// The calendars and company days of IQuorvel3, with JScript's arrays and its numbers for the constants.
function calendars() {
  var h = new ActiveXObject("Mirabo.Kalvor6");
  h.HolidayCalendar = 2;
  check("AddBusinessDays at a bank", h.AddBusinessDays(ole(2026, 12, 25), 5), date(2027, 1, 5));
  check("a bank's year-end name", h.HolidayName(ole(2027, 1, 2)), "\u5E74\u672B\u5E74\u59CB");
  h.HolidayCalendar = 3;
  check("AddBusinessDays at a government office", h.AddBusinessDays(ole(2026, 12, 25), 5), date(2027, 1, 7));
  check("RollBusinessDay default", h.RollBusinessDay(ole(2027, 1, 31)), date(2027, 2, 1));
  check("RollBusinessDay modified following", h.RollBusinessDay(ole(2027, 1, 31), 3), date(2027, 1, 29));
  check("PaymentDate 20, 1, 10", h.PaymentDate(ole(2026, 12, 15), 20, 1, 10), date(2027, 1, 12));
  check("PaymentDate past 9999", h.PaymentDate(ole(9999, 12, 25), 20, 1, 10), null);
  check("Age", h.Age(ole(2000, 2, 29), ole(2001, 2, 28)), 0);
  check("SchoolEntryYear", h.SchoolEntryYear(ole(2020, 4, 2)), 2027);
  h.ExtraWorkdays = [ole(2027, 1, 9), "1/11/2027"];
  checkList("ExtraWorkdays from a JScript array", h.ExtraWorkdays, [date(2027, 1, 9), date(2027, 1, 11)]);
  check("AddBusinessDays onto a workday", h.AddBusinessDays(ole(2027, 1, 8), 1), date(2027, 1, 9));
  expectError("RollBusinessDay 5", function () { return h.RollBusinessDay(ole(2027, 1, 31), 5); }, InvalidValue);
  expectError("PaymentDate paid before closing", function () { return h.PaymentDate(null, 20, 0, 10); },
              InvalidValue);
  expectError("Age before birth", function () { return h.Age(ole(2026, 12, 26), ole(2026, 12, 25)); },
              InvalidValue);
  expectError("ExtraWorkdays with null", function () { h.ExtraWorkdays = [ole(2026, 8, 4), null]; return 0; },
              InvalidValue);
  checkList("ExtraWorkdays kept", h.ExtraWorkdays, [date(2027, 1, 9), date(2027, 1, 11)]);
}

// FormatDate and ParseDate. The rows with kanji come from the UTF-16 file that the first argument names,
// which the VBScript checks read too; the rest is written here.
function fixtureOle(text) {
  var t = text.split(/[- :]/);
  return ole(+t[0], +t[1], +t[2], +(t[3] || 0), +(t[4] || 0), +(t[5] || 0));
}

function dateTexts() {
  var t = new ActiveXObject("Mirabo.Kalvor6");
  checks++;
  if (WScript.Arguments.length === 0) {
    fail("dateTexts fixture", "no argument", "the UTF-16 text fixture");
    return;
  }
  var fso = new ActiveXObject("Scripting.FileSystemObject");
  var file = fso.OpenTextFile("Z:" + WScript.Arguments(0).replace(/\//g, "\\"), 1, false, -1);
  for (var row = 1; !file.AtEndOfStream; row++) {
    var fields = file.ReadLine().split("\t");
    if (fields.length !== 4) continue;
    if (fields[0] === "F") {
      for (var system = 0; system <= 1; system++) {
        t.EraSystem = system;
        check("FormatDate of fixture line " + row + " under EraSystem " + system,
              t.FormatDate(fixtureOle(fields[1]), fields[2]), fields[3]);
      }
    } else {
      var at = fixtureOle(fields[3] === "Null" ? "0100-01-01" : fields[3]);
      check("ParseDate of fixture line " + row, t.ParseDate(fields[1], +fields[2]),
            fields[3] === "Null" ? null : { date: at });
    }
  }
  file.Close();

  t.EraSystem = 0;
  var d = ole(2026, 12, 25, 13, 5, 9);
  check("FormatDate gee.mm.dd", t.FormatDate(d, "gee.mm.dd"), "R08.12.25");
  check("FormatDate kanji", t.FormatDate(d, "ggge\u5E74m\u6708d\u65E5"), "\u4EE4\u548C8\u5E7412\u670825\u65E5");
  check("FormatDate 12-hour", t.FormatDate(d, "yyyy/mm/dd hh:mm:ss AM/PM"), "2026/12/25 01:05:09 PM");
  check("FormatDate carries", t.FormatDate(ole(2026, 12, 25) + 86399.6 / 86400, "yyyy/mm/dd hh:nn:ss"),
        "2026/12/26 00:00:00");
  check("FormatDate quoted", t.FormatDate(d, 'd "days"'), "25 days");
  check("FormatDate of a date of the object's own", t.FormatDate(t.DateFromIsoWeek(2026, 52, 5), "dddd d"), "Friday 25");
  check("FormatDate null", t.FormatDate(null, "yyyy"), "");
  check("FormatDate no era", t.FormatDate(ole(1868, 9, 7), "gggg"), "");
  expectError("FormatDate d days", function () { return t.FormatDate(d, "d days"); }, InvalidValue);
  expectError("FormatDate invalid on null", function () { return t.FormatDate(null, "[DBNum1][DBNum3]"); }, InvalidValue);
  // A Date object is no automation date: JScript passes it as d.getVarDate().
  expectError("FormatDate of a Date object", function () { return t.FormatDate(new Date(2026, 11, 25), "yyyy"); },
              InvalidValue);

  check("ParseDate R8.12.25", t.ParseDate("R8.12.25"), date(2026, 12, 25));
  check("ParseDate a number", t.ParseDate(20261225), date(2026, 12, 25));
  check("ParseDate full width", t.ParseDate("\uFF32\uFF18\uFF0E\uFF11\uFF12\uFF0E\uFF12\uFF15"), date(2026, 12, 25));
  check("ParseDate lenient", t.ParseDate("H31.5.1"), date(2019, 5, 1));
  check("ParseDate strict", t.ParseDate("H31.5.1", 1), null);
  check("ParseDate null", t.ParseDate(null), null);
  check("ParseDate two-digit year", t.ParseDate("26/12/25"), null);
  expectError("ParseDate Mode 2", function () { return t.ParseDate("R8.12.25", 2); }, InvalidValue);
}

newObjectDefaults();
settings();
valueMembers();
properties();
monthTable();
methods();
enumWeekdays();
defaultMember();
eras();
isoWeeks();
holidays();
calendars();
dateTexts();

if (failures > 0) {
  WScript.Echo("SCRIPT FAILED " + failures + " of " + checks + " checks");
  WScript.Quit(1);
}
WScript.Echo("SCRIPT PASSED " + checks + " checks");
