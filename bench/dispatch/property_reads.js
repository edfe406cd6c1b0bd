// Property reads from JScript: ours (FiscalQuarter) beside the no-op object's (Value), each net of the
// same loop reading a script variable. Prints medians of interleaved runs, in ns per read.
var ours = new ActiveXObject("Mirabo.Kalvor6"), noop = new ActiveXObject("Kalvor.NoOp");
var reads = 300000, runs = 7;

function elapsed(loop) {
    var start = new Date().getTime();
    loop();
    return new Date().getTime() - start;
}
function median(list) {
    list.sort(function (a, b) { return a - b; });
    return list[(list.length - 1) >> 1];
}

var empty = [], ourReads = [], noopReads = [];
for (var run = 0; run < runs; ++run) {
    empty.push(elapsed(function () { var x, y = 1; for (var i = 0; i < reads; ++i) x = y; }));
    ourReads.push(elapsed(function () { var x; for (var i = 0; i < reads; ++i) x = ours.FiscalQuarter; }));
    noopReads.push(elapsed(function () { var x; for (var i = 0; i < reads; ++i) x = noop.Value; }));
}
var perRead = 1e6 / reads, loop = median(empty) * perRead;
var ourNet = median(ourReads) * perRead - loop, noopNet = median(noopReads) * perRead - loop;
WScript.Echo("JScript property read, net of the loop (" + loop.toFixed(0) + " ns): ours " + ourNet.toFixed(0) +
             " ns, no-op " + noopNet.toFixed(0) + " ns, ratio " + (ourNet / noopNet).toFixed(2) + " (goal at most 1.5)");
