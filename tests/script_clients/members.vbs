' Late-bound checks of every IQuorvel3 member, IQuorvel's and IQuorvel2's among them, through the VBScript
' engine. The first argument names the UTF-16 file of texts with kanji (date_texts.tsv as built).
' Wine's cscript exits 0 when a script dies on a runtime error, so the last line is the verdict:
' the test requires "SCRIPT PASSED"; any failed check also makes the script exit 1.
Option Explicit

Const qrvSunday = 1, qrvMonday = 2, qrvFriday = 6, qrvSaturday = 7
Const qrvNormalYear = 0, qrvFiscalYear = 1
Const qrvInfoYear = 0, qrvInfoQuarter = 2, qrvInfoMonth = 3
Const qrvYear = 0, qrv1stHalf = 1, qrv4thQuarter = 6, qrvMonth = 7
Const qrvRow = 0, qrvFullWeek = 1
Const qrvAllWeeks = -1, qrvNoWeeks = 0, qrv1stWeek = 1, qrv5thWeek = 16, qrvLastWeek = 32
Const qrvSecond = 0, qrvMinute = 1
Const qrvClassicEras = 0, qrvCurrentEras = 1, qrvSystemEras = 2
Const qrvEraKanji = 0, qrvEraEnglish = 2, qrvEraEnglishShort = 3
Const qrvNoHolidays = 0, qrvJapaneseHolidays = 1, qrvHolidayJapanese = 0, qrvHolidayEnglish = 1
Const qrvBankHolidays = 2, qrvGovernmentHolidays = 3
Const qrvRollNone = 0, qrvRollFollowing = 1, qrvRollPreceding = 2, qrvRollModifiedFollowing = 3
Const qrvParseLenient = 0, qrvParseStrict = 1
Const InvalidValue = 380, InvalidIndex = 381
Const VarTypeDateArray = 8199, VarTypeList = 8204

Dim checks, failures
checks = 0
failures = 0

Sub Fail(label, actual, expected)
  failures = failures + 1
  WScript.Echo "FAIL " & label & ": got " & Show(actual) & ", expected " & Show(expected)
End Sub

Function Show(v)
  If IsNull(v) Then
    Show = "Null"
  ElseIf IsObject(v) Then
    Show = "<object>"
  ElseIf VarType(v) >= vbArray Then
    Show = "<array " & VarType(v) & ">"
  Else
    Show = CStr(v) & " (type " & VarType(v) & ")"
  End If
End Function

' Equal value, Null only against Null.
Sub Check(label, actual, expected)
  checks = checks + 1
  If IsNull(expected) Or IsNull(actual) Then
    If Not (IsNull(expected) And IsNull(actual)) Then Fail label, actual, expected
  ElseIf actual <> expected Then
    Fail label, actual, expected
  End If
End Sub

' Equal value and the automation type the member is declared with.
Sub CheckTyped(label, actual, expected, vt)
  Check label, actual, expected
  checks = checks + 1
  If VarType(actual) <> vt Then Fail label & " type", VarType(actual), vt
End Sub

' A date result: VT_DATE at exactly the given OLE date.
Sub CheckDate(label, actual, expected)
  checks = checks + 1
  If IsNull(actual) Then
    Fail label, actual, expected
  ElseIf VarType(actual) <> vbDate Then
    Fail label & " type", VarType(actual), vbDate
  ElseIf CDbl(actual) <> CDbl(expected) Then
    Fail label, actual, expected
  End If
End Sub

' Called right after a statement run under On Error Resume Next, with that statement's Err.Number.
Sub ExpectErr(label, number, expected)
  checks = checks + 1
  If number <> expected Then Fail label & " error", number, expected
  Err.Clear
End Sub

Function At(y, m, d, hh, mm, ss)
  At = DateSerial(y, m, d) + TimeSerial(hh, mm, ss)
End Function

' A date and time as the object composes it, on a date from 1899-12-30 on: whole seconds times the double
' nearest 1/86400 (computed, since Wine's VBScript does not read a 17-digit literal to the nearest double).
Function Composed(y, m, d, hh, mm, ss)
  Composed = CDate(CDbl(DateSerial(y, m, d)) + (hh * 3600 + mm * 60 + ss) * (1 / 86400))
End Function

Dim o, o6
Set o = CreateObject("Mirabo.Kalvor6")
Set o6 = CreateObject("Mirabo.Kalvor6.6")

Sub NewObjectDefaults()
  Dim fresh, drift
  Set fresh = CreateObject("Mirabo.Kalvor6")
  CheckTyped "new ValueIsNull", fresh.ValueIsNull, False, vbBoolean
  Check "new Value type", VarType(fresh.Value), vbDate
  drift = Abs(CDbl(fresh.Value) - CDbl(Now)) * 86400
  checks = checks + 1
  If drift > 5 Then Fail "new Value near Now (seconds)", drift, 0
  checks = checks + 1
  If Abs(CDbl(fresh.Value) * 86400 - Round(CDbl(fresh.Value) * 86400)) > 0.001 Then
    Fail "new Value whole second", fresh.Value, "a whole second"
  End If
  CheckTyped "new FirstMonth", fresh.FirstMonth, 4, vbLong
  ' The run pins an en-US locale, whose week begins on Sunday.
  CheckTyped "new StartOfWeek", fresh.StartOfWeek, qrvSunday, vbLong
  CheckTyped "new WeekPattern", fresh.WeekPattern, qrvRow, vbLong
  CheckTyped "new Hour12Mode", fresh.Hour12Mode, 1, vbLong
  CheckTyped "new MidnightMode", fresh.MidnightMode, 0, vbLong
  CheckTyped "Version", fresh.Version, "6.2.0.0", vbString
  CheckTyped "Version by the versioned ProgID", o6.Version, "6.2.0.0", vbString
End Sub

' Value is the default member. Wine's VBScript replaces the variable on "o = x" instead of putting
' the default property, so only its get side is reached without the name.
Sub DefaultMember()
  Dim d
  o.Value = At(2004, 2, 29, 8, 30, 0)
  d = o
  CheckDate "default member get", d, At(2004, 2, 29, 8, 30, 0)
  Check "default member in a function", Year(o), 2004
  Check "default member in arithmetic", CDbl(o + 1), CDbl(At(2004, 3, 1, 8, 30, 0))
  o.Value = #2003-09-12#
  CheckDate "Value put and get", o.Value, #2003-09-12#
  d = o
  CheckDate "default member after a put", d, #2003-09-12#
End Sub

Sub ValueParts()
  o.Value = -1.25
  CheckDate "Value -1.25", o.Value, -1.25
  CheckDate "DateSerial of -1.25", o.DateSerial, -1
  CheckDate "TimeSerial of -1.25", o.TimeSerial, Composed(1899, 12, 30, 6, 0, 0)

  ' 23:59:59.7 rounds to the next midnight's second count but keeps its own date.
  o.Value = CDbl(DateSerial(2000, 1, 1)) + 86399.7 / 86400
  Check "Value keeps fractions", CDbl(o.Value), CDbl(DateSerial(2000, 1, 1)) + 86399.7 / 86400
  CheckDate "DateSerial of 23:59:59.7", o.DateSerial, DateSerial(2000, 1, 1)
  CheckDate "TimeSerial of 23:59:59.7", o.TimeSerial, 0

  ' A string holding a plain number is a count of days.
  o.Value = "40000"
  Check "Value from a numeric string", CDbl(o.Value), 40000

  o.Value = Null
  CheckTyped "ValueIsNull after Null", o.ValueIsNull, True, vbBoolean
  Check "Value Null", o.Value, Null
  Check "DateSerial Null", o.DateSerial, Null
  Check "TimeSerial Null", o.TimeSerial, Null
  o.DateSerial = At(2003, 9, 15, 14, 30, 0)
  CheckDate "DateSerial on a Null object", o.Value, DateSerial(2003, 9, 15)
  o.Value = Null
  o.TimeSerial = TimeSerial(14, 30, 0)
  CheckDate "TimeSerial on a Null object", o.Value, Composed(1899, 12, 30, 14, 30, 0)

  o.Value = At(2003, 9, 15, 14, 30, 0)
  o.DateSerial = At(2004, 1, 1, 8, 0, 0)
  CheckDate "DateSerial keeps the time", o.Value, Composed(2004, 1, 1, 14, 30, 0)
  o.TimeSerial = CDbl(At(2004, 1, 1, 8, 0, 0)) + 0.6 / 86400
  CheckDate "TimeSerial rounds and keeps the date", o.Value, Composed(2004, 1, 1, 8, 0, 1)

  o.DateSerial = Null
  Check "DateSerial Null makes the value Null", o.ValueIsNull, True
  o.DateSerial = DateSerial(2005, 6, 7)
  CheckDate "DateSerial after Null is midnight", o.Value, DateSerial(2005, 6, 7)
  o.TimeSerial = Null
  Check "TimeSerial Null makes the value Null", o.ValueIsNull, True
  Dim nullVariable: nullVariable = Null
  o.Value = Now
  o.Value = nullVariable
  Check "Value put from a Null variable", o.ValueIsNull, True
End Sub

Sub BadPuts()
  On Error Resume Next
  o.Value = "no date at all"
  ExpectErr "Value put text", Err.Number, InvalidValue
  o.DateSerial = "no date at all"
  ExpectErr "DateSerial put text", Err.Number, InvalidValue
  o.TimeSerial = "no date at all"
  ExpectErr "TimeSerial put text", Err.Number, InvalidValue
  o.FirstMonth = 0
  ExpectErr "FirstMonth 0", Err.Number, InvalidValue
  o.FirstMonth = 13
  ExpectErr "FirstMonth 13", Err.Number, InvalidValue
  o.StartOfWeek = 0
  ExpectErr "StartOfWeek 0", Err.Number, InvalidValue
  o.StartOfWeek = 8
  ExpectErr "StartOfWeek 8", Err.Number, InvalidValue
  o.WeekPattern = -1
  ExpectErr "WeekPattern -1", Err.Number, InvalidValue
  o.WeekPattern = 2
  ExpectErr "WeekPattern 2", Err.Number, InvalidValue
  o.Hour12Mode = -1
  ExpectErr "Hour12Mode -1", Err.Number, InvalidValue
  o.Hour12Mode = 2
  ExpectErr "Hour12Mode 2", Err.Number, InvalidValue
  o.MidnightMode = -1
  ExpectErr "MidnightMode -1", Err.Number, InvalidValue
  o.MidnightMode = 2
  ExpectErr "MidnightMode 2", Err.Number, InvalidValue
End Sub

Sub Settings()
  o.Value = At(2003, 9, 12, 10, 0, 0)
  o.FirstMonth = 7
  o.StartOfWeek = qrvMonday
  o.WeekPattern = qrvFullWeek
  o.Hour12Mode = 0
  o.MidnightMode = 1
  BadPuts
  CheckDate "failed puts keep the value", o.Value, At(2003, 9, 12, 10, 0, 0)
  Check "FirstMonth kept", o.FirstMonth, 7
  Check "StartOfWeek kept", o.StartOfWeek, qrvMonday
  Check "WeekPattern kept", o.WeekPattern, qrvFullWeek
  Check "Hour12Mode kept", o.Hour12Mode, 0
  Check "MidnightMode kept", o.MidnightMode, 1
  Dim bound
  For Each bound In Array(1, 12)
    o.FirstMonth = bound
    Check "FirstMonth bound", o.FirstMonth, bound
  Next
  For Each bound In Array(1, 7)
    o.StartOfWeek = bound
    Check "StartOfWeek bound", o.StartOfWeek, bound
  Next
  o.FirstMonth = 4
  o.StartOfWeek = qrvSunday
  o.WeekPattern = qrvRow
  o.Hour12Mode = 1
  o.MidnightMode = 0
End Sub

Sub Components()
  o.Value = DateSerial(2000, 1, 1)
  CheckTyped "Day", o.Day, 1, vbInteger
  CheckTyped "Century", o.Century, 20, vbInteger
  CheckTyped "Weekday", o.Weekday, qrvSaturday, vbLong
  CheckTyped "IsLeapYear 2000", o.IsLeapYear, True, vbBoolean
  CheckTyped "JulianDate", o.JulianDate, 2451545, vbLong
  CheckTyped "PosInMonth", o.PosInMonth, 1, vbLong
  CheckTyped "AMPM midnight", o.AMPM, 0, vbLong
  CheckTyped "Minute", o.Minute, 0, vbInteger
  CheckTyped "Second", o.Second, 0, vbInteger
  CheckTyped "Hour midnight, Hour0As12", o.Hour, 12, vbInteger
  o.Hour12Mode = 0
  Check "Hour midnight, Hour12As0", o.Hour, 0
  CheckTyped "Hour24 midnight as 0", o.Hour24, 0, vbInteger
  o.MidnightMode = 1
  Check "Hour24 midnight as 24", o.Hour24, 24
  o.Value = At(2000, 1, 1, 0, 0, 1)
  Check "Hour24 one second past midnight", o.Hour24, 0

  o.Value = At(1900, 2, 28, 12, 0, 0)
  Check "IsLeapYear 1900", o.IsLeapYear, False
  Check "Century 1900", o.Century, 19
  Check "AMPM noon", o.AMPM, 1
  Check "Hour noon, Hour12As0", o.Hour, 0
  o.Hour12Mode = 1
  Check "Hour noon, Hour0As12", o.Hour, 12
  Check "Hour24 noon", o.Hour24, 12

  o.Value = At(2001, 5, 21, 23, 59, 59)
  Check "Century 2001", o.Century, 21
  Check "PosInMonth day 21", o.PosInMonth, 3
  Check "Hour 23:59:59", o.Hour, 11
  Check "Hour24 23:59:59", o.Hour24, 23
  Check "AMPM 23:59:59", o.AMPM, 1
  Check "Minute 23:59:59", o.Minute, 59
  Check "Second 23:59:59", o.Second, 59
  o.MidnightMode = 0

  Dim row
  For Each row In Array(Array(10, 1), Array(11, 2), Array(20, 2), Array(31, 3))
    o.Value = DateSerial(2003, 1, row(0))
    Check "PosInMonth day " & row(0), o.PosInMonth, row(1)
  Next
End Sub

' The 42 cells of the month grid against the expected days of month, -1 where no valid day.
Sub CheckGrid(label, expected)
  Dim cells, i
  cells = Split(Trim(expected))
  Check label & " cell count", UBound(cells), 41
  For i = 0 To 41
    CheckTyped label & " cell " & i, o.MonthTable(i), CInt(cells(i)), vbInteger
  Next
End Sub

' "first first+1 ... last " as text; Wine's VBScript cannot ReDim a local array.
Function Run(first, last)
  Dim i
  Run = ""
  For i = first To last
    Run = Run & i & " "
  Next
End Function

Sub MonthGrid()
  o.Value = DateSerial(2003, 9, 12)
  o.StartOfWeek = qrvSunday
  CheckGrid "Sep 2003 from Sunday", "31 " & Run(1, 30) & Run(1, 11)
  o.StartOfWeek = qrvMonday
  CheckGrid "Sep 2003 from Monday", Run(1, 30) & Run(1, 12)
  o.StartOfWeek = qrvSunday
  o.Value = DateSerial(2009, 2, 14)
  CheckGrid "Feb 2009 from Sunday", Run(1, 28) & Run(1, 14)
  o.Value = DateSerial(100, 1, 20)
  CheckGrid "Jan 100 from Sunday", "-1 -1 -1 -1 -1 " & Run(1, 31) & Run(1, 6)
  o.Value = DateSerial(9999, 12, 5)
  CheckGrid "Dec 9999 from Sunday", Run(28, 30) & Run(1, 31) & "-1 -1 -1 -1 -1 -1 -1 -1"

  Dim r
  On Error Resume Next
  r = 99
  r = o.MonthTable(-1)
  ExpectErr "MonthTable(-1)", Err.Number, InvalidIndex
  r = o.MonthTable(42)
  ExpectErr "MonthTable(42)", Err.Number, InvalidIndex
  o.Value = Null
  r = o.MonthTable(42)
  ExpectErr "MonthTable(42) on Null", Err.Number, InvalidIndex
  r = o.MonthTable(-1)
  ExpectErr "MonthTable(-1) on Null", Err.Number, InvalidIndex
  On Error GoTo 0
  Check "failed MonthTable assigns nothing", r, 99
  Check "MonthTable(0) on Null", o.MonthTable(0), -1
  Check "MonthTable(41) on Null", o.MonthTable(41), -1
End Sub

Sub NullComponents()
  o.Value = Null
  CheckTyped "Day Null", o.Day, -1, vbInteger
  Check "Century Null", o.Century, -1
  CheckTyped "Weekday Null", o.Weekday, -1, vbLong
  Check "JulianDate Null", o.JulianDate, -1
  Check "PosInMonth Null", o.PosInMonth, -1
  Check "Hour Null", o.Hour, -1
  Check "Hour24 Null", o.Hour24, -1
  Check "AMPM Null", o.AMPM, -1
  Check "Minute Null", o.Minute, -1
  Check "Second Null", o.Second, -1
  CheckTyped "IsLeapYear Null", o.IsLeapYear, False, vbBoolean
  Check "Version Null", o.Version, "6.2.0.0"
  CheckTyped "Year Null", o.Year, -1, vbInteger
  CheckTyped "Month Null", o.Month, -1, vbLong
  Check "Half Null", o.Half, -1
  Check "Quarter Null", o.Quarter, -1
  Check "Era Null", o.Era, -1
  Check "EraYear Null", o.EraYear, -1
  Check "FiscalYear Null", o.FiscalYear, -1
  Check "FiscalMonth Null", o.FiscalMonth, -1
  Check "FiscalHalf Null", o.FiscalHalf, -1
  Check "FiscalQuarter Null", o.FiscalQuarter, -1
  Check "FiscalEra Null", o.FiscalEra, -1
  Check "FiscalEraYear Null", o.FiscalEraYear, -1
End Sub

Sub Periods()
  o.FirstMonth = 4
  o.Value = DateSerial(2003, 3, 31)
  CheckTyped "Year", o.Year, 2003, vbInteger
  CheckTyped "FiscalYear", o.FiscalYear, 2002, vbInteger
  CheckTyped "Month", o.Month, 3, vbLong
  CheckTyped "FiscalMonth", o.FiscalMonth, 12, vbLong
  CheckTyped "Half", o.Half, 1, vbLong
  CheckTyped "FiscalHalf", o.FiscalHalf, 2, vbLong
  CheckTyped "Quarter", o.Quarter, 1, vbLong
  CheckTyped "FiscalQuarter", o.FiscalQuarter, 4, vbLong

  o.Value = DateSerial(2003, 4, 1)
  Check "FiscalYear Apr 1", o.FiscalYear, 2003
  Check "FiscalMonth Apr 1", o.FiscalMonth, 1
  Check "FiscalHalf Apr 1", o.FiscalHalf, 1
  Check "FiscalQuarter Apr 1", o.FiscalQuarter, 1

  o.Value = DateSerial(1990, 1, 5)
  CheckTyped "Era 1990-01-05", o.Era, 3, vbLong
  CheckTyped "EraYear 1990-01-05", o.EraYear, 2, vbInteger
  CheckTyped "FiscalEra 1990-01-05", o.FiscalEra, 2, vbLong
  CheckTyped "FiscalEraYear 1990-01-05", o.FiscalEraYear, 64, vbInteger
  o.Value = DateSerial(1990, 1, 10)
  Check "FiscalEra 1990-01-10", o.FiscalEra, 3
  Check "FiscalEraYear 1990-01-10", o.FiscalEraYear, 1
  o.Value = DateSerial(1868, 9, 7)
  Check "Era before Meiji", o.Era, -1
  Check "EraYear before Meiji", o.EraYear, -1
  o.Value = DateSerial(1868, 9, 8)
  Check "Era first Meiji day", o.Era, 0
  Check "EraYear first Meiji day", o.EraYear, 1
  o.Value = DateSerial(2088, 1, 1)
  Check "Era after the last era", o.Era, -1
  o.Value = DateSerial(100, 2, 1)
  Check "FiscalYear before the first fiscal year", o.FiscalYear, -1
  Check "Year 100", o.Year, 100

  ' With January first, each fiscal property equals its calendar twin.
  o.FirstMonth = 1
  Dim d
  For Each d In Array(DateSerial(2003, 3, 31), DateSerial(1990, 1, 5), DateSerial(2019, 12, 31))
    o.Value = d
    Check "FiscalYear = Year", o.FiscalYear, o.Year
    Check "FiscalMonth = Month", o.FiscalMonth, o.Month
    Check "FiscalHalf = Half", o.FiscalHalf, o.Half
    Check "FiscalQuarter = Quarter", o.FiscalQuarter, o.Quarter
    Check "FiscalEra = Era", o.FiscalEra, o.Era
    Check "FiscalEraYear = EraYear", o.FiscalEraYear, o.EraYear
  Next
  o.FirstMonth = 4
End Sub

Sub PeriodMethods()
  Dim d: d = DateSerial(2003, 5, 15)
  o.FirstMonth = 4
  o.StartOfWeek = qrvSunday
  o.WeekPattern = qrvRow
  o.Value = At(2003, 5, 15, 18, 45, 0)

  CheckTyped "DayInfo fiscal year", o.DayInfo(d, qrvFiscalYear, qrvInfoYear), 45, vbInteger
  Check "DayInfo calendar year", o.DayInfo(d, qrvNormalYear, qrvInfoYear), 135
  Check "DayInfo month", o.DayInfo(d, qrvNormalYear, qrvInfoMonth), 15
  Check "DayInfo defaults", o.DayInfo(d), 135
  Check "DayInfo all omitted", o.DayInfo(), 135
  Check "DayInfo Date omitted", o.DayInfo(, qrvFiscalYear), 45
  Check "DayInfo quarter", o.DayInfo(, qrvFiscalYear, qrvInfoQuarter), 45
  CheckDate "StartDate fiscal year", o.StartDate(d, qrvFiscalYear, qrvYear), DateSerial(2003, 4, 1)
  CheckDate "EndDate fiscal year", o.EndDate(d, qrvFiscalYear, qrvYear), DateSerial(2004, 3, 31)
  CheckTyped "TotalDays fiscal year", o.TotalDays(d, qrvFiscalYear, qrvYear), 366, vbInteger
  Check "TotalDays defaults", o.TotalDays(), 365
  Check "TotalDays month", o.TotalDays(, , qrvMonth), 31
  CheckDate "StartDate defaults", o.StartDate(), DateSerial(2003, 1, 1)
  CheckDate "StartDate calendar year", o.StartDate(d, qrvNormalYear, qrvYear), DateSerial(2003, 1, 1)
  CheckDate "StartDate 1st half omitted year type", o.StartDate(d, , qrv1stHalf), DateSerial(2003, 1, 1)
  CheckDate "EndDate calendar 4th quarter", o.EndDate(d, qrvNormalYear, qrv4thQuarter), DateSerial(2003, 12, 31)
  CheckDate "EndDate fiscal 4th quarter", o.EndDate(, qrvFiscalYear, qrv4thQuarter), DateSerial(2004, 3, 31)
  CheckDate "EndDate defaults", o.EndDate(), DateSerial(2003, 12, 31)
  CheckDate "PickDate 0", o.PickDate(d, 0, qrvFiscalYear, qrvYear), DateSerial(2003, 4, 1)
  CheckDate "PickDate 1", o.PickDate(d, 1, qrvFiscalYear, qrvYear), DateSerial(2003, 4, 1)
  CheckDate "PickDate 400 clamps", o.PickDate(d, 400, qrvFiscalYear, qrvYear), DateSerial(2004, 3, 31)
  CheckDate "PickDate defaults", o.PickDate(, 32), DateSerial(2003, 2, 1)
  Check "PickDate -1", o.PickDate(d, -1, qrvFiscalYear, qrvMonth), Null
  Check "PickDate -1 defaults", o.PickDate(d, -1), Null
  CheckTyped "WeekInfo fiscal year", o.WeekInfo(d, qrvFiscalYear, qrvInfoYear), 7, vbInteger
  Check "WeekInfo Date omitted", o.WeekInfo(, qrvFiscalYear), 7
  CheckTyped "TotalWeeks row", o.TotalWeeks(d, qrvNormalYear, qrvMonth), 5, vbInteger
  Check "TotalWeeks row, full weeks asked", o.TotalWeeks(d, qrvNormalYear, qrvMonth, True), 5
  o.WeekPattern = qrvFullWeek
  Check "TotalWeeks full week", o.TotalWeeks(d, qrvNormalYear, qrvMonth), 5
  Check "TotalWeeks full weeks only", o.TotalWeeks(d, qrvNormalYear, qrvMonth, True), 4
  Check "TotalWeeks full weeks only, omitted", o.TotalWeeks(, , qrvMonth, True), 4
  o.WeekPattern = qrvRow

  ' The top of the range: the fiscal year 9999 ends in year 10000.
  d = DateSerial(9999, 5, 1)
  CheckDate "StartDate 9999", o.StartDate(d, qrvFiscalYear, qrvYear), DateSerial(9999, 4, 1)
  Check "EndDate 9999", o.EndDate(d, qrvFiscalYear, qrvYear), Null
  Check "TotalDays 9999", o.TotalDays(d, qrvFiscalYear, qrvYear), -1
  Check "TotalWeeks 9999", o.TotalWeeks(d, qrvFiscalYear, qrvYear), -1
  Check "DayInfo 9999", o.DayInfo(d, qrvFiscalYear, qrvInfoYear), 31
  CheckDate "PickDate 0 in 9999", o.PickDate(d, 0, qrvFiscalYear, qrvYear), DateSerial(9999, 4, 1)
  Check "PickDate 1 in 9999", o.PickDate(d, 1, qrvFiscalYear, qrvYear), Null

  ' The bottom: the fiscal year holding 0100-02-01 began before the range.
  d = DateSerial(100, 2, 1)
  Check "DayInfo 100 fiscal", o.DayInfo(d, qrvFiscalYear, qrvInfoYear), -1
  Check "StartDate 100 fiscal", o.StartDate(d, qrvFiscalYear, qrvYear), Null
  Check "TotalDays 100 fiscal", o.TotalDays(d, qrvFiscalYear, qrvYear), -1
  Check "DayInfo 100 month", o.DayInfo(d, qrvFiscalYear, qrvInfoMonth), 1
  CheckDate "StartDate 100 calendar", o.StartDate(d, qrvNormalYear, qrvYear), DateSerial(100, 1, 1)
  Check "PickDate 0 at 0100-01-01", o.PickDate(d, 0), Null
  CheckDate "PickDate 1 at 0100-01-01", o.PickDate(d, 1), DateSerial(100, 1, 1)
  Check "PickDate 32000 in 9950", o.PickDate(DateSerial(9950, 6, 1), 32000), Null
  CheckDate "PickDate 32000 in 2003", o.PickDate(DateSerial(2003, 6, 1), 32000), DateSerial(2003, 12, 31)
End Sub

Sub PeriodMethodsNullAndErrors()
  Dim r
  o.Value = DateSerial(2003, 5, 15)
  Check "DayInfo Null", o.DayInfo(Null), -1
  Check "WeekInfo Null", o.WeekInfo(Null), -1
  Check "TotalDays Null", o.TotalDays(Null), -1
  Check "TotalWeeks Null", o.TotalWeeks(Null), -1
  Check "StartDate Null", o.StartDate(Null), Null
  Check "EndDate Null", o.EndDate(Null), Null
  Check "PickDate Null", o.PickDate(Null, 1), Null
  o.Value = Null
  Check "DayInfo omitted on a Null object", o.DayInfo(), -1
  Check "WeekInfo omitted on a Null object", o.WeekInfo(), -1
  Check "TotalDays omitted on a Null object", o.TotalDays(), -1
  Check "TotalWeeks omitted on a Null object", o.TotalWeeks(), -1
  Check "StartDate omitted on a Null object", o.StartDate(), Null
  Check "EndDate omitted on a Null object", o.EndDate(), Null
  Check "PickDate omitted on a Null object", o.PickDate(, 1), Null
  o.Value = DateSerial(2003, 5, 15)

  On Error Resume Next
  r = o.DayInfo("no date")
  ExpectErr "DayInfo text", Err.Number, InvalidValue
  r = o.StartDate("no date")
  ExpectErr "StartDate text", Err.Number, InvalidValue
  r = o.PickDate("no date", 1)
  ExpectErr "PickDate text", Err.Number, InvalidValue
  r = o.TotalDays(Null, 2)
  ExpectErr "TotalDays YearType 2 beats Null", Err.Number, InvalidValue
  r = o.EndDate(Null, -1)
  ExpectErr "EndDate YearType -1 beats Null", Err.Number, InvalidValue
  r = o.WeekInfo(, 2)
  ExpectErr "WeekInfo YearType 2", Err.Number, InvalidValue
  r = o.StartDate(, , 8)
  ExpectErr "StartDate Periods 8", Err.Number, InvalidValue
  r = o.TotalWeeks(, , 8)
  ExpectErr "TotalWeeks Periods 8", Err.Number, InvalidValue
  r = o.PickDate(, 1, , 8)
  ExpectErr "PickDate Periods 8", Err.Number, InvalidValue
  r = o.DayInfo(, , 4)
  ExpectErr "DayInfo TypeInfo 4", Err.Number, InvalidValue
  r = o.WeekInfo(Null, , 4)
  ExpectErr "WeekInfo TypeInfo 4 beats Null", Err.Number, InvalidValue
  r = o.PickDate()
  ExpectErr "PickDate without its required nthDay", Err.Number <> 0, True
End Sub

Sub Comparisons()
  Dim noon, noonAndAFifth
  noon = At(2003, 9, 12, 12, 0, 0)
  noonAndAFifth = CDbl(noon) + 0.2 / 86400
  CheckTyped "Compare a fifth of a second", o.Compare(noon, noonAndAFifth), 2, vbLong
  Check "Compare greater", o.Compare(noonAndAFifth, noon), 1
  Check "Compare equal", o.Compare(noon, noon), 0
  CheckTyped "Match to the rounded second", o.Match(noon, noonAndAFifth), 64, vbLong
  Check "Match 14", o.Match(At(2003, 5, 15, 10, 20, 30), At(2004, 6, 15, 10, 20, 31)), 14
  Check "Match 39", o.Match(DateSerial(2003, 5, 15), DateSerial(2003, 6, 16)), 39
  Check "Match nothing", o.Match(At(2003, 5, 15, 10, 20, 30), At(2004, 6, 16, 11, 21, 31)), 0
  ' Before 1899-12-30 the numeric order runs against the clock within a day.
  Check "Compare -1.25 with -1.5", o.Compare(-1.25, -1.5), 1
  CheckTyped "InRange numeric order before 1899", o.InRange(-1.4, -1.25, -1.5), True, vbBoolean

  o.Value = noon
  Check "Compare Date1 omitted", o.Compare(, noonAndAFifth), 2
  Check "Match Date1 omitted", o.Match(, noonAndAFifth), 64
  Check "InRange Date omitted", o.InRange(, DateSerial(2003, 9, 1), DateSerial(2003, 9, 30)), True
  o.Value = Null
  Check "Compare Date1 omitted on a Null object", o.Compare(, noon), -1
  Check "Match Date1 omitted on a Null object", o.Match(, noon), -1
  Check "InRange Date omitted on a Null object", o.InRange(, noon, noon), False
  o.Value = noon
  Check "Compare Null", o.Compare(noon, Null), -1
  Check "Match Null", o.Match(Null, noon), -1
  Check "InRange Null", o.InRange(noon, Null, noon), False
  ' A variable goes by reference; one that holds Null is Null all the same.
  Dim nullVariable: nullVariable = Null
  Check "Compare Null variable", o.Compare(noon, nullVariable), -1
  Check "SinceMidnight Null variable", o.SinceMidnight(nullVariable), -1

  Check "InRange reversed bounds", o.InRange(DateSerial(2003, 5, 15), DateSerial(2003, 6, 1), DateSerial(2003, 5, 1)), True
  Check "InRange on a bound", o.InRange(DateSerial(2003, 5, 1), DateSerial(2003, 5, 1), DateSerial(2003, 6, 1)), True
  Check "InRange time counts", o.InRange(At(2003, 6, 1, 0, 0, 1), DateSerial(2003, 5, 1), DateSerial(2003, 6, 1)), False

  Dim r
  On Error Resume Next
  r = o.Compare(Null, "no date")
  ExpectErr "Compare text beats Null", Err.Number, InvalidValue
  r = o.Match("no date", noon)
  ExpectErr "Match text", Err.Number, InvalidValue
  r = o.InRange(Null, noon, "no date")
  ExpectErr "InRange text beats Null", Err.Number, InvalidValue
End Sub

Sub WeekdaySteps()
  Dim friday: friday = At(2003, 9, 12, 17, 0, 0)
  CheckDate "NextWeekday Friday", o.NextWeekday(friday, qrvFriday), DateSerial(2003, 9, 19)
  CheckDate "NextWeekday Monday", o.NextWeekday(friday, qrvMonday), DateSerial(2003, 9, 15)
  CheckDate "PrevWeekday Friday", o.PrevWeekday(friday, qrvFriday), DateSerial(2003, 9, 5)
  CheckDate "NextWeekday default Sunday", o.NextWeekday(friday), DateSerial(2003, 9, 14)
  CheckDate "PrevWeekday default Sunday", o.PrevWeekday(friday), DateSerial(2003, 9, 7)
  o.Value = friday
  CheckDate "NextWeekday all omitted", o.NextWeekday(), DateSerial(2003, 9, 14)
  CheckDate "PrevWeekday Date omitted", o.PrevWeekday(, qrvFriday), DateSerial(2003, 9, 5)
  Check "NextWeekday past 9999-12-31", o.NextWeekday(DateSerial(9999, 12, 31), qrvSaturday), Null
  CheckDate "NextWeekday to 9999-12-31", o.NextWeekday(DateSerial(9999, 12, 30), qrvFriday), DateSerial(9999, 12, 31)
  Check "PrevWeekday before 0100-01-01", o.PrevWeekday(DateSerial(100, 1, 1), qrvFriday), Null
  CheckDate "PrevWeekday to 0100-01-01", o.PrevWeekday(DateSerial(100, 1, 2), qrvFriday), DateSerial(100, 1, 1)
  Check "NextWeekday Null", o.NextWeekday(Null), Null
  o.Value = Null
  Check "PrevWeekday omitted on a Null object", o.PrevWeekday(), Null

  Dim r
  On Error Resume Next
  r = o.NextWeekday(friday, 0)
  ExpectErr "NextWeekday 0", Err.Number, InvalidValue
  r = o.PrevWeekday(friday, 8)
  ExpectErr "PrevWeekday 8", Err.Number, InvalidValue
  r = o.NextWeekday(Null, 8)
  ExpectErr "NextWeekday 8 beats Null", Err.Number, InvalidValue
  r = o.PrevWeekday("no date")
  ExpectErr "PrevWeekday text", Err.Number, InvalidValue
End Sub

Sub Midnight()
  Dim t: t = At(2003, 9, 12, 10, 30, 45)
  CheckTyped "SinceMidnight seconds", o.SinceMidnight(t, qrvSecond), 37845, vbLong
  Check "SinceMidnight default seconds", o.SinceMidnight(t), 37845
  Check "SinceMidnight minutes", o.SinceMidnight(t, qrvMinute), 630
  Check "SinceMidnight partial minute", o.SinceMidnight(TimeSerial(0, 0, 59), qrvMinute), 0
  o.Value = t
  Check "SinceMidnight Time omitted", o.SinceMidnight(, qrvMinute), 630
  Check "SinceMidnight Null", o.SinceMidnight(Null), -1
  o.Value = Null
  Check "SinceMidnight omitted on a Null object", o.SinceMidnight(), -1

  Dim r
  On Error Resume Next
  r = o.SinceMidnight(t, 2)
  ExpectErr "SinceMidnight Option 2", Err.Number, InvalidValue
  r = o.SinceMidnight(Null, -1)
  ExpectErr "SinceMidnight Option -1 beats Null", Err.Number, InvalidValue
End Sub

' The engine cannot index a typed date array, so the list is checked by count and type here.
Sub CheckList(label, count, list, expected)
  CheckTyped label & " count", count, expected, vbLong
  If expected > 0 Then
    Check label & " array type", VarType(list), VarTypeDateArray
  Else
    Check label & " array", list, Null
  End If
End Sub

Sub Weekdays()
  Dim list, n, jan1, mar31
  jan1 = DateSerial(2003, 1, 1)
  mar31 = DateSerial(2003, 3, 31)
  n = o.EnumWeekdays(jan1, mar31, list, qrvMonday, qrv1stWeek + qrvLastWeek)
  CheckList "first and last Mondays", n, list, 6
  n = o.EnumWeekdays(jan1, mar31, list, qrvMonday, qrvAllWeeks)
  CheckList "all Mondays", n, list, 13
  n = o.EnumWeekdays(mar31, jan1, list, qrvMonday)
  CheckList "all Mondays, range reversed", n, list, 13
  n = o.EnumWeekdays(jan1, mar31, list, qrvMonday, qrvNoWeeks)
  CheckList "no weeks", n, list, 0
  n = o.EnumWeekdays(jan1, mar31, list, qrvMonday, 64)
  CheckList "no selecting bit", n, list, 0
  n = o.EnumWeekdays(jan1, mar31, list)
  CheckList "Sundays by default", n, list, 13
  n = o.EnumWeekdays(At(2003, 1, 6, 15, 0, 0), At(2003, 1, 6, 8, 0, 0), list, qrvMonday)
  CheckList "one day, times ignored", n, list, 1
  n = o.EnumWeekdays(DateSerial(2003, 1, 1), DateSerial(2003, 12, 31), list, qrvFriday, qrvLastWeek)
  CheckList "last Fridays of 2003", n, list, 12
  n = o.EnumWeekdays(DateSerial(2004, 2, 1), DateSerial(2004, 2, 29), list, qrvSunday, qrv5thWeek)
  CheckList "fifth Sunday of Feb 2004", n, list, 1
  n = o.EnumWeekdays(DateSerial(2004, 2, 1), DateSerial(2004, 2, 29), list, qrvSunday, qrvLastWeek)
  CheckList "last Sunday of Feb 2004", n, list, 1
  n = o.EnumWeekdays(DateSerial(9999, 12, 31), DateSerial(9999, 12, 31), list, qrvMonday)
  CheckList "no Monday left", n, list, 0
  n = o.EnumWeekdays(DateSerial(100, 1, 1), DateSerial(9999, 12, 31), list, qrvFriday)
  CheckList "every Friday of the range", n, list, 516558
  o.Value = DateSerial(2003, 1, 1)
  n = o.EnumWeekdays(, mar31, list, qrvMonday)
  CheckList "StartDate omitted", n, list, 13
  n = o.EnumWeekdays(Null, mar31, list, qrvMonday)
  CheckList "Null start", n, list, -1
  o.Value = Null
  n = o.EnumWeekdays(, mar31, list, qrvMonday)
  CheckList "StartDate omitted on a Null object", n, list, -1

  On Error Resume Next
  n = 99
  n = o.EnumWeekdays(jan1, mar31, list, 0)
  ExpectErr "EnumWeekdays Weekday 0", Err.Number, InvalidValue
  n = o.EnumWeekdays(Null, mar31, list, 8)
  ExpectErr "EnumWeekdays Weekday 8 beats Null", Err.Number, InvalidValue
  n = o.EnumWeekdays(jan1, "no date", list)
  ExpectErr "EnumWeekdays text", Err.Number, InvalidValue
  On Error GoTo 0
  Check "failed EnumWeekdays assigns nothing", n, 99
End Sub

' The era table setting and the era names: names resolve, Form defaults to the kanji name, and a bad
' setting or Form is 380 even on a Null value.
Sub Eras()
  Dim o, v
  Set o = CreateObject("Mirabo.Kalvor6")
  Check "EraSystem default", o.EraSystem, qrvClassicEras
  o.Value = DateSerial(2026, 12, 25)
  Check "classic Era", o.Era, 3
  Check "classic EraYear", o.EraYear, 38
  CheckTyped "classic EraName", o.EraName(qrvEraEnglish), "Heisei", vbString
  o.EraSystem = qrvCurrentEras
  CheckTyped "EraSystem", o.EraSystem, qrvCurrentEras, vbLong
  Check "current Era", o.Era, 4
  Check "current EraYear", o.EraYear, 8
  Check "EraName English", o.EraName(qrvEraEnglish), "Reiwa"
  Check "EraName short", o.EraName(qrvEraEnglishShort), "R"
  Check "EraName default is the kanji", o.EraName, o.EraName(qrvEraKanji)
  Check "EraName kanji length", Len(o.EraName), 2
  o.Value = DateSerial(2020, 1, 15)
  Check "FiscalEraName", o.FiscalEraName(qrvEraEnglish), "Heisei"
  Check "FiscalEraYear", o.FiscalEraYear, 31
  o.Value = DateSerial(9999, 12, 31)
  CheckTyped "EraYear past 999", o.EraYear, 7981, vbInteger
  o.EraSystem = qrvSystemEras
  Check "EraSystem system", o.EraSystem, qrvSystemEras
  Check "system without a list", o.EraName(qrvEraEnglish), "Reiwa"
  o.Value = Null
  CheckTyped "EraName on Null", o.EraName, "", vbString
  Check "FiscalEraName on Null", o.FiscalEraName(qrvEraEnglish), ""
  Check "Era on Null", o.Era, -1

  On Error Resume Next
  o.EraSystem = 3
  ExpectErr "EraSystem 3", Err.Number, InvalidValue
  o.EraSystem = -1
  ExpectErr "EraSystem -1", Err.Number, InvalidValue
  v = o.EraName(4)
  ExpectErr "EraName Form 4 on Null", Err.Number, InvalidValue
  v = o.FiscalEraName(-1)
  ExpectErr "FiscalEraName Form -1 on Null", Err.Number, InvalidValue
  v = o.EraName("no form")
  ExpectErr "EraName Form text", Err.Number, 13
  On Error GoTo 0
  Check "EraSystem kept", o.EraSystem, qrvSystemEras
End Sub

' ISO 8601 week dates: the value's week date across year ends and at the range's ends, DateFromIsoWeek with
' its default Monday and Null beyond the range, and 380 for a field out of range even on a Null value,
' which DateFromIsoWeek never reads. 70000 fits no short: the dispatch layer answers Overflow.
Sub IsoWeeks()
  Dim o, v
  Set o = CreateObject("Mirabo.Kalvor6")
  o.Value = At(2026, 12, 25, 18, 0, 0)
  CheckTyped "IsoWeek", o.IsoWeek, 52, vbInteger
  CheckTyped "IsoYear", o.IsoYear, 2026, vbInteger
  CheckTyped "IsoWeekday", o.IsoWeekday, 5, vbInteger
  CheckTyped "IsoWeeksInYear", o.IsoWeeksInYear, 53, vbInteger
  CheckTyped "IsoWeekDate", o.IsoWeekDate, "2026-W52-5", vbString
  o.Value = DateSerial(2005, 1, 1)
  Check "IsoWeekDate of the year before", o.IsoWeekDate, "2004-W53-6"
  o.Value = DateSerial(2008, 12, 29)
  Check "IsoYear of the year after", o.IsoYear, 2009
  Check "IsoWeek of the year after", o.IsoWeek, 1
  o.Value = DateSerial(100, 1, 1)
  Check "IsoWeekDate of the first day", o.IsoWeekDate, "0099-W53-5"
  o.Value = DateSerial(9999, 12, 31)
  Check "IsoWeekDate of the last day", o.IsoWeekDate, "9999-W52-5"
  CheckDate "DateFromIsoWeek", o.DateFromIsoWeek(2020, 53, 7), DateSerial(2021, 1, 3)
  CheckDate "DateFromIsoWeek default Monday", o.DateFromIsoWeek(2009, 1), DateSerial(2008, 12, 29)
  CheckDate "DateFromIsoWeek of text", o.DateFromIsoWeek("2004", "53", "6"), DateSerial(2005, 1, 1)
  Check "DateFromIsoWeek before 0100", o.DateFromIsoWeek(99, 53, 4), Null
  Check "DateFromIsoWeek after 9999", o.DateFromIsoWeek(9999, 52, 6), Null
  Check "DateFromIsoWeek kept the value", o.Value, DateSerial(9999, 12, 31)
  o.Value = Null
  CheckTyped "IsoWeek on Null", o.IsoWeek, -1, vbInteger
  Check "IsoYear on Null", o.IsoYear, -1
  Check "IsoWeekday on Null", o.IsoWeekday, -1
  Check "IsoWeeksInYear on Null", o.IsoWeeksInYear, -1
  CheckTyped "IsoWeekDate on Null", o.IsoWeekDate, "", vbString
  CheckDate "DateFromIsoWeek on a Null value", o.DateFromIsoWeek(99, 53, 5), DateSerial(100, 1, 1)

  On Error Resume Next
  v = o.DateFromIsoWeek(2020, 0)
  ExpectErr "DateFromIsoWeek week 0", Err.Number, InvalidValue
  v = o.DateFromIsoWeek(2021, 53)
  ExpectErr "DateFromIsoWeek week 53 of a 52-week year", Err.Number, InvalidValue
  v = o.DateFromIsoWeek(2020, 1, 0)
  ExpectErr "DateFromIsoWeek weekday 0", Err.Number, InvalidValue
  v = o.DateFromIsoWeek(2020, 1, 8)
  ExpectErr "DateFromIsoWeek weekday 8", Err.Number, InvalidValue
  v = o.DateFromIsoWeek(98, 52)
  ExpectErr "DateFromIsoWeek year 98", Err.Number, InvalidValue
  v = o.DateFromIsoWeek(10000, 1)
  ExpectErr "DateFromIsoWeek year 10000", Err.Number, InvalidValue
  v = o.DateFromIsoWeek(70000, 1)
  ExpectErr "DateFromIsoWeek year 70000", Err.Number, 6
  v = o.DateFromIsoWeek(2020)
  ExpectErr "DateFromIsoWeek without a week", Err.Number, 450
  On Error GoTo 0
  Check "failed calls kept the Null value", o.ValueIsNull, True
End Sub

' A list for scripts: an array of VARIANTs from 0, indexed, bounded and walked with For Each, each
' element a date; expected is an array of the dates.
Sub CheckDateList(label, list, expected)
  Dim d, i
  CheckTyped label & " type", VarType(list), VarTypeList, vbInteger
  Check label & " LBound", LBound(list), 0
  Check label & " UBound", UBound(list), UBound(expected)
  i = 0
  For Each d In list
    If i <= UBound(expected) Then CheckDate label & " element " & i, d, expected(i)
    i = i + 1
  Next
  Check label & " For Each count", i, UBound(expected) + 1
  If UBound(list) >= 0 Then CheckDate label & " last by index", list(UBound(list)), expected(UBound(expected))
End Sub

' Holidays and business days: the names resolve, the defaults apply, and the lists are arrays that VBScript
' can read, in and out; bad settings, arguments and lists are 380, also on Null, and change nothing.
Sub Holidays()
  Dim o, v
  Set o = CreateObject("Mirabo.Kalvor6")
  CheckTyped "HolidayCalendar default", o.HolidayCalendar, qrvJapaneseHolidays, vbLong
  CheckTyped "Weekend default", o.Weekend, 65, vbLong
  CheckTyped "IsHoliday", o.IsHoliday(#5/6/2026#), True, vbBoolean
  ' Wine's VBScript has no ChrW: the kanji name is known by its length and by the Language it defaults to.
  CheckTyped "HolidayName", o.HolidayName(#1/1/2027#, qrvHolidayEnglish), "New Year's Day", vbString
  Check "HolidayName defaults to Japanese", o.HolidayName(#1/1/2027#), o.HolidayName(#1/1/2027#, qrvHolidayJapanese)
  Check "HolidayName in Japanese", Len(o.HolidayName(#1/1/2027#)), 2
  Check "HolidayName English", o.HolidayName(#9/22/2026#, qrvHolidayEnglish), "Citizens' Holiday"
  CheckTyped "IsBusinessDay", o.IsBusinessDay(#12/28/2026#), True, vbBoolean
  CheckDate "AddBusinessDays", o.AddBusinessDays(#12/25/2026 9:00:00 AM#, 1), DateSerial(2026, 12, 28)
  CheckTyped "BusinessDays", o.BusinessDays(#12/25/2026#, #12/28/2026#), 2, vbLong
  Check "BusinessDays backwards", o.BusinessDays(#12/28/2026#, #12/25/2026#), -2
  o.Value = #12/25/2026 10:00:00 AM#
  CheckDate "AddBusinessDays of the value", o.AddBusinessDays(, 5), DateSerial(2027, 1, 4)
  CheckDateList "EnumHolidays", o.EnumHolidays(#5/31/2026#, #4/1/2026#), _
    Array(#4/29/2026#, #5/3/2026#, #5/4/2026#, #5/5/2026#, #5/6/2026#)
  CheckDateList "EnumHolidays of none", o.EnumHolidays(#6/1/2026#, #6/30/2026#), Array()
  CheckDateList "Weekdays", o.Weekdays(#1/1/2003#, #3/31/2003#, qrvMonday, qrv1stWeek + qrvLastWeek), _
    Array(#1/6/2003#, #1/27/2003#, #2/3/2003#, #2/24/2003#, #3/3/2003#, #3/31/2003#)
  CheckDateList "Weekdays defaults", o.Weekdays(#3/31/2003#, #3/1/2003#), _
    Array(#3/2/2003#, #3/9/2003#, #3/16/2003#, #3/23/2003#, #3/30/2003#)
  CheckDateList "Weekdays of none", o.Weekdays(#1/1/2003#, #3/31/2003#, qrvMonday, qrvNoWeeks), Array()
  Check "Weekdays on Null", o.Weekdays(Null, #3/31/2003#), Null
  Check "BusinessDays on Null", o.BusinessDays(#3/31/2003#, Null), Null

  ' The company's closing days, from a script's array, as the variable and as an expression.
  v = Array(#12/31/2026#, "12/30/2026", 46385)
  o.ExtraHolidays = v
  CheckDateList "ExtraHolidays", o.ExtraHolidays, Array(#12/29/2026#, #12/30/2026#, #12/31/2026#)
  CheckDate "AddBusinessDays over the closing days", o.AddBusinessDays(, 5), DateSerial(2027, 1, 7)
  Check "a closing day has no name", o.HolidayName(#12/29/2026#), ""
  o.ExtraHolidays = Empty
  CheckDateList "ExtraHolidays cleared", o.ExtraHolidays, Array()
  o.ExtraHolidays = Array(#8/3/2026#)
  o.HolidayCalendar = qrvNoHolidays
  CheckDateList "EnumHolidays of the extra days only", o.EnumHolidays(#1/1/2026#, #12/31/2026#), Array(#8/3/2026#)
  o.Weekend = 0
  Check "every weekday a business day", o.BusinessDays(#8/1/2026#, #8/9/2026#), 8

  On Error Resume Next
  o.Weekend = 128
  ExpectErr "Weekend 128", Err.Number, InvalidValue
  o.HolidayCalendar = 4
  ExpectErr "HolidayCalendar 4", Err.Number, InvalidValue
  o.ExtraHolidays = Array(#8/4/2026#, Null)
  ExpectErr "ExtraHolidays with Null", Err.Number, InvalidValue
  o.ExtraHolidays = Array(#8/4/2026#, "no date")
  ExpectErr "ExtraHolidays with a text", Err.Number, InvalidValue
  o.ExtraHolidays = #8/4/2026#
  ExpectErr "ExtraHolidays with one date", Err.Number, InvalidValue
  v = o.HolidayName(Null, 2)
  ExpectErr "HolidayName Language 2 on Null", Err.Number, InvalidValue
  v = o.Weekdays(Null, #1/1/2003#, 8)
  ExpectErr "Weekdays Weekday 8 on Null", Err.Number, InvalidValue
  v = o.IsHoliday(3000000)
  ExpectErr "IsHoliday past 9999", Err.Number, InvalidValue
  On Error GoTo 0
  Check "Weekend kept", o.Weekend, 0
  Check "HolidayCalendar kept", o.HolidayCalendar, qrvNoHolidays
  CheckDateList "ExtraHolidays kept", o.ExtraHolidays, Array(#8/3/2026#)
End Sub

' The calendars and company days of IQuorvel3: the bank's and government offices' year-end days, a company's
' workdays, rolls, payment dates, ages and school years; a spreadsheet's two-dimensional rows with names.
Sub Calendars()
  Dim o, v, rows(3, 1), wide(0, 2)
  Set o = CreateObject("Mirabo.Kalvor6")
  o.HolidayCalendar = qrvBankHolidays
  CheckTyped "HolidayCalendar bank", o.HolidayCalendar, qrvBankHolidays, vbLong
  CheckDate "AddBusinessDays at a bank", o.AddBusinessDays(#12/25/2026#, 5), DateSerial(2027, 1, 5)
  Check "a bank's year-end name", o.HolidayName(#1/2/2027#, qrvHolidayEnglish), "Year-End and New Year Holiday"
  Check "a bank's year-end name in Japanese", Len(o.HolidayName(#1/2/2027#)), 4
  o.HolidayCalendar = qrvGovernmentHolidays
  CheckDate "AddBusinessDays at a government office", o.AddBusinessDays(#12/25/2026#, 5), DateSerial(2027, 1, 7)
  CheckTyped "IsBusinessDay after a Sunday year-end day", o.IsBusinessDay(#1/4/2027#), True, vbBoolean

  CheckDate "RollBusinessDay default", o.RollBusinessDay(#1/31/2027 9:00:00 AM#), DateSerial(2027, 2, 1)
  CheckDate "RollBusinessDay preceding", o.RollBusinessDay(#1/31/2027#, qrvRollPreceding), DateSerial(2027, 1, 29)
  CheckDate "RollBusinessDay modified following", o.RollBusinessDay(#1/31/2027#, qrvRollModifiedFollowing), _
    DateSerial(2027, 1, 29)
  CheckDate "PaymentDate 0, 1, 0", o.PaymentDate(#12/25/2026#, 0, 1, 0), DateSerial(2027, 2, 1)
  CheckDate "PaymentDate preceding", o.PaymentDate(#12/25/2026#, 0, 1, 0, qrvRollPreceding), DateSerial(2027, 1, 29)
  CheckDate "PaymentDate 20, 1, 10", o.PaymentDate(#12/15/2026#, 20, 1, 10), DateSerial(2027, 1, 12)
  Check "PaymentDate past 9999", o.PaymentDate(#12/25/9999#, 20, 1, 10), Null
  o.Value = #12/25/2026 10:00:00 AM#
  CheckDate "PaymentDate of the value", o.PaymentDate(, 20, 1, 10), DateSerial(2027, 2, 10)
  CheckTyped "Age", o.Age(#2/29/2000#, #3/1/2001#), 1, vbLong
  Check "Age on the value", o.Age(#12/25/1990#), 36
  Check "Age on Null", o.Age(#12/25/1990#, Null), -1
  CheckTyped "SchoolEntryYear April 1", o.SchoolEntryYear(#4/1/2020#), 2026, vbInteger
  Check "SchoolEntryYear April 2", o.SchoolEntryYear(#4/2/2020#), 2027
  Check "SchoolEntryYear 9999", o.SchoolEntryYear(#12/31/9999#), 10006

  ' A range's value: rows on the first index, a blank row, a name.
  rows(0, 0) = #6/1/2027#
  rows(0, 1) = "Founding Day"
  rows(2, 0) = "6/2/2027"
  rows(3, 0) = #6/1/2027#
  rows(3, 1) = "second name"
  o.ExtraHolidays = rows
  CheckDateList "ExtraHolidays from rows", o.ExtraHolidays, Array(#6/1/2027#, #6/2/2027#)
  Check "a row's name", o.HolidayName(#6/1/2027#, qrvHolidayEnglish), "Founding Day"
  o.ExtraWorkdays = Array(#1/9/2027#, "1/11/2027")
  CheckDateList "ExtraWorkdays", o.ExtraWorkdays, Array(#1/9/2027#, #1/11/2027#)
  CheckDate "AddBusinessDays onto a workday", o.AddBusinessDays(#1/8/2027#, 1), DateSerial(2027, 1, 9)
  CheckTyped "a worked holiday is a holiday still", o.IsHoliday(#1/11/2027#), True, vbBoolean
  o.Weekend = 127
  CheckDate "no business weekday but the workdays", o.AddBusinessDays(#1/1/2027#, 2), DateSerial(2027, 1, 11)
  Check "fewer workdays than asked", o.AddBusinessDays(#1/1/2027#, 3), Null
  o.ExtraWorkdays = rows
  CheckDateList "ExtraWorkdays from rows", o.ExtraWorkdays, Array(#6/1/2027#, #6/2/2027#)

  On Error Resume Next
  o.HolidayCalendar = 4
  ExpectErr "HolidayCalendar 4", Err.Number, InvalidValue
  v = o.RollBusinessDay(Null, 5)
  ExpectErr "RollBusinessDay 5 on Null", Err.Number, InvalidValue
  v = o.PaymentDate(Null, 20, 0, 10)
  ExpectErr "PaymentDate paid before closing", Err.Number, InvalidValue
  v = o.PaymentDate(#1/1/2027#, 32, 1, 10)
  ExpectErr "PaymentDate ClosingDay 32", Err.Number, InvalidValue
  v = o.Age(#12/26/2026#, #12/25/2026#)
  ExpectErr "Age before birth", Err.Number, InvalidValue
  v = o.Age(, #12/25/2026#)
  ExpectErr "Age without BirthDate", Err.Number, InvalidValue
  v = o.SchoolEntryYear(3000000)
  ExpectErr "SchoolEntryYear past 9999", Err.Number, InvalidValue
  wide(0, 0) = #6/3/2027#
  o.ExtraHolidays = wide
  ExpectErr "ExtraHolidays with three columns", Err.Number, InvalidValue
  rows(1, 0) = #6/4/2027#
  rows(1, 1) = String(256, "x")
  o.ExtraWorkdays = rows
  ExpectErr "ExtraWorkdays with a name of 256", Err.Number, InvalidValue
  On Error GoTo 0
  Check "HolidayCalendar kept", o.HolidayCalendar, qrvGovernmentHolidays
  CheckDateList "ExtraHolidays kept", o.ExtraHolidays, Array(#6/1/2027#, #6/2/2027#)
  CheckDateList "ExtraWorkdays kept", o.ExtraWorkdays, Array(#6/1/2027#, #6/2/2027#)
  rows(1, 1) = String(255, "x")
  o.ExtraHolidays = rows
  Check "a name of 255", Len(o.HolidayName(#6/4/2027#)), 255
End Sub

' A date and time "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss.f" of the text fixture.
Function FixtureMoment(text)
  FixtureMoment = DateSerial(CInt(Mid(text, 1, 4)), CInt(Mid(text, 6, 2)), CInt(Mid(text, 9, 2)))
  If Len(text) > 10 Then
    FixtureMoment = FixtureMoment + (CInt(Mid(text, 12, 2)) * 3600 + CInt(Mid(text, 15, 2)) * 60 + CDbl(Mid(text, 18))) / 86400
  End If
End Function

' FormatDate and ParseDate. Texts with kanji come from the UTF-16 fixture named by the first argument
' (Wine's VBScript has no ChrW); the rest is written here.
Sub DateTexts()
  Dim o, fso, file, row, fields, system, v, d
  Set o = CreateObject("Mirabo.Kalvor6")
  If WScript.Arguments.Count = 0 Then
    Fail "DateTexts fixture", "no argument", "the UTF-16 text fixture"
    Exit Sub
  End If
  Set fso = CreateObject("Scripting.FileSystemObject")
  Set file = fso.OpenTextFile("Z:" & Replace(WScript.Arguments(0), "/", "\"), 1, False, -1)
  row = 0
  Do Until file.AtEndOfStream
    fields = Split(file.ReadLine, vbTab)
    row = row + 1
    If UBound(fields) = 3 Then
      If fields(0) = "F" Then
        ' The current eras under the classic table too: an invoice never says Heisei 38.
        For Each system In Array(qrvClassicEras, qrvCurrentEras)
          o.EraSystem = system
          CheckTyped "FormatDate of fixture line " & row & " under EraSystem " & system, o.FormatDate(FixtureMoment(fields(1)), fields(2)), fields(3), vbString
        Next
      ElseIf fields(3) = "Null" Then
        Check "ParseDate of fixture line " & row, o.ParseDate(fields(1), CInt(fields(2))), Null
      Else
        CheckDate "ParseDate of fixture line " & row, o.ParseDate(fields(1), CInt(fields(2))), FixtureMoment(fields(3))
      End If
    End If
  Loop
  file.Close

  o.EraSystem = qrvClassicEras
  d = At(2026, 12, 25, 13, 5, 9)
  CheckTyped "FormatDate gee.mm.dd", o.FormatDate(d, "gee.mm.dd"), "R08.12.25", vbString
  Check "FormatDate 12-hour", o.FormatDate(d, "yyyy/mm/dd hh:mm:ss AM/PM"), "2026/12/25 01:05:09 PM"
  Check "FormatDate carries", o.FormatDate(DateSerial(2026, 12, 25) + 86399.6 / 86400, "yyyy/mm/dd hh:nn:ss"), "2026/12/26 00:00:00"
  Check "FormatDate quoted", o.FormatDate(d, "d ""days"""), "25 days"
  Check "FormatDate Reiwa 7981", o.FormatDate(#12/31/9999#, "gggg e"), "Reiwa 7981"
  Check "FormatDate no era", o.FormatDate(#9/7/1868#, "gggg"), ""
  Check "FormatDate empty pattern", o.FormatDate(d, ""), ""
  Check "FormatDate Null", o.FormatDate(Null, "yyyy"), ""
  Check "FormatDate of a text", o.FormatDate("2026-12-25", "yyyy/mm/dd"), "2026/12/25"
  Check "FormatDate fiscal year", o.FormatDate(#3/31/2027#, "[Fiscal]yyyy gggg e"), "2026 Reiwa 8"
  o.FirstMonth = 1
  Check "FormatDate FirstMonth 1", o.FormatDate(#3/31/2027#, "[Fiscal]yyyy"), "2027"
  o.Value = #5/1/2019 6:07:08 PM#
  Check "FormatDate of Value", o.FormatDate(, "gggg ee h:mm"), "Reiwa 01 18:07"

  CheckDate "ParseDate R8.12.25", o.ParseDate("R8.12.25"), #12/25/2026#
  CheckDate "ParseDate reiwa", o.ParseDate(" reiwa 8-12-25 "), #12/25/2026#
  CheckDate "ParseDate a number", o.ParseDate(20261225), #12/25/2026#
  CheckDate "ParseDate 7 digits", o.ParseDate("5081225"), #12/25/2026#
  CheckDate "ParseDate lenient", o.ParseDate("H31.5.1"), #5/1/2019#
  CheckDate "ParseDate lenient by name", o.ParseDate("H31.5.1", qrvParseLenient), #5/1/2019#
  Check "ParseDate strict", o.ParseDate("H31.5.1", qrvParseStrict), Null
  Check "ParseDate before the era", o.ParseDate("R1.4.30"), Null
  Check "ParseDate two-digit year", o.ParseDate("26/12/25"), Null
  Check "ParseDate with a time", o.ParseDate("2026/12/25 10:00"), Null
  Check "ParseDate Null", o.ParseDate(Null), Null
  Check "ParseDate Empty", o.ParseDate(Empty), Null
  CheckDate "ParseDate leaves Value", o.Value, #5/1/2019 6:07:08 PM#

  On Error Resume Next
  v = o.FormatDate(d, "d days")
  ExpectErr "FormatDate d days", Err.Number, InvalidValue
  v = o.FormatDate(Null, "[DBNum1][DBNum3]")
  ExpectErr "FormatDate invalid on Null", Err.Number, InvalidValue
  v = o.FormatDate(DateSerial(100, 1, 1) - 1, "yyyy")
  ExpectErr "FormatDate before 0100", Err.Number, InvalidValue
  v = o.FormatDate("no date", "yyyy")
  ExpectErr "FormatDate of no date", Err.Number, InvalidValue
  v = o.ParseDate("R8.12.25", 2)
  ExpectErr "ParseDate Mode 2", Err.Number, InvalidValue
  v = o.ParseDate(Array(1))
  ExpectErr "ParseDate of an array", Err.Number, InvalidValue
  On Error GoTo 0
End Sub

NewObjectDefaults
DefaultMember
ValueParts
Settings
Components
MonthGrid
NullComponents
Periods
PeriodMethods
PeriodMethodsNullAndErrors
Comparisons
WeekdaySteps
Midnight
Weekdays
Eras
IsoWeeks
Holidays
Calendars
DateTexts

If failures > 0 Then
  WScript.Echo "SCRIPT FAILED " & failures & " of " & checks & " checks"
  WScript.Quit 1
End If
WScript.Echo "SCRIPT PASSED " & checks & " checks"
