// Prints the bounds of each quarter of the fiscal year of a date, its next and previous weekdays, the date
// as an invoice writes it in the era calendar, the invoice date of a JScript Date and a typed-in era date.
//   cscript //nologo quarters.js [DATE]     DATE such as 2003-09-12; today when left out
var qrvFiscalYear = 1, qrv1stQuarter = 3, qrvCurrentEras = 1, qrvParseStrict = 1;
var weekdays = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];

var o = new ActiveXObject("Mirabo.Kalvor6");
// The default era table is 6.0's, which knows no Reiwa: ask for the current eras.
o.EraSystem = qrvCurrentEras;
if (WScript.Arguments.length > 0) {
  try {
    o.Value = WScript.Arguments(0);
  } catch (e) {
    WScript.Echo("Not a date: " + WScript.Arguments(0));
    WScript.Quit(2);
  }
}

// A second object takes dates apart: Wine's JScript cannot turn dates before 1601 into a Date.
var reader = new ActiveXObject("Mirabo.Kalvor6");
function two(n) { return (n < 10 ? "0" : "") + n; }
function iso(vd) {
  if (vd === null) return "none";
  reader.Value = vd;
  return ("000" + reader.Year).slice(-4) + "-" + two(reader.Month) + "-" + two(reader.Day);
}

// A quarter that reaches past 9999-12-31 has no end and no length.
function days(n) { return n < 0 ? "" : "  " + n + " days"; }

var date = o.Value;
var fiscalYear = o.FiscalYear < 0 ? "before 0100-04-01" : o.FiscalYear;
WScript.Echo("Fiscal year " + fiscalYear + " of " + iso(date) + " (it begins in month " + o.FirstMonth + ")");
for (var q = 0; q < 4; q++) {
  var period = qrv1stQuarter + q;
  var marker = o.FiscalQuarter === q + 1 ? "  <- " + iso(date) : "";
  WScript.Echo("  Q" + (q + 1) + "  " + iso(o.StartDate(date, qrvFiscalYear, period)) + " to " +
               iso(o.EndDate(date, qrvFiscalYear, period)) + days(o.TotalDays(date, qrvFiscalYear, period)) + marker);
}

WScript.Echo("Weekdays around " + iso(date) + ", a " + weekdays[o.Weekday - 1]);
for (var w = 1; w <= 7; w++) {
  var name = (weekdays[w - 1] + "         ").slice(0, 10);
  WScript.Echo("  " + name + " previous " + iso(o.PrevWeekday(date, w)) + "   next " + iso(o.NextWeekday(date, w)));
}

// A JScript Date goes to a date parameter as d.getVarDate() (the Date itself is refused with error 380).
// Wine's JScript has no getVarDate; there the same local date and time go as an automation date number.
function varDate(d) {
  if (d.getVarDate) return d.getVarDate();
  return (Date.UTC(d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()) -
          Date.UTC(1899, 11, 30)) / 86400000;
}

// Era dates as forms write them; "ggge\u5E74m\u6708d\u65E5" writes the kanji form, such as Reiwa 8-12-25
// in kanji, where the console shows Japanese.
WScript.Echo("Invoice date of " + iso(date) + ": " + (o.FormatDate(date, "gee.mm.dd") || "outside the eras"));
var invoiced = new Date(2026, 11, 25, 13, 5, 9);
WScript.Echo("Invoice of a JScript Date: " + o.FormatDate(varDate(invoiced), "gee.mm.dd hh:mm AM/PM"));
var typed = "H31.5.1";
WScript.Echo("Typed " + typed + ": " + iso(o.ParseDate(typed)) + " (strict: " + iso(o.ParseDate(typed, qrvParseStrict)) + ")");
