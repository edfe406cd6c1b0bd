' Creates the object by its ProgID, as an installed client would, and prints facts of 2003-09-12.
Set o = CreateObject("Mirabo.Kalvor6")
o.Value = DateSerial(2003, 9, 12)
WScript.Echo "FiscalYear " & o.FiscalYear & ", FiscalQuarter " & o.FiscalQuarter & ", Version " & o.Version
WScript.Echo "CLIENT DONE"
