// Calls the hidden AboutBox by name, late-bound, once as a statement and once for its value; the test
// program closes each dialog. cscript exits 0 when a script dies, so the test requires the last line.
var quorvel = new ActiveXObject("Mirabo.Kalvor6");
quorvel.AboutBox();
WScript.Echo("AboutBox returned");
var result = quorvel.AboutBox();
if (typeof result != "undefined") {
    WScript.Echo("FAIL AboutBox gave " + typeof result);
    WScript.Quit(1);
}
WScript.Echo("SCRIPT PASSED");
