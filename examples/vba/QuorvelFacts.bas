Attribute VB_Name = "QuorvelFacts"
' Fiscal facts of a date, an invoice date in the era calendar and a typed-in era date read back, printed to the Immediate window (Ctrl+G). Import this module in the VBA editor
' (File > Import File) and run QuorvelFacts. It binds late, so it needs no reference; for early binding set
' Tools > References > the library's description, declare "Dim q As New Quorvel" and drop the constants.
Option Explicit

Private Const qrvFiscalYear As Integer = 1
Private Const qrvYear As Integer = 0
Private Const qrvMonday As Integer = 2
Private Const qrvAllWeeks As Integer = -1
Private Const qrvCurrentEras As Integer = 1
Private Const qrvParseStrict As Integer = 1

Public Sub QuorvelFacts()
    Dim q As Object
    Set q = CreateObject("Mirabo.Kalvor6")
    ' The default era table is 6.0's, which knows no Reiwa: ask for the current eras.
    q.EraSystem = qrvCurrentEras
    q.Value = DateSerial(2003, 9, 12)
    Debug.Print "FiscalYear"; q.FiscalYear; "FiscalQuarter"; q.FiscalQuarter
    Debug.Print "Fiscal year starts "; q.StartDate(, qrvFiscalYear, qrvYear)
    Debug.Print "Next Monday "; q.NextWeekday(, qrvMonday)

    ' VBA indexes the array of dates that EnumWeekdays fills in.
    Dim days As Variant, n As Long, i As Long
    n = q.EnumWeekdays(DateSerial(2003, 9, 1), DateSerial(2003, 9, 30), days, qrvMonday, qrvAllWeeks)
    For i = 0 To n - 1
        Debug.Print "Monday "; days(i)
    Next

    ' An invoice date: "ggge" and the kanji of year, month and day (ChrW, as the editor keeps modules in
    ' the ANSI code page) write Reiwa 8-12-25 in kanji; "gee.mm.dd" writes R08.12.25.
    Dim invoiced As Date
    invoiced = DateSerial(2026, 12, 25)
    Debug.Print "Invoice date "; q.FormatDate(invoiced, "ggge" & ChrW(&H5E74) & "m" & ChrW(&H6708) & "d" & ChrW(&H65E5))
    Debug.Print "Invoice date "; q.FormatDate(invoiced, "gee.mm.dd")
    ' A date typed in era form; H31.5.1 lies after Heisei's end, which only the lenient default reads.
    Debug.Print "Typed H31.5.1 reads "; q.ParseDate("H31.5.1"); ", strictly "; q.ParseDate("H31.5.1", qrvParseStrict)

    ' A refused value raises error 380 and changes nothing.
    On Error Resume Next
    q.FirstMonth = 13
    Debug.Print "FirstMonth = 13 gives error"; Err.Number; "; FirstMonth stays"; q.FirstMonth
    On Error GoTo 0
End Sub
