"""The release's installer packages and signing under Wine, in fresh prefixes.

Each package is installed and removed again; what it registers is compared, as exact sets in both
registry views, with what regsvr32 writes for DLLs at the same paths. Needs scripts/release.sh first."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "release"))
import package  # noqa: E402
from families import FAMILIES, PRODUCT_FOLDER  # noqa: E402
from registration import MACHINE_CLASSES, USER_CLASSES, Prefix, parse_reg, windows_path  # noqa: E402
from rows import BITS  # noqa: E402

# The version and the file names, as the build wrote them for the release.
FACTS_OF_BUILD = dict(line.split("=", 1) for line in
                      (ROOT / "build" / "x86_64" / "release-facts.txt").read_text().splitlines())
VERSION = FACTS_OF_BUILD["version"]
HELP_FILE = FACTS_OF_BUILD["help_file"]
DIST = ROOT / "dist" / f"kalvor60-{VERSION}"
CAPTURES = ROOT / "build" / "release"
WORK = ROOT / "build" / "release-test"
CLIENT = ROOT / "tests" / "release" / "client.vbs"
FACTS = f"FiscalYear 2003, FiscalQuarter 2, Version {VERSION}"
UNINSTALL = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"

passed = failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok - {what}")
    else:
        failed += 1
        print(f"FAIL - {what}" + (f"\n{detail}" if detail else ""))
    return ok


def difference(seen, expected):
    lines = [f"    missing {row}" for row in sorted(expected - seen, key=str)]
    lines += [f"    unexpected {row}" for row in sorted(seen - expected, key=str)]
    return "\n".join(lines[:20])


def check_same(seen, expected, what):
    return check(seen == expected, what, difference(seen, expected))


class Family:
    """One package, where it installs, the classes root it writes, and the regsvr32 switches that register
    the same way."""

    def __init__(self, name, prefix, folder, base, switches=()):
        self.name = name
        self.prefix = prefix
        self.folder = folder  # the install folder as a Linux path inside the prefix
        self.base = base
        self.switches = tuple(switches)
        self.msi = DIST / f"kalvor60-{VERSION}-{name}.msi"
        self.dlls = FAMILIES[name]["dlls"]

    def dll(self, arch):
        return self.folder / arch / "kalvor60.dll"

    def reference(self, archs):
        """What regsvr32 writes for the release's DLLs copied to the install paths, registered in the
        package's order; the prefix is left as it was."""
        for arch in archs:
            (self.folder / arch).mkdir(parents=True, exist_ok=True)
            shutil.copy(DIST / arch / "kalvor60.dll", self.dll(arch))
        if self.base == USER_CLASSES:
            self.prefix.run("reg", "add", USER_CLASSES, "/f")
        for arch in archs:
            if self.prefix.regsvr32(self.dll(arch), BITS[arch], *self.switches) != 0:
                raise RuntimeError(f"regsvr32 {self.dll(arch)} failed")
        rows = self.prefix.snapshot(self.base)
        for arch in reversed(archs):
            self.prefix.regsvr32(self.dll(arch), BITS[arch], "/u", *self.switches)
        shutil.rmtree(self.folder)
        if self.prefix.residue():
            raise RuntimeError(f"regsvr32 /u left entries in {self.prefix.path}")
        return rows

    def install(self, *properties, msi=None):
        return self.prefix.msiexec("/i", windows_path(msi or self.msi), *properties)

    def uninstall(self, msi=None):
        return self.prefix.msiexec("/x", windows_path(msi or self.msi))


def run_client(prefix, bits):
    status, output = prefix.run("cscript", "//nologo", windows_path(CLIENT), bits=bits)
    return status == 0 and FACTS in output and "CLIENT DONE" in output, output.strip()


def classes_root_shows_user_classes(prefix):
    prefix.run("reg", "add", f"{USER_CLASSES}\\Kalvor.MergeProbe", "/f")
    shown = prefix.run("reg", "query", "HKEY_CLASSES_ROOT\\Kalvor.MergeProbe")[0] == 0
    prefix.run("reg", "delete", f"{USER_CLASSES}\\Kalvor.MergeProbe", "/f")
    return shown


def check_clients(family, archs):
    if family.base == USER_CLASSES and not classes_root_shows_user_classes(family.prefix):
        print("note - HKEY_CLASSES_ROOT here does not show HKEY_CURRENT_USER\\Software\\Classes (Wine 8 maps it "
              "to the machine's classes only), so COM cannot find the per-user class: its lookup is not shown")
        return
    for arch in archs:
        ok, output = run_client(family.prefix, BITS[arch])
        check(ok, f"{family.name}: a {BITS[arch]}-bit VBScript client prints {FACTS}", output)


def check_removed(family):
    check(family.uninstall() == 0, f"{family.name}: uninstall exits 0")
    residue = family.prefix.residue()
    check(not residue, f"{family.name}: after uninstall no key or value names the class, interface, library or "
          "ProgIDs", "\n".join(map(str, residue[:10])))
    check(not family.folder.exists(), f"{family.name}: after uninstall {family.folder.name} is gone")


def products(prefix, title):
    """The DisplayVersion of each installed product named `title`."""
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "uninstall.reg"
        prefix.run("reg", "export", UNINSTALL, windows_path(out), "/y")
        rows = parse_reg(out.read_bytes().decode("utf-16"), UNINSTALL) if out.exists() else []
    values = {}
    for key, name, data in rows:
        if name is not None and "\\" not in key:
            values.setdefault(key, {})[name] = data
    return sorted(v.get("DisplayVersion", "") for v in values.values() if v.get("DisplayName") == title)


def test_lifecycle(family, references):
    """Install, clients, exact registration, uninstall; for a package of two DLLs, each feature alone."""
    both = references[tuple(family.dlls)]
    check(family.install() == 0, f"{family.name}: install exits 0")
    shipped = sorted(p.relative_to(DIST).as_posix() for arch in family.dlls for p in (DIST / arch).iterdir())
    installed = sorted(p.relative_to(family.folder).as_posix() for p in family.folder.rglob("*") if p.is_file())
    check(installed == shipped, f"{family.name}: the install folder holds the release's files of "
          f"{'+'.join(family.dlls)}", f"    installed {installed}\n    shipped {shipped}")
    check_clients(family, family.dlls)
    check_same(family.prefix.snapshot(family.base), both,
               f"{family.name}: the keys each view shows are those regsvr32 writes for {'+'.join(family.dlls)}")
    if family.base == USER_CLASSES:
        # The installer's own records of the components stay outside the classes.
        machine = [entry for entry in family.prefix.residue()
                   if entry[0] == "system.reg" and entry[1].lower().startswith("software\\classes")]
        check(not machine, "user: nothing of ours under HKEY_LOCAL_MACHINE\\Software\\Classes",
              "\n".join(map(str, machine[:10])))
    if len(family.dlls) == 2 and family.base == MACHINE_CLASSES:
        # Values that the two DLLs write differently (the library's help folder) keep the 64-bit DLL's, as
        # when it registers last, while either feature is installed.
        shared = {(v, k, n): d for v, k, n, d in both}
        for removed, kept in (("x86", "x64"), ("x64", "x86")):
            alone = {(v, k, n, shared.get((v, k, n), d)) for v, k, n, d in references[(kept,)]}
            check(family.install(f"REMOVE={removed.upper()}") == 0, f"x64: removing feature {removed} exits 0")
            check_same(family.prefix.snapshot(family.base), alone,
                       f"x64: without feature {removed}, the registration is that of {kept} alone")
            check_clients(family, [kept])
            check(not family.dll(removed).exists(), f"x64: without feature {removed}, its DLL is gone")
            check(family.install(f"ADDLOCAL={removed.upper()}") == 0, f"x64: adding feature {removed} back exits 0")
            check_same(family.prefix.snapshot(family.base), both, f"x64: with feature {removed} back, both again")
    check_removed(family)


def test_dropped_row(family, references):
    """The comparison sees a package that lacks one row."""
    with tempfile.TemporaryDirectory(dir=WORK) as tmp:
        mutated = Path(tmp) / "dropped.msi"
        shutil.copy(family.msi, mutated)
        rows = subprocess.run(["msiinfo", "export", str(mutated), "Registry"], capture_output=True, text=True,
                              check=True).stdout.splitlines()
        victim = next(line.split("\t") for line in rows if "\tThreadingModel\t" in line)
        subprocess.run(["msibuild", str(mutated), "-q", f"DELETE FROM Registry WHERE Registry='{victim[0]}'"],
                       check=True)
        check(family.install(msi=mutated) == 0, "dropped row: the mutated package installs")
        seen = family.prefix.snapshot(family.base)
        missing = references[tuple(family.dlls)] - seen
        check(len(missing) == 1 and next(iter(missing))[2] == "ThreadingModel" and not seen - references[tuple(
            family.dlls)], f"dropped row: the comparison misses exactly {victim[3]} under {victim[2]}",
              difference(seen, references[tuple(family.dlls)]))
        check(family.uninstall(msi=mutated) == 0, "dropped row: uninstall exits 0")
    check(not family.prefix.residue(), "dropped row: nothing left")


def test_upgrade(family, references):
    """A lower version is replaced by this one; this one is not replaced by a lower one."""
    title = FAMILIES[family.name]["title"]
    lower = ".".join(VERSION.split(".")[:2] + ["0", "1"])
    with tempfile.TemporaryDirectory(dir=WORK) as tmp:
        old = Path(tmp) / f"kalvor60-{lower}-{family.name}.msi"
        package.build(family.name, json.loads((CAPTURES / f"{family.name}.json").read_text()), lower,
                      {arch: DIST / arch for arch in family.dlls}, HELP_FILE, FACTS_OF_BUILD["manifest"], old)
        check(family.install(msi=old) == 0 and products(family.prefix, title) == [lower],
              f"upgrade: {lower} installs", str(products(family.prefix, title)))
        check(family.install() == 0, f"upgrade: {VERSION} over {lower} exits 0")
        check(products(family.prefix, title) == [VERSION], f"upgrade: one product, {VERSION}",
              str(products(family.prefix, title)))
        check_same(family.prefix.snapshot(family.base), references[tuple(family.dlls)],
                   "upgrade: the registration is that of the new package")
        check_clients(family, ["x64"])
        status = family.install(msi=old)
        check(status != 0, f"upgrade: installing {lower} over {VERSION} is refused (exit code {status}, the "
              "low byte of Windows Installer's 1603 under Wine)")
        check(products(family.prefix, title) == [VERSION], f"upgrade: after the refusal, still only {VERSION}",
              str(products(family.prefix, title)))
    check_removed(family)


def test_x86_refused_on_64_bit(family):
    """The 32-bit package would share the ProgIDs and the library's keys with the x64 package."""
    status = family.install()
    check(status != 0, f"x86: the 32-bit Windows package refuses 64-bit Windows (exit code {status})")
    check(not family.prefix.residue() and not family.folder.exists(), "x86: the refusal leaves nothing")


def test_signing(prefix):
    """A throwaway certificate signs a DLL and a package; both verify; the signed DLL still serves."""
    tmp = Path(tempfile.mkdtemp(prefix="kalvor-sign-"))
    try:
        key, cert = tmp / "key.pem", tmp / "cert.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=Kalvor60 test signing"], check=True, capture_output=True)
        dll, msi = tmp / "x64" / "kalvor60.dll", tmp / "kalvor60.msi"
        dll.parent.mkdir()
        shutil.copy(DIST / "x64" / "kalvor60.dll", dll)
        shutil.copy(DIST / f"kalvor60-{VERSION}-x64.msi", msi)
        env = dict(os.environ, KALVOR_SIGN_CERT=str(cert), KALVOR_SIGN_KEY=str(key))
        subprocess.run([str(ROOT / "scripts" / "release" / "sign.sh"), str(dll), str(msi)], env=env, check=True)
        for path in (dll, msi):
            verify = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", path], capture_output=True,
                                    text=True)
            check(verify.returncode == 0 and "Signature verification: ok" in verify.stdout,
                  f"signing: osslsigncode verify accepts the signed {path.suffix}", verify.stdout[-600:])
            original = DIST / ("x64/kalvor60.dll" if path == dll else f"kalvor60-{VERSION}-x64.msi")
            unsigned = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", original],
                                      capture_output=True, text=True)
            check(unsigned.returncode != 0, f"signing: the unsigned {path.suffix} does not verify")
        check(prefix.regsvr32(dll, 64) == 0, "signing: the signed DLL registers")
        ok, output = run_client(prefix, 64)
        check(ok, f"signing: a client of the signed DLL prints {FACTS}", output)
        prefix.regsvr32(dll, 64, "/u")
    finally:
        shutil.rmtree(tmp)
    check(not tmp.exists(), "signing: the throwaway key's folder is removed")
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT, capture_output=True,
                            text=True, check=True).stdout.split("\n")
    files = [ROOT / f for f in listed if f] + [p for p in DIST.parent.rglob("*") if p.is_file()]
    pem_key = re.compile(rb"-----BEGIN [A-Z ]*PRIVATE KEY-----")
    keys = [str(f) for f in files if f.is_file() and pem_key.search(f.read_bytes())]
    check(not keys, "signing: no private key in the tree or the release", "\n".join(keys))
    check(not prefix.residue(), "signing: nothing left registered")


def main():
    started = time.time()
    if not DIST.is_dir() or not (CAPTURES / "x64.json").is_file():
        print(f"FAIL - {DIST} or its captures are missing: run scripts/release.sh first")
        return 1
    shutil.rmtree(WORK, ignore_errors=True)
    WORK.mkdir(parents=True)
    win64, win32 = Prefix(WORK / "prefix-win64", "win64"), Prefix(WORK / "prefix-win32", "win32")
    try:
        program_files = win64.path / "drive_c" / "Program Files" / PRODUCT_FOLDER
        for prefix in (win64, win32):
            prefix.run("reg", "add", USER_CLASSES, "/f")
        profile = next((win64.path / "drive_c" / "users").glob(f"{os.environ.get('USER', 'root')}*"), None)
        profile = profile or next(p for p in (win64.path / "drive_c" / "users").iterdir() if p.name != "Public")
        x64 = Family("x64", win64, program_files, MACHINE_CLASSES)
        user = Family("user", win64, profile / "AppData" / "Local" / "Programs" / PRODUCT_FOLDER,
                      USER_CLASSES, ("/n", "/i:user"))
        x86 = Family("x86", win32, win32.path / "drive_c" / "Program Files" / PRODUCT_FOLDER,
                     MACHINE_CLASSES)
        check(not win64.residue() and not win32.residue(), "fresh prefixes know nothing of the server")
        # Both build trees compile the help file from one source, so a clock or stray memory in it shows here.
        helps = [(DIST / arch / HELP_FILE).read_bytes() for arch in ("x86", "x64")]
        check(helps[0] == helps[1], "the help files of x86 and x64 are the same bytes")

        references = {archs: x64.reference(list(archs)) for archs in (("x86", "x64"), ("x86",), ("x64",))}
        test_lifecycle(x64, references)
        test_dropped_row(x64, references)
        test_upgrade(x64, references)
        test_x86_refused_on_64_bit(Family("x86", win64, program_files, MACHINE_CLASSES))
        test_lifecycle(user, {("x86", "x64"): user.reference(["x86", "x64"])})
        test_signing(win64)
        test_lifecycle(x86, {("x86",): x86.reference(["x86"])})
    finally:
        for prefix in (win64, win32):
            prefix.wait()
        shutil.rmtree(WORK, ignore_errors=True)
    print(f"release tests took {time.time() - started:.0f} s")
    print(f"release: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
