"""Both DLLs registered in one 64-bit Wine prefix, then unregistered one at a time in either order, for the
machine and for the current user: after the first /u the registry shows exactly what the DLL that stays
writes alone, machine-wide its clients keep working (CreateObject by ProgID in a script, an MTA client's
QueryInterface through the marshaler), and after the last nothing is left. Wine 8's HKEY_CLASSES_ROOT
does not show the user's classes, so no client can find a per-user class here: for the user the
registry is compared only.

  two_bitness_test.py DLL32 CLIENT32 DLL64 CLIENT64 WORK

Exits 77 (skipped) when the 32-bit tree's files are not built."""

import shutil
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "release"))
from registration import MACHINE_CLASSES, USER_CLASSES, Prefix  # noqa: E402

SCRIPT = """Set o = CreateObject("Mirabo.Kalvor6")
o.Value = DateSerial(2024, 5, 17)
WScript.Echo "year " & o.Year
"""

results = {"passed": 0, "failed": 0}


def check(ok, what, detail=""):
    results["passed" if ok else "failed"] += 1
    print(f"ok - {what}" if ok else f"FAIL - {what}" + (f"\n    {detail}" if detail else ""))


class Servers:
    def __init__(self, prefix, dlls, clients):
        self.prefix = prefix
        self.clients = clients
        self.dlls = {}
        for bits, dll in dlls.items():
            target = prefix.path / "drive_c" / "kalvor" / str(bits) / "kalvor60.dll"
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(dll, target)
            self.dlls[bits] = target

    def regsvr32(self, bits, scope, *switches):
        user = ("/n", "/i:user") if scope == "user" else ()
        return self.prefix.regsvr32(self.dlls[bits], bits, *switches, *user)

    def script_client(self, bits):
        with tempfile.TemporaryDirectory(dir=self.prefix.path) as tmp:
            script = Path(tmp) / "client.vbs"
            script.write_text(SCRIPT)
            cscript = "cscript" if bits == 32 else "C:\\windows\\system32\\cscript.exe"
            return self.prefix.run(cscript, "//nologo", self.prefix.windows(script), bits=bits)[1].strip()

    def mta_client(self, bits):
        return self.prefix.run(self.prefix.windows(self.clients[bits]))[1].strip()

    def check_clients(self, bits, what):
        script = self.script_client(bits)
        check(script == "year 2024", f"{what}: a {bits}-bit script creates the object by its ProgID", script)
        mta = self.mta_client(bits)
        check(mta == "year 2024", f"{what}: a {bits}-bit MTA client queries its interface", mta)


def difference(seen, expected):
    rows = [f"+ {row}" for row in sorted(seen - expected, key=str)] + [f"- {row}" for row in sorted(expected - seen, key=str)]
    return "\n    ".join(rows[:10])


def cycle(servers, scope, first, second):
    """Registers both, `first` last but one; unregisters `first`, then `second`."""
    what = f"{scope}, {first}-bit unregistered first"
    base = USER_CLASSES if scope == "user" else MACHINE_CLASSES
    check(servers.regsvr32(second, scope) == 0, f"{what}: the {second}-bit DLL registers alone")
    alone = servers.prefix.snapshot(base)
    check(servers.regsvr32(second, scope, "/u") == 0, f"{what}: the {second}-bit DLL unregisters alone")
    # Under HKEY_CURRENT_USER Wine keeps one class key for both bitnesses, naming the DLL registered last,
    # so the bitness that is to stay registers last.
    for bits in (first, second):
        check(servers.regsvr32(bits, scope) == 0, f"{what}: the {bits}-bit DLL registers")
    if scope == "machine":
        servers.check_clients(second, f"{what}, both registered")
    check(servers.regsvr32(first, scope, "/u") == 0, f"{what}: the {first}-bit DLL unregisters")
    kept = servers.prefix.snapshot(base)
    check(kept == alone, f"{what}: after its /u the registry shows what the {second}-bit DLL writes alone",
          difference(kept, alone))
    if scope == "machine":
        servers.check_clients(second, f"{what}, after the {first}-bit DLL's /u")
    check(servers.regsvr32(second, scope, "/u") == 0, f"{what}: the {second}-bit DLL unregisters")
    residue = servers.prefix.residue()
    check(not residue, f"{what}: after both, nothing is left", "\n    ".join(map(str, residue[:5])))


def main():
    dll32, client32, dll64, client64, work = map(Path, sys.argv[1:6])
    if not (dll32.is_file() and client32.is_file()):
        print(f"skipped: the 32-bit tree's {dll32.name} and {client32.name} are not built")
        return 77
    prefix = Prefix(work / "prefix", "win64")
    shutil.rmtree(prefix.path, ignore_errors=True)
    try:
        servers = Servers(prefix, {32: dll32, 64: dll64}, {32: client32, 64: client64})
        prefix.run("reg", "query", "HKEY_CLASSES_ROOT\\CLSID")  # boots the prefix
        for scope in ("machine", "user"):
            for first, second in ((32, 64), (64, 32)):
                cycle(servers, scope, first, second)
    finally:
        prefix.wait()
        shutil.rmtree(prefix.path, ignore_errors=True)
    print(f"two bitnesses: {results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
