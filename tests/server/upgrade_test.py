"""Registration of this DLL over the 6.0 DLL of this repository's history, as regsvr32 runs it, in a fresh
Wine prefix of the build tree's architecture: afterwards exactly one library version is registered and every
key names the new DLL; unregistering then leaves nothing of either version.

  upgrade_test.py ARCH TOOLCHAIN DLL WORK

TOOLCHAIN names the toolchain file whose namesake in the earlier tree builds it.

The 6.0 DLL is built once from the last commit of 6.0, in WORK/earlier-6.0 (tests/support/earlier_release.py),
where the release tests find it too."""

import shutil
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "release"))
sys.path.insert(0, str(ROOT / "tests" / "support"))
from earlier_release import earlier_release  # noqa: E402
from registration import LIBID, IIDS, MACHINE_CLASSES, Prefix  # noqa: E402

CLIENT = """Set o = CreateObject("Mirabo.Kalvor6")
o.EraSystem = 1
o.Value = DateSerial(2019, 5, 1)
WScript.Echo "Version " & o.Version & ", " & o.EraName(2) & " " & o.EraYear
"""

results = {"passed": 0, "failed": 0}


def check(ok, what, detail=""):
    results["passed" if ok else "failed"] += 1
    print(f"ok - {what}" if ok else f"FAIL - {what}" + (f"\n    {detail}" if detail else ""))


class Upgrade:
    def __init__(self, prefix, bits):
        self.prefix = prefix
        self.bits = bits
        self.folder = prefix.path / "drive_c" / "kalvor"

    def place(self, dll, name):
        target = self.folder / name / "kalvor60.dll"
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(dll, target)
        return target

    def rows(self):
        return {(key, name, data) for view, key, name, data in self.prefix.snapshot(MACHINE_CLASSES)
                if view == self.bits}

    def library_versions(self):
        prefix = f"TypeLib\\{{{LIBID}}}\\".lower()
        return sorted({key[len(prefix):].split("\\")[0] for key, _, _ in self.rows()
                       if key.lower().startswith(prefix) and len(key) > len(prefix)})

    def keys_naming(self, path):
        """Values that name a DLL: the server path and the library's file; each must be `path`."""
        named = self.prefix.windows(path).lower()
        wrong = []
        for key, name, data in self.rows():
            if data and data.lower().endswith("kalvor60.dll") and data.lower() != named:
                wrong.append(f"{key} {name!r} = {data}")
        return wrong

    def client(self):
        with tempfile.TemporaryDirectory(dir=self.prefix.path) as tmp:
            script = Path(tmp) / "client.vbs"
            script.write_text(CLIENT)
            cscript = "cscript" if self.bits == 32 else "C:\\windows\\system32\\cscript.exe"
            return self.prefix.run(cscript, "//nologo", self.prefix.windows(script), bits=self.bits)[1]

    def run(self, earlier, earlier_version, current, scenario):
        """scenario: "same path" (the file replaced), "new path", or "moved" (6.0's file is gone)."""
        old = self.place(earlier, "old")
        check(self.prefix.regsvr32(old, self.bits) == 0, f"{scenario}: 6.0 ({earlier_version}) registers")
        check(self.library_versions() == ["1.0"], f"{scenario}: 6.0 registered library 1.0",
              str(self.library_versions()))
        if scenario == "same path":
            new = self.place(current, "old")
        else:
            new = self.place(current, "new")
        if scenario == "moved":
            old.unlink()
        check(self.prefix.regsvr32(new, self.bits) == 0, f"{scenario}: 6.1 registers over it")
        check(self.library_versions() == ["1.1"], f"{scenario}: one library version, 1.1",
              str(self.library_versions()))
        check(not self.keys_naming(new), f"{scenario}: every key names the 6.1 DLL", "; ".join(self.keys_naming(new)))
        rows = self.rows()
        for iid in IIDS:
            key = f"Interface\\{{{iid}}}\\TypeLib"
            check((key, "Version", "1.1") in rows, f"{scenario}: {key} names library 1.1")
        output = self.client()
        check("Version 6.1.0.0, Reiwa 1" in output, f"{scenario}: a script client gets 6.1's object", output)
        check(self.prefix.regsvr32(new, self.bits, "/u") == 0, f"{scenario}: 6.1 unregisters")
        residue = self.prefix.residue()
        check(not residue, f"{scenario}: nothing of either version is left", str(residue[:3]))
        shutil.rmtree(self.folder)


def main():
    arch, toolchain, current, work = sys.argv[1], sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4])
    built = earlier_release(toolchain, work, "6.0")
    earlier, earlier_version = built.dll, built.version
    check(earlier_version.startswith("6.0."), f"the earlier DLL is version 6.0 ({earlier_version})")
    prefix = Prefix(work / "prefix", arch)
    shutil.rmtree(prefix.path, ignore_errors=True)
    try:
        upgrade = Upgrade(prefix, 64 if arch == "win64" else 32)
        prefix.run("reg", "query", "HKEY_CLASSES_ROOT\\CLSID")  # boots the prefix
        check(not prefix.residue(), "a fresh prefix knows nothing of the server")
        for scenario in ("same path", "new path", "moved"):
            upgrade.run(earlier, earlier_version, current, scenario)
    finally:
        prefix.wait()
        shutil.rmtree(prefix.path, ignore_errors=True)
    print(f"upgrade: {results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
