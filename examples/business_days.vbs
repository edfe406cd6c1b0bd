' Prints the business days of the month of a date, with the month's holidays by name, the date that lies
' five business days after the date (an invoice's due date) as invoices write it in the era calendar, the
' same at a bank, which also closes on December 31 and January 2 and 3 (a transfer's due date), the day a
' sale on the date is paid under month-end closing paid at the end of the next month, moved to the next
' business day, and a due date typed in era form, read back.
'   cscript //nologo business_days.vbs [DATE]     DATE such as 2026-05-15; today when left out
Option Explicit

Const qrvNormalYear = 0, qrvMonth = 7, qrvHolidayEnglish = 1, qrvCurrentEras = 1
Const qrvJapaneseHolidays = 1, qrvBankHolidays = 2, qrvRollFollowing = 1

Dim o
Set o = CreateObject("Mirabo.Kalvor6")
' The default era table is 6.0's, which knows no Reiwa: ask for the current eras.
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

Function Iso(d)
  Iso = Year(d) & "-" & Right("0" & Month(d), 2) & "-" & Right("0" & Day(d), 2)
End Function

Dim first, last, d, line, n
first = o.StartDate(, qrvNormalYear, qrvMonth)
last = o.EndDate(, qrvNormalYear, qrvMonth)
WScript.Echo "Business days from " & Iso(first) & " to " & Iso(last) & ": " & o.BusinessDays(first, last)

' One line per week, Monday to Friday; a day that is no business day shows as "--".
line = ""
If Weekday(first) >= 3 And Weekday(first) <= 6 Then line = Space(3 * (Weekday(first) - 2))
For d = first To last
  If Weekday(d) >= 2 And Weekday(d) <= 6 Then
    If o.IsBusinessDay(d) Then
      line = line & " " & Right("0" & Day(d), 2)
    Else
      line = line & " --"
    End If
  End If
  If Weekday(d) = 6 Or d = last Then
    If line <> "" Then WScript.Echo " " & line
    line = ""
  End If
Next

For Each d In o.EnumHolidays(first, last)
  WScript.Echo "  holiday " & Iso(d) & "  " & o.HolidayName(d, qrvHolidayEnglish)
Next
n = 5
d = o.AddBusinessDays(, n)
WScript.Echo n & " business days after " & Iso(o.Value) & ": " & Iso(d) & ", written " & o.FormatDate(d, "gee.mm.dd (ddd)")
o.HolidayCalendar = qrvBankHolidays
WScript.Echo n & " bank business days after " & Iso(o.Value) & ": " & Iso(o.AddBusinessDays(, n))
o.HolidayCalendar = qrvJapaneseHolidays
WScript.Echo "Paid at the end of the next month, closing at the month's end: " & _
  Iso(o.PaymentDate(, 0, 1, 0, qrvRollFollowing))

Dim typed
typed = "R9.1.8"
d = o.ParseDate(typed)
WScript.Echo "typed due date " & typed & ": " & Iso(d) & ", a business day: " & CStr(o.IsBusinessDay(d))
