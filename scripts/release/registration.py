"""The server's registry entries as Wine shows them: running Windows programs in a private prefix, reading
the keys that name the class, its interface and its type library back through each registry view, and
capturing what regsvr32 writes as rows that an installer can replay."""

import json
import os
import re
import subprocess
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WINE_SH = ROOT / "scripts" / "wine.sh"


def _identifiers():
    text = (ROOT / "cmake" / "identifiers.cmake").read_text()
    found = dict(re.findall(r"set\((KALVOR_\w+) ([0-9A-F-]{36})\)", text))
    progids = re.findall(r"^\tForceRemove '([^']+)'", (ROOT / "server" / "kalvor60.rgs.in").read_text(), re.M)
    iids = [iid for name, iid in found.items() if name.startswith("KALVOR_IID_")]  # in the order written
    return found["KALVOR_CLSID_QUORVEL"], iids, found["KALVOR_LIBID_QUORVEL6LIB"], progids


CLSID, IIDS, LIBID, PROGIDS = _identifiers()
# The keys below a classes root that hold everything the server registers.
OUR_KEYS = ([f"CLSID\\{{{CLSID}}}"] + [f"Interface\\{{{iid}}}" for iid in IIDS] + [f"TypeLib\\{{{LIBID}}}"] +
            PROGIDS)
MACHINE_CLASSES = "HKEY_LOCAL_MACHINE\\Software\\Classes"
USER_CLASSES = "HKEY_CURRENT_USER\\Software\\Classes"


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Prefix:
    """A Wine prefix of one architecture; programs run with output to a file, since the wineserver that the
    first program starts inherits pipes and would keep them open."""

    def __init__(self, path, arch):
        self.path = Path(path).resolve()
        self.arch = arch

    def run(self, *args, bits=None):
        program = list(args)
        if bits == 32 and self.arch == "win64":
            program[0] = f"C:\\windows\\syswow64\\{program[0]}.exe"
        env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC")
        # wait() lets the prefix's server end, so that it writes the registry files: none is kept.
        env.pop("KALVOR_KEEP_WINESERVER", None)
        with tempfile.TemporaryFile() as out:
            status = subprocess.run([str(WINE_SH), self.arch, str(self.path)] + program, stdout=out,
                                    stderr=subprocess.STDOUT, env=env).returncode
            out.seek(0)
            return status, out.read().decode("utf-8", "replace")

    @property
    def profile(self):
        """The user's profile folder in the prefix."""
        users = self.path / "drive_c" / "users"
        return next((p for p in users.iterdir() if p.name == os.environ.get("USER", "root")), None) or \
            next(p for p in users.iterdir() if p.name != "Public")

    def windows(self, path):
        """The path as programs in this prefix name it: C: for the prefix's own drive, else Z:."""
        full = Path(path).resolve()
        drive = self.path / "drive_c"
        if full.is_relative_to(drive):
            return "C:\\" + str(full.relative_to(drive)).replace("/", "\\")
        return windows_path(full)

    def views(self):
        return [32, 64] if self.arch == "win64" else [32]

    def regsvr32(self, dll, bits, *switches):
        return self.run("regsvr32", "/s", *switches, self.windows(dll), bits=bits)[0]

    def msiexec(self, *args):
        return self.run("msiexec", "/qn", *args)[0]

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=str(self.path)))

    def snapshot(self, base):
        """Every key and value below our keys under `base`, as each registry view shows it:
        a set of (view, key relative to base, value name or None for the key itself, data)."""
        rows = set()
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "export.reg"
            for bits in self.views():
                for key in OUR_KEYS:
                    # A key that is not there is no failure; a run that failed otherwise is read again, said.
                    for attempt in range(3):
                        out.unlink(missing_ok=True)
                        status, output = self.run("reg", "export", f"{base}\\{key}", windows_path(out), "/y",
                                                  bits=bits)
                        if (status == 0 and out.exists()) or "Unable to find" in output:
                            break
                        print(f"note - reg export of {key} ({bits}-bit) failed with {status}: {output.strip()!r}")
                    if out.exists():
                        rows |= {(bits,) + row for row in parse_reg(out.read_bytes().decode("utf-16"), base)}
        return rows

    def residue(self):
        """(registry file, key, line) for each line of the prefix's registry files that names our class,
        interfaces, library or ProgIDs."""
        self.wait()
        names = [CLSID, LIBID] + IIDS + PROGIDS
        pattern = re.compile("|".join(re.escape(n) for n in names) + r"(?![\w.])", re.I)
        found = []
        for hive in ("system.reg", "user.reg", "userdef.reg"):
            key = ""
            for line in (self.path / hive).read_text(errors="replace").splitlines():
                if line.startswith("["):
                    key = line[1:line.rfind("]")].replace("\\\\", "\\")
                if pattern.search(line):
                    found.append((hive, key, line))
        return found


def _unquote(text):
    return re.sub(r"\\(.)", r"\1", text)


def parse_reg(text, base):
    """Rows of a regedit export below `base`: (key, None, None) for each key, (key, name, data) for each
    value; the default value's name is "", a string's data is its text, other types keep their export form."""
    rows = []
    key = None
    logical = []
    for line in text.splitlines():
        if logical and logical[-1].endswith("\\"):
            logical[-1] = logical[-1][:-1] + line.strip()
        else:
            logical.append(line)
    for line in logical:
        if line.startswith("[") and line.endswith("]"):
            path = line[1:-1]
            if path.lower() == base.lower():
                key = ""
            elif path.lower().startswith(base.lower() + "\\"):
                key = path[len(base) + 1:]
            else:
                key = None
            if key:
                rows.append((key, None, None))
            continue
        if not key:
            continue
        match = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
        if not match:
            continue
        name = "" if match.group(1) == "@" else _unquote(match.group(2))
        data = match.group(3)
        if data.startswith('"') and data.endswith('"'):
            data = _unquote(data[1:-1])
        else:
            data = "#raw:" + data
        rows.append((key, name, data))
    return rows


def capture(prefix, dll, bits, base, switches=(), own_view_only=False):
    """Registers `dll` with the regsvr32 of its bitness and returns what it wrote below our keys, with its
    path written @FILE@ and its folder @DIR@; unregisters it again and insists that nothing is left.
    `own_view_only` keeps the rows of the DLL's own view, for a root that Wine does not split by view."""
    before = prefix.snapshot(base)
    if before:
        raise RuntimeError(f"{prefix.path}: entries present before registration: {sorted(before)[:3]}")
    if prefix.regsvr32(dll, bits, *switches) != 0:
        raise RuntimeError(f"regsvr32 {' '.join(switches)} {dll} failed")
    rows = prefix.snapshot(base)
    if prefix.regsvr32(dll, bits, "/u", *switches) != 0 or prefix.snapshot(base):
        raise RuntimeError(f"regsvr32 /u {' '.join(switches)} {dll} left entries behind")
    path = windows_path(dll)
    folder = path.rsplit("\\", 1)[0] + "\\"
    result = []
    for view, key, name, data in sorted(rows, key=str):
        if own_view_only and view != bits:
            continue
        if data is not None:
            if "@" in data or "[" in data or "]" in data:
                raise RuntimeError(f"{key} {name}: data {data!r} holds a character the installer would read")
            data = data.replace(path, "@FILE@").replace(folder, "@DIR@")
            if folder.rstrip("\\").lower() in data.lower():
                raise RuntimeError(f"{key} {name}: the DLL's folder in an unexpected form: {data!r}")
        result.append([view, key, name, data])
    return result


def main():
    import argparse

    parser = argparse.ArgumentParser(description="Capture the server's registration for the installers.")
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--arch", choices=["win32", "win64"], required=True)
    parser.add_argument("--scope", choices=["machine", "user"], required=True)
    parser.add_argument("--dll", action="append", required=True, metavar="BITS=PATH")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    prefix = Prefix(args.prefix, args.arch)
    captures = {}
    for bits_and_path in args.dll:
        bits, path = bits_and_path.split("=", 1)
        if args.scope == "user":
            prefix.run("reg", "add", USER_CLASSES, "/f")
            captures[bits] = capture(prefix, path, int(bits), USER_CLASSES, ("/n", "/i:user"), own_view_only=True)
        else:
            captures[bits] = capture(prefix, path, int(bits), MACHINE_CLASSES)
    Path(args.out).write_text(json.dumps(captures, indent=1) + "\n")


if __name__ == "__main__":
    main()
