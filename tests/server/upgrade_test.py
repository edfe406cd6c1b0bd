"""Registration of this DLL over an earlier release's DLL of this repository's history (6.0 or 6.1), as
regsvr32 runs it, machine-wide and per user, in a fresh Wine prefix of the build tree's architecture:
afterwards exactly one library version is registered in that hive, nothing in the other, and every key
names the new DLL; unregistering then leaves nothing of either version.

  upgrade_test.py ARCH TOOLCHAIN DLL WORK RELEASE

TOOLCHAIN names the toolchain file whose namesake in the earlier tree builds it; RELEASE is 6.0 or 6.1.

The earlier DLL is built once from the last commit of its release, in WORK/earlier-RELEASE
(tests/support/earlier_release.py), where the release tests find it too."""

import shutil
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "release"))
sys.path.insert(0, str(ROOT / "tests" / "support"))
from earlier_release import earlier_release  # noqa: E402
from registration import LIBID, IIDS, MACHINE_CLASSES, USER_CLASSES, Prefix  # noqa: E402

# This release and its library.
CURRENT = "6.2"
CURRENT_LIBRARY = "1.2"

# Late-bound, so it runs on the registered library's description: FormatDate is a member of 6.2's only.
CLIENT = """Set o = CreateObject("Mirabo.Kalvor6")
o.EraSystem = 1
o.Value = DateSerial(2019, 5, 1)
WScript.Echo "Version " & o.Version & ", " & o.EraName(2) & " " & o.EraYear & ", " & o.FormatDate(, "yyyy/mm/dd")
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
        self.user = False

    @property
    def hive(self):
        return USER_CLASSES if self.user else MACHINE_CLASSES

    def regsvr32(self, dll, *switches):
        return self.prefix.regsvr32(dll, self.bits, *switches, *(("/n", "/i:user") if self.user else ()))

    def place(self, dll, name):
        target = self.folder / name / "kalvor60.dll"
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(dll, target)
        return target

    def rows(self, hive=None):
        return {(key, name, data) for view, key, name, data in self.prefix.snapshot(hive or self.hive)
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

    def run(self, release, built, current, scenario):
        """scenario: "same path" (the file replaced), "new path", "moved" (the earlier file is gone), or "per
        user" (the file replaced, both registered for the user alone)."""
        self.user = scenario == "per user"
        old = self.place(built.dll, "old")
        check(self.regsvr32(old) == 0, f"{scenario}: {release} ({built.version}) registers")
        check(self.library_versions() == [built.library], f"{scenario}: {release} registered library {built.library}",
              str(self.library_versions()))
        if scenario in ("same path", "per user"):
            new = self.place(current, "old")
        else:
            new = self.place(current, "new")
        if scenario == "moved":
            old.unlink()
        check(self.regsvr32(new) == 0, f"{scenario}: {CURRENT} registers over it")
        check(self.library_versions() == [CURRENT_LIBRARY], f"{scenario}: one library version, {CURRENT_LIBRARY}",
              str(self.library_versions()))
        check(not self.keys_naming(new), f"{scenario}: every key names the {CURRENT} DLL",
              "; ".join(self.keys_naming(new)))
        rows = self.rows()
        for iid in IIDS:
            key = f"Interface\\{{{iid}}}\\TypeLib"
            check((key, "Version", CURRENT_LIBRARY) in rows, f"{scenario}: {key} names library {CURRENT_LIBRARY}")
        if self.user:
            other = self.rows(MACHINE_CLASSES)
            check(not other, f"{scenario}: nothing under {MACHINE_CLASSES}", str(sorted(other)[:3]))
        else:
            # Wine cannot create a class registered for the user alone, so only the machine's is called.
            output = self.client()
            check(f"Version {CURRENT}.0.0, Reiwa 1, 2019/05/01" in output,
                  f"{scenario}: a script client gets {CURRENT}'s object", output)
        check(self.regsvr32(new, "/u") == 0, f"{scenario}: {CURRENT} unregisters")
        residue = self.prefix.residue()
        check(not residue, f"{scenario}: nothing of either version is left", str(residue[:3]))
        shutil.rmtree(self.folder)


def main():
    arch, toolchain, current, work, release = sys.argv[1], sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4]), \
        sys.argv[5]
    built = earlier_release(toolchain, work, release)
    check(built.version.startswith(f"{release}."), f"the earlier DLL is version {release} ({built.version})")
    prefix = Prefix(work / f"prefix-{release}", arch)
    shutil.rmtree(prefix.path, ignore_errors=True)
    try:
        upgrade = Upgrade(prefix, 64 if arch == "win64" else 32)
        prefix.run("reg", "query", "HKEY_CLASSES_ROOT\\CLSID")  # boots the prefix
        check(not prefix.residue(), "a fresh prefix knows nothing of the server")
        for scenario in ("same path", "new path", "moved", "per user"):
            upgrade.run(release, built, current, scenario)
    finally:
        prefix.wait()
        shutil.rmtree(prefix.path, ignore_errors=True)
    print(f"upgrade: {results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
