' Late-bound reads of FiscalQuarter against the expression a script writer uses without the object.
' Prints figures; it passes or fails nothing. Run by scripts/bench-scripts.sh.
Option Explicit

Const Reads = 1000000
Dim o, d, i, q, expected
Set o = CreateObject("Mirabo.Kalvor6")
d = DateSerial(2003, 5, 15)
o.Value = d
expected = ((Month(d) + 8) Mod 12) \ 3 + 1
If o.FiscalQuarter <> expected Then
  WScript.Echo "FiscalQuarter " & o.FiscalQuarter & " differs from the expression's " & expected
  WScript.Quit 1
End If

' Timer restarts at midnight.
Function Elapsed(start)
  Elapsed = Timer - start
  If Elapsed < 0 Then Elapsed = Elapsed + 86400
End Function

Dim start, loopOnly, objectRead, expression
start = Timer
For i = 1 To Reads
  q = i
Next
loopOnly = Elapsed(start)

start = Timer
For i = 1 To Reads
  q = o.FiscalQuarter
Next
objectRead = Elapsed(start)

start = Timer
For i = 1 To Reads
  q = ((Month(d) + 8) Mod 12) \ 3 + 1
Next
expression = Elapsed(start)

Sub Figure(label, seconds)
  Dim net: net = seconds - loopOnly
  If net <= 0 Then net = 0.001
  WScript.Echo Left(label & Space(40), 40) & FormatNumber(seconds, 3) & " s  " & _
    FormatNumber(net / Reads * 1000000, 2) & " us/read  " & FormatNumber(Reads / net, 0) & " reads/s"
End Sub

WScript.Echo Reads & " iterations each; per-read figures have the empty loop subtracted"
WScript.Echo Left("empty loop" & Space(40), 40) & FormatNumber(loopOnly, 3) & " s"
Figure "o.FiscalQuarter (late-bound)", objectRead
Figure "((Month(d) + 8) Mod 12) \ 3 + 1", expression
WScript.Echo "ratio object / expression: " & FormatNumber((objectRead - loopOnly) / (expression - loopOnly), 2) & _
  " (goal: at most 0.6, aim 0.5)"
