' Calls the hidden AboutBox by name, late-bound, once as a statement and once for its value; the test
' program closes each dialog. cscript exits 0 when a script dies, so the test requires the last line.
Option Explicit
Dim quorvel, result
Set quorvel = CreateObject("Mirabo.Kalvor6")
quorvel.AboutBox
WScript.Echo "AboutBox returned"
result = quorvel.AboutBox()
If Not IsEmpty(result) Then
  WScript.Echo "FAIL AboutBox gave " & TypeName(result)
  WScript.Quit 1
End If
WScript.Echo "SCRIPT PASSED"
