' Prints the civil and fiscal facts of a date, its Japanese era, the date as an invoice writes it, a
' typed-in era date read back, and the month grid.
'   cscript //nologo facts.vbs [DATE]     DATE such as 2003-09-12; today when left out
Option Explicit

Const qrvFiscalYear = 1, qrvNormalYear = 0
Const qrvInfoYear = 0, qrvInfoMonth = 3
Const qrvYear = 0, qrvMonth = 7
Const qrvCurrentEras = 1, qrvEraEnglish = 2, qrvParseStrict = 1

Dim weekdays, positions
weekdays = Array("", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday")
positions = Array("", "start", "middle", "end")

Dim o
Set o = CreateObject("Mirabo.Kalvor6")
' The default era table is 6.0's, which knows no Reiwa (2026 would be Heisei 38): ask for the current eras.
o.EraSystem = qrvCurrentEras
If WScript.Arguments.Count > 0 Then
  On Error Resume Next
  o.Value = WScript.Arguments(0)
  If Err.Number <> 0 Then
    WScript.Echo "Not a date: " & WScript.Arguments(0)
    WScript.Quit 2
  End If
  On Error GoTo 0
End If

' Period bounds past 9999-12-31 or before 0100-01-01 come back as Null.
Function Iso(d)
  If IsNull(d) Then
    Iso = "none"
  Else
    Iso = Year(d) & "-" & Right("0" & Month(d), 2) & "-" & Right("0" & Day(d), 2)
  End If
End Function

Function EraText(name, eraYear)
  If name = "" Then
    EraText = "outside the eras"
  Else
    EraText = name & " " & eraYear
  End If
End Function

' A text of FormatDate, which is empty where the pattern writes an era that the date lacks.
Function Written(text)
  If text = "" Then
    Written = "outside the eras"
  Else
    Written = text
  End If
End Function

Function Pad(text, width)
  Pad = Right(Space(width) & text, width)
End Function

Sub Fact(label, text)
  WScript.Echo "  " & Left(label & ":" & Space(24), 24) & text
End Sub

WScript.Echo Iso(o.Value) & ", a " & weekdays(o.Weekday)
WScript.Echo "Civil"
Fact "year, month, day", o.Year & ", " & o.Month & ", " & o.Day
Fact "century", o.Century
Fact "leap year", CStr(o.IsLeapYear)
Fact "Julian Day Number", o.JulianDate
Fact "part of the month", positions(o.PosInMonth)
Fact "half, quarter", o.Half & ", " & o.Quarter
Fact "day of the year", o.DayInfo(, qrvNormalYear, qrvInfoYear) & " of " & o.TotalDays(, qrvNormalYear, qrvYear)
Fact "week of the year", o.WeekInfo(, qrvNormalYear, qrvInfoYear) & " of " & o.TotalWeeks(, qrvNormalYear, qrvYear)
Fact "Japanese era", EraText(o.EraName(qrvEraEnglish), o.EraYear)

WScript.Echo "Fiscal (the year begins in month " & o.FirstMonth & ")"
Fact "fiscal year", o.FiscalYear & ", " & Iso(o.StartDate(, qrvFiscalYear, qrvYear)) & " to " & _
  Iso(o.EndDate(, qrvFiscalYear, qrvYear))
Fact "fiscal month", o.FiscalMonth
Fact "fiscal half, quarter", o.FiscalHalf & ", " & o.FiscalQuarter
Fact "day of the fiscal year", o.DayInfo(, qrvFiscalYear, qrvInfoYear) & " of " & o.TotalDays(, qrvFiscalYear, qrvYear)
Fact "fiscal era", EraText(o.FiscalEraName(qrvEraEnglish), o.FiscalEraYear)
Fact "fiscal year label", Written(o.FormatDate(, "[Fiscal]gggg e")) & " (the whole year's)"

' The date as Japanese forms write it; with kanji in the pattern, "ggge" followed by the units of year,
' month and day writes Reiwa 8-12-25 in kanji, and [DBNum1] its numbers too (save the script as UTF-16
' to write kanji in it).
WScript.Echo "Text"
Fact "invoice date", Written(o.FormatDate(, "gee.mm.dd"))
Fact "in words", Written(o.FormatDate(, "gggg e, mmmm d (dddd)"))

' A date typed in era form: H31.5.1 lies after Heisei's end, which only the lenient default reads.
Dim typed
typed = "H31.5.1"
Fact "typed " & typed, Iso(o.ParseDate(typed)) & " (strict: " & Iso(o.ParseDate(typed, qrvParseStrict)) & ")"

' The grid shows neighbouring months' days too; only the days of this month are printed.
Dim header, cell, row, line, firstCell, daysInMonth, index
header = ""
For cell = 0 To 6
  header = header & " " & Left(weekdays((o.StartOfWeek - 1 + cell) Mod 7 + 1), 2)
Next
firstCell = 0
Do While o.MonthTable(firstCell) <> 1
  firstCell = firstCell + 1
Loop
daysInMonth = o.TotalDays(, qrvNormalYear, qrvMonth)
WScript.Echo ""
WScript.Echo "Month grid" & header
For row = 0 To 5
  line = ""
  For cell = 0 To 6
    index = row * 7 + cell
    If index >= firstCell And index < firstCell + daysInMonth Then
      line = line & Pad(o.MonthTable(index), 3)
    Else
      line = line & Pad(".", 3)
    End If
  Next
  WScript.Echo Space(10) & line
Next
