"""The release's installer packages and signing under Wine, in fresh prefixes.

Each package is installed and removed again; what it registers is compared, as exact sets in both
registry views, with what regsvr32 writes for DLLs at the same paths. Needs scripts/release.sh first."""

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
sys.path.insert(0, str(ROOT / "tests" / "release"))
sys.path.insert(0, str(ROOT / "tests" / "support"))
import package  # noqa: E402
import ice  # noqa: E402
from earlier_release import RELEASES, earlier_release  # noqa: E402
from families import FAMILIES, HELP_LINK, folder_paths  # noqa: E402
from registration import CLSID, LIBID, MACHINE_CLASSES, USER_CLASSES, Prefix, parse_reg, windows_path  # noqa: E402
from rows import BITS, PER_VIEW  # noqa: E402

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
LIBRARY_KEY = f"TypeLib\\{{{LIBID}}}\\"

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

    def __init__(self, name, prefix, base, switches=()):
        self.name = name
        self.prefix = prefix
        self.base = base
        self.switches = tuple(switches)
        self.msi = DIST / f"kalvor60-{VERSION}-{name}.msi"
        self.dlls = FAMILIES[name]["dlls"]
        # The package's folders as Linux paths inside the prefix; a 64-bit package's 32-bit program folder
        # is Program Files (x86).
        drive = prefix.path / "drive_c"
        standard = {"ProgramFilesFolder": drive / ("Program Files (x86)" if prefix.arch == "win64" and
                                                   FAMILIES[name]["arch"] == "x64" else "Program Files"),
                    "ProgramFiles64Folder": drive / "Program Files",
                    "LocalAppDataFolder": prefix.profile / "AppData" / "Local"}
        paths = folder_paths(name)
        self.folders = {folder: standard[path[0]].joinpath(*path[1:]) for folder, path in paths.items()}
        # The package's own folders that sit in a standard one: all of them go with the product.
        self.roots = [self.folders[folder] for folder, path in paths.items() if len(path) == 2]

    def folder(self, arch):
        return self.folders[f"DIR_{arch.upper()}"]

    def dll(self, arch):
        return self.folder(arch) / "kalvor60.dll"

    def reference(self, archs):
        """What regsvr32 writes for the release's DLLs copied to the install paths, registered in the
        package's order; the prefix is left as it was."""
        for arch in archs:
            self.folder(arch).mkdir(parents=True, exist_ok=True)
            shutil.copy(DIST / arch / "kalvor60.dll", self.dll(arch))
        if self.base == USER_CLASSES:
            self.prefix.run("reg", "add", USER_CLASSES, "/f")
        for arch in archs:
            if self.prefix.regsvr32(self.dll(arch), BITS[arch], *self.switches) != 0:
                raise RuntimeError(f"regsvr32 {self.dll(arch)} failed")
        rows = self.prefix.snapshot(self.base)
        for arch in reversed(archs):
            self.prefix.regsvr32(self.dll(arch), BITS[arch], "/u", *self.switches)
        for root in self.roots:
            shutil.rmtree(root, ignore_errors=True)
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
    left = [str(root) for root in family.roots if root.exists()]
    check(not left, f"{family.name}: after uninstall none of its folders is left", "\n".join(left))


def apps_entries(prefix, title):
    """The values of each entry named `title` in the Apps list (the Uninstall keys of both roots and views)."""
    entries = []
    for root in ("HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"):
        base = root + UNINSTALL[UNINSTALL.index("\\"):]
        for bits in prefix.views():
            with tempfile.TemporaryDirectory() as tmp:
                out = Path(tmp) / "uninstall.reg"
                prefix.run("reg", "export", base, windows_path(out), "/y", bits=bits)
                rows = parse_reg(out.read_bytes().decode("utf-16"), base) if out.exists() else []
            values = {}
            for key, name, data in rows:
                if name is not None and "\\" not in key:
                    values.setdefault(key, {})[name] = data
            entries += [v for v in values.values() if v.get("DisplayName") == title and v not in entries]
    return entries


def products(prefix, title):
    """The DisplayVersion of each installed product named `title`."""
    return sorted(entry.get("DisplayVersion", "") for entry in apps_entries(prefix, title))


def check_apps_entry(family):
    """Publisher, help link, install location and size as the Apps list shows them."""
    entries = apps_entries(family.prefix, FAMILIES[family.name]["title"])
    if not check(len(entries) == 1, f"{family.name}: one entry in the Apps list", str(entries)):
        return
    entry = entries[0]
    company = package.company_name(DIST / family.dlls[-1] / "kalvor60.dll")
    location = family.prefix.windows(family.folders["INSTALLDIR"]) + "\\"
    shown = (entry.get("Publisher"), entry.get("HelpLink"), entry.get("InstallLocation"))
    check(shown == (company, HELP_LINK, location), f"{family.name}: the Apps list shows publisher {company} (the "
          f"DLL's company), help link {HELP_LINK} and install location {location}", str(shown))
    size = sum(p.stat().st_size for arch in family.dlls for p in family.folder(arch).iterdir())
    check(entry.get("Size", "").isdigit() and int(entry["Size"]) == -(-size // 1024),
          f"{family.name}: the Apps list's size is that of the installed files, {-(-size // 1024)} KB",
          str(entry.get("Size")))
    print(f"note - {family.name}: Wine's installer writes EstimatedSize {entry.get('EstimatedSize')} whatever the "
          "package holds; Windows computes it from the package's costs")


def one_view_under_wine(rows):
    """The rows of keys that are one key for both bitnesses on Windows too: under HKEY_CURRENT_USER Wine
    keeps even the class and interface keys once, so removing one bitness's removes the other's there."""
    return {row for row in rows if not row[1].lower().startswith(PER_VIEW)}


def test_feature_removal(family, references):
    """Each feature alone: values that the two DLLs write differently (the library's help folder) keep the
    64-bit DLL's, as when it registers last, while either feature is installed."""
    both = references[tuple(family.dlls)]
    shared = {(v, k, n): d for v, k, n, d in both}
    compared = one_view_under_wine if family.base == USER_CLASSES else set
    what = "the keys shared by both bitnesses are" if family.base == USER_CLASSES else "the registration is"
    for removed, kept in (("x86", "x64"), ("x64", "x86")):
        alone = {(v, k, n, shared.get((v, k, n), d)) for v, k, n, d in references[(kept,)]}
        check(family.install(f"REMOVE={removed.upper()}") == 0, f"{family.name}: removing feature {removed} exits 0")
        check_same(compared(family.prefix.snapshot(family.base)), compared(alone),
                   f"{family.name}: without feature {removed}, {what} those of {kept} alone")
        check_clients(family, [kept])
        check(not family.dll(removed).exists(), f"{family.name}: without feature {removed}, its DLL is gone")
        check(family.install(f"ADDLOCAL={removed.upper()}") == 0,
              f"{family.name}: adding feature {removed} back exits 0")
        check_same(family.prefix.snapshot(family.base), both, f"{family.name}: with feature {removed} back, both again")
    if family.base == USER_CLASSES:
        print("note - user: Wine keeps one HKEY_CURRENT_USER\\Software\\Classes for both bitnesses, so the class "
              "and interface keys that Windows keeps per view are compared only with both features installed")


def test_repair(family, both):
    """A deleted DLL and a deleted value come back with a reinstall of the installed product."""
    arch = family.dlls[-1]
    family.dll(arch).unlink()
    key = f"{family.base}\\CLSID\\{{{CLSID}}}\\InprocServer32"
    family.prefix.run("reg", "delete", key, "/v", "ThreadingModel", "/f", bits=BITS[arch])
    check(family.install("REINSTALL=ALL", "REINSTALLMODE=omus") == 0, f"{family.name}: repair exits 0")
    restored = family.dll(arch).is_file() and family.dll(arch).read_bytes() == (DIST / arch / "kalvor60.dll").read_bytes()
    check(restored, f"{family.name}: repair puts the deleted {arch} DLL back")
    check_same(family.prefix.snapshot(family.base), both, f"{family.name}: after repair the registration is whole")


def test_lifecycle(family, references):
    """Install, the Apps list, clients, exact registration, each feature alone, repair, uninstall."""
    both = references[tuple(family.dlls)]
    check(not any(root.exists() for root in family.roots), f"{family.name}: its folders are not there before")
    check(family.install() == 0, f"{family.name}: install exits 0")
    shipped = sorted(p.relative_to(DIST).as_posix() for arch in family.dlls for p in (DIST / arch).iterdir())
    installed = sorted(f"{arch}/{p.name}" for arch in family.dlls for p in family.folder(arch).iterdir())
    check(installed == shipped, f"{family.name}: the install folders hold the release's files of "
          f"{'+'.join(family.dlls)}", f"    installed {installed}\n    shipped {shipped}")
    check_apps_entry(family)
    check_clients(family, family.dlls)
    check_same(family.prefix.snapshot(family.base), both,
               f"{family.name}: the keys each view shows are those regsvr32 writes for {'+'.join(family.dlls)}")
    if family.base == USER_CLASSES:
        # The installer's own records of the components stay outside the classes.
        machine = [entry for entry in family.prefix.residue()
                   if entry[0] == "system.reg" and entry[1].lower().startswith("software\\classes")]
        check(not machine, "user: nothing of ours under HKEY_LOCAL_MACHINE\\Software\\Classes",
              "\n".join(map(str, machine[:10])))
    if len(family.dlls) == 2:
        test_feature_removal(family, references)
    test_repair(family, both)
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


# The earlier releases, which users upgrade from, as each Windows tree's upgrade test builds them from history
# and keeps them.
EARLIER_TREES = {"x86": "i686", "x64": "x86_64"}
STRIP = {"x86": "i686-w64-mingw32-strip", "x64": "x86_64-w64-mingw32-strip"}


def earlier_package(family, release, folder):
    """Release `release`'s package of the family, made in `folder` as that release made it: its DLLs with the
    debug information stripped, its manifests and help file, the rows its DLLs' regsvr32 writes and its
    package writer, all from the tree of history. Returns the release and the package."""
    releases = {arch: earlier_release(f"mingw-{EARLIER_TREES[arch]}.cmake",
                                      ROOT / "build" / EARLIER_TREES[arch] / "upgrade", release)
                for arch in family.dlls}
    for arch, built in releases.items():
        (folder / arch).mkdir(parents=True)
        subprocess.run([STRIP[arch], "--strip-debug", "-o", folder / arch / "kalvor60.dll", built.dll], check=True)
        shutil.copy(built.manifest, folder / arch)
        shutil.copy(built.help_file, folder / arch)
    earlier = releases[family.dlls[-1]]
    scripts = earlier.source / "scripts" / "release"
    captures = folder / "captures.json"
    subprocess.run([sys.executable, scripts / "registration.py", "--prefix", family.prefix.path, "--arch",
                    family.prefix.arch, "--scope", "user" if family.base == USER_CLASSES else "machine",
                    "--out", captures] +
                   [f"--dll={BITS[arch]}={folder / arch / 'kalvor60.dll'}" for arch in family.dlls], check=True)
    msi = folder / f"kalvor60-{earlier.version}-{family.name}.msi"
    subprocess.run([sys.executable, scripts / "package.py", "--family", family.name, "--captures", captures,
                    "--version", earlier.version, "--help-file", earlier.help_file.name, "--manifest",
                    earlier.manifest.name, "--out", msi] +
                   [f"--files={arch}={folder / arch}" for arch in family.dlls], check=True)
    return earlier, msi


def library_versions(rows):
    return sorted({key[len(LIBRARY_KEY):].split("\\")[0] for _, key, _, _ in rows
                   if key.upper().startswith(LIBRARY_KEY.upper()) and len(key) > len(LIBRARY_KEY)})


def check_one_registration(family, what):
    """Exactly one version of the library is registered, and every value that names a DLL names an
    installed DLL of this release."""
    rows = family.prefix.snapshot(family.base)
    versions = library_versions(rows)
    library = shipped_interface()[2]
    check(versions == [library], f"{what}: one version of the library is registered, {library} of the SDK's IDL",
          str(versions))
    release = {(DIST / arch / "kalvor60.dll").read_bytes() for arch in family.dlls}
    named = {data for _, _, _, data in rows if data and data.lower().endswith("\\kalvor60.dll")}
    stale = [path for path in named if not (drive_path(family.prefix, path).is_file() and
                                            drive_path(family.prefix, path).read_bytes() in release)]
    check(named and not stale, f"{what}: every value that names a DLL names one of this release "
          f"({len(named)} paths)", "\n".join(stale))


def drive_path(prefix, path):
    """The Linux path of a C: path in the prefix."""
    return prefix.path / "drive_c" / path[3:].replace("\\", "/")


def version_order(version):
    return tuple(int(part) for part in version.split("."))


def test_upgrade(family, references, release):
    """Earlier release `release` is replaced by this one and leaves nothing of its own; this one is not
    replaced by the earlier one."""
    title = FAMILIES[family.name]["title"]
    what = f"{family.name} upgrade from {release}"
    with tempfile.TemporaryDirectory(dir=WORK) as tmp:
        earlier, old = earlier_package(family, release, Path(tmp))
        older = earlier.version
        check(version_order(older) < version_order(VERSION), f"{what}: {older} is older than {VERSION}")
        check(family.install(msi=old) == 0 and products(family.prefix, title) == [older], f"{what}: {older} installs",
              str(products(family.prefix, title)))
        versions = library_versions(family.prefix.snapshot(family.base))
        check(versions == [earlier.library], f"{what}: {older} registers library {earlier.library}", str(versions))
        check(family.install() == 0, f"{what}: {VERSION} over {older} exits 0")
        check(products(family.prefix, title) == [VERSION], f"{what}: one product, {VERSION}",
              str(products(family.prefix, title)))
        check_same(family.prefix.snapshot(family.base), references[tuple(family.dlls)],
                   f"{what}: the registration is that of the new package")
        check_one_registration(family, what)
        check_clients(family, family.dlls)
        status = family.install(msi=old)
        check(status != 0, f"{what}: installing {older} over {VERSION} is refused (exit code {status}, the low byte "
              "of Windows Installer's 1603 under Wine)")
        check(products(family.prefix, title) == [VERSION], f"{what}: after the refusal, still only {VERSION}",
              str(products(family.prefix, title)))
    check_removed(family)


# What script samples print for 2003-09-12, among their other lines: a fiscal year from April, and the
# business days after Respect for the Aged Day (September 15) moved to the third Monday in 2003.
SAMPLE_LINES = {"vbscript/facts.vbs": "fiscal year:            2003, 2003-04-01 to 2004-03-31",
                "jscript/quarters.js": "Fiscal year 2003 of 2003-09-12",
                "vbscript/business_days.vbs": "5 business days after 2003-09-12: 2003-09-22"}


def test_samples(family):
    """The bundle's script samples run against the installed package as they are, and its C++ sample,
    compiled from the bundle's sdk folder alone with mingw-w64, runs too."""
    check(family.install() == 0, f"samples: the {family.name} package installs")
    samples = DIST / "samples"
    scripts = sorted(p.relative_to(samples).as_posix() for folder in ("vbscript", "jscript")
                     for p in (samples / folder).iterdir())
    for bits in (32, 64):
        for script in scripts:
            expected = SAMPLE_LINES.get(script, "")
            status, output = family.prefix.run("cscript", "//nologo", windows_path(samples / script), "2003-09-12",
                                               bits=bits)
            check(status == 0 and output.strip() and expected in output,
                  f"samples: {script} under the {bits}-bit cscript runs" + (f" and prints \"{expected}\"" if expected
                                                                             else ""), output[-800:])
    with tempfile.TemporaryDirectory(dir=WORK) as tmp:
        bundle = Path(tmp)
        shutil.copytree(DIST / "sdk", bundle / "sdk")
        shutil.copytree(samples / "cpp", bundle / "samples" / "cpp")
        build = bundle / "build"
        configured = subprocess.run(
            ["cmake", "-S", bundle / "samples" / "cpp", "-B", build, "-DCMAKE_SYSTEM_NAME=Windows",
             "-DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc", "-DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++"],
            capture_output=True, text=True)
        built = configured.returncode == 0 and subprocess.run(["cmake", "--build", build], capture_output=True,
                                                               text=True)
        check(built and built.returncode == 0, "samples: the C++ sample builds against sdk/ alone",
              configured.stderr[-800:] + (built.stdout[-800:] if built else ""))
        exe = build / "quorvel_facts.exe"
        if exe.exists():
            status, output = family.prefix.run(windows_path(exe))
            expected = ["FiscalYear 2003, FiscalQuarter 2", "Fiscal year starts 2003-04-01", "Next Monday 2003-09-15",
                        "FirstMonth 13 gives 0x800A017C, FirstMonth stays 4", "Era Heisei 15",
                        "Era date 平成15年9月12日"]
            check(status == 0 and output.replace("\r", "").split("\n")[:6] == expected,
                  "samples: the C++ sample prints the facts of 2003-09-12, the refused FirstMonth, its era and its "
                  "era date", output)
            # The era members need EraSystem 1 for Reiwa: 6.0's table, the default, would say Heisei 38.
            status, output = family.prefix.run(windows_path(exe), "2026-12-25")
            lines = output.replace("\r", "").split("\n")
            check(status == 0 and lines[4:6] == ["Era Reiwa 8", "Era date 令和8年12月25日"],
                  "samples: the C++ sample gives 2026-12-25 the current era, Reiwa 8", output)
    check_removed(family)


def shipped_interface():
    """The class's default interface, its IID's name and the library's version, as the SDK's IDL says."""
    idl = (DIST / "sdk" / "quorvel.idl").read_text()
    found = re.search(r"coclass\s+Quorvel\s*\{\s*\[default\]\s*interface\s+(\w+)", idl)
    interface = found.group(1) if found else "(none)"
    found = re.search(r"version\(([\d.]+)\)[^]]*\]\s*library", idl)
    return interface, f"IID_{interface}", found.group(1) if found else "(none)"


def test_bundle():
    """The bundle's texts say what this release is: its version, the class's default interface and its IID as
    the SDK's IDL and header declare them, the earlier releases its packages upgrade from, and the newest
    changes first; the samples are all the script examples; every text has CR LF line ends."""
    sdk = DIST / "sdk"
    interface, iid, library = shipped_interface()
    declared = f"DEFINE_GUID({iid}," in (sdk / "iquorvel.h").read_text() and \
        f"MIDL_DEFINE_GUID(IID, {iid}," in (sdk / "quorvel_i.c").read_text()
    check(declared, f"bundle: sdk's header and GUIDs declare {iid}, of the default interface {interface}")
    texts = {name: (DIST / name).read_text() for name in ("README.txt", "INSTALL.txt", "sdk/README.txt")}
    for name, text in texts.items():
        check(f"Version {VERSION}" in text and re.search(rf"default interface is\s+{interface}\b", text),
              f"bundle: {name} states version {VERSION} and that the default interface is {interface}")
    for name in ("README.txt", "sdk/README.txt"):
        check(re.search(rf"\b{iid}\b", texts[name]), f"bundle: {name} names {iid}")
    check(re.search(rf"CoCreateInstance\([^;]*\b{iid}\b", texts["sdk/README.txt"]) and
          f"{interface}Ptr q(" in texts["sdk/README.txt"],
          f"bundle: the SDK page's #include and #import examples ask for {interface}")
    earlier = [earlier_release("mingw-x86_64.cmake", ROOT / "build" / "x86_64" / "upgrade", release).version
               for release in RELEASES]
    install = re.sub(r"\s+", " ", texts["INSTALL.txt"])
    check(all(version in install for version in earlier) and f"type library {library}" in install and
          f"one library version, {library}, left" in install,
          f"bundle: INSTALL.txt names the releases the packages were tested upgrading from, {', '.join(earlier)}, "
          f"and library {library} of the IDL")
    changes = re.findall(r"^(\d+\.\d+\.\d+\.\d+)\r?$", (DIST / "CHANGES.txt").read_text(), re.M)
    check(changes[:1] == [VERSION], f"bundle: CHANGES.txt begins with {VERSION}", str(changes[:3]))
    examples = ROOT / "examples"
    expected = sorted([f"vbscript/{p.name}" for p in examples.glob("*.vbs")] +
                      [f"jscript/{p.name}" for p in examples.glob("*.js")] +
                      [f"vba/{p.name}" for p in (examples / "vba").glob("*.bas")] +
                      [f"cpp/{p.name}" for p in (examples / "sdk_client").iterdir()])
    shipped = sorted(p.relative_to(DIST / "samples").as_posix() for p in (DIST / "samples").rglob("*") if p.is_file())
    check(shipped == expected, "bundle: the samples are the examples' scripts, VBA modules and the C++ sample",
          f"    shipped {shipped}\n    expected {expected}")
    textual = (".txt", ".vbs", ".js", ".bas", ".cpp", ".idl", ".h", ".c")
    bare = [p.relative_to(DIST).as_posix() for p in DIST.rglob("*") if p.is_file() and
            (p.suffix in textual or p.name == "LICENSE") and re.search(rb"(?<!\r)\n", p.read_bytes())]
    check(not bare, "bundle: every text has CR LF line ends", "\n".join(bare))


def test_texts():
    """The bundle's texts have no placeholder left; the Japanese one is UTF-8 with a byte order mark, so that
    Notepad reads it right under any code page, and says how to install, what to set first and where the
    help is."""
    for text in sorted(DIST.glob("*.txt")) + [DIST / "sdk" / "README.txt"]:
        check(not re.search(rb"@[A-Z]+@", text.read_bytes()), f"{text.relative_to(DIST)} has no placeholder left")
    data = (DIST / "README-ja.txt").read_bytes()
    check(data.startswith(b"\xef\xbb\xbf"), "README-ja.txt starts with the UTF-8 byte order mark")
    try:
        japanese = data[3:].decode("utf-8")
    except UnicodeDecodeError as error:
        japanese = ""
        check(False, "README-ja.txt is UTF-8", str(error))
    for words in (f"バージョン {VERSION}", f"kalvor60-{VERSION}-x64.msi", f"kalvor60-{VERSION}-user.msi",
                  f"kalvor60-{VERSION}-x86.msi", f"ヘルプ ファイル {HELP_FILE}", "o.EraSystem = 1", "F1"):
        check(words in japanese, f"README-ja.txt names {words}")
    check("README-ja.txt" in (DIST / "README.txt").read_text(encoding="utf-8"), "README.txt names README-ja.txt")


def test_ice_rules():
    """The four rules hold for the three packages, and the checker sees a broken copy of one."""
    for family in FAMILIES:
        findings = ice.check(ice.read_tables(DIST / f"kalvor60-{VERSION}-{family}.msi"))
        check(not findings, f"{family}: ICE38, ICE64, ICE69 and ICE80 find nothing", "\n".join(findings))
    with tempfile.TemporaryDirectory(dir=WORK) as tmp:
        broken = Path(tmp) / "broken.msi"
        shutil.copy(DIST / f"kalvor60-{VERSION}-x64.msi", broken)
        subprocess.run(["msibuild", str(broken), "-q", "UPDATE Component SET Directory_='DIR_X64' "
                        "WHERE Component='Files_x86'"], check=True)
        findings = ice.check(ice.read_tables(broken))
        check([f[:5] for f in findings] == ["ICE80"], "ICE80 finds the 32-bit files moved below the 64-bit "
              "program folder", "\n".join(findings))


def test_x86_refused_on_64_bit(family):
    """The 32-bit package would share the ProgIDs and the library's keys with the x64 package."""
    status = family.install()
    check(status != 0, f"x86: the 32-bit Windows package refuses 64-bit Windows (exit code {status})")
    check(not family.prefix.residue() and not any(root.exists() for root in family.roots),
          "x86: the refusal leaves nothing")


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
        for prefix in (win64, win32):
            prefix.run("reg", "add", USER_CLASSES, "/f")
        x64 = Family("x64", win64, MACHINE_CLASSES)
        user = Family("user", win64, USER_CLASSES, ("/n", "/i:user"))
        x86 = Family("x86", win32, MACHINE_CLASSES)
        check(not win64.residue() and not win32.residue(), "fresh prefixes know nothing of the server")
        # Both build trees compile the help file from one source, so a clock or stray memory in it shows here.
        helps = [(DIST / arch / HELP_FILE).read_bytes() for arch in ("x86", "x64")]
        check(helps[0] == helps[1], "the help files of x86 and x64 are the same bytes")

        test_bundle()
        test_texts()
        test_ice_rules()
        references = {archs: x64.reference(list(archs)) for archs in (("x86", "x64"), ("x86",), ("x64",))}
        test_lifecycle(x64, references)
        test_samples(x64)
        test_dropped_row(x64, references)
        for release in RELEASES:
            test_upgrade(x64, references, release)
        test_x86_refused_on_64_bit(Family("x86", win64, MACHINE_CLASSES))
        user_references = {archs: user.reference(list(archs)) for archs in (("x86", "x64"), ("x86",), ("x64",))}
        test_lifecycle(user, user_references)
        for release in RELEASES:
            test_upgrade(user, user_references, release)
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
