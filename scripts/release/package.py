"""Builds one Windows Installer package with wixl from the WiX source that wxs.py writes, and makes it the
same bytes for the same inputs."""

import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import uuid
from pathlib import Path

import wxs
from families import FAMILIES, NAMESPACE


def file_version(dll):
    """The file version in the DLL's version resource (VS_FIXEDFILEINFO)."""
    data = Path(dll).read_bytes()
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        raise RuntimeError(f"{dll}: no version resource")
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def company_name(dll):
    """The CompanyName string of the DLL's version resource: UTF-16 key, padding, then the value."""
    data = Path(dll).read_bytes()
    key = "CompanyName\0".encode("utf-16-le")
    at = data.find(key)
    if at < 0:
        raise RuntimeError(f"{dll}: no CompanyName in its version resource")
    at += len(key)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def package_code(family, version, staging):
    """Unique for each package that differs, the same for the same inputs."""
    digest = hashlib.sha256()
    for path in sorted(p for p in staging.rglob("*") if p.is_file()):
        digest.update(path.relative_to(staging).as_posix().encode() + b"\0" + path.read_bytes())
    return str(uuid.uuid5(NAMESPACE, f"{family}/package/{version}/{digest.hexdigest()}")).upper()


# FMTID_SummaryInformation as stored, then a property's VT_FILETIME type.
SUMMARY_FMTID = uuid.UUID("F29F85E0-4FF9-1068-AB91-08002B27B3D9").bytes_le
VT_FILETIME = struct.pack("<I", 0x40)


def fix_summary_times(msi, epoch):
    """wixl stamps the summary's creation and save times with the clock; write `epoch` there instead, so that
    the same inputs give the same package. Both FILETIMEs follow the summary's format identifier."""
    data = bytearray(Path(msi).read_bytes())
    start = data.find(SUMMARY_FMTID)
    if start < 0 or data.find(SUMMARY_FMTID, start + 1) >= 0:
        raise RuntimeError(f"{msi}: summary information not found once")
    now = (int(time.time()) + 11644473600) * 10**7
    stamp = struct.pack("<Q", (epoch + 11644473600) * 10**7)
    patched = 0
    at = data.find(VT_FILETIME, start)
    while 0 <= at < start + 4096:
        value = struct.unpack_from("<Q", data, at + 4)[0]
        if abs(value - now) < 86400 * 10**7:
            data[at + 4:at + 12] = stamp
            patched += 1
        at = data.find(VT_FILETIME, at + 1)
    if patched != 2:
        raise RuntimeError(f"{msi}: found {patched} summary times, expected 2")
    Path(msi).write_bytes(bytes(data))


def build(family, captures, version, files, help_file, manifest, out):
    """`files` maps x86/x64 to the folder that holds that DLL, its manifest and the help file."""
    traits = FAMILIES[family]
    dlls = traits["dlls"]
    staging = Path(out).with_suffix(".staging")
    shutil.rmtree(staging, ignore_errors=True)
    for dll in dlls:
        shutil.copytree(files[dll], staging / dll)
    # The cabinet records each file's time.
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    for path in staging.rglob("*"):
        os.utime(path, (epoch, epoch))
    size_kb = -(-sum(path.stat().st_size for path in staging.rglob("*") if path.is_file()) // 1024)
    # The Apps list's publisher is the DLLs' company, so that the two never disagree.
    manufacturer = company_name(staging / dlls[-1] / "kalvor60.dll")
    (staging / "package.wxs").write_text(wxs.document(family, captures, version, help_file, manifest, manufacturer,
                                                      size_kb), encoding="utf-8")
    # wixl reads sources relative to the working folder; an absolute File/@Source fails.
    subprocess.run(["wixl", "-a", traits["arch"], "-o", str(Path(out).resolve()), "package.wxs"], cwd=staging,
                   check=True)
    # wixl leaves File.Version empty, which makes the DLLs unversioned files for the installer.
    queries = []
    for dll in dlls:
        queries += ["-q", f"UPDATE File SET Version='{file_version(staging / dll / 'kalvor60.dll')}', Language='0' "
               f"WHERE File='dll_{dll}'"]
    # wixl's RemoveFolder can name only its component's own folder, and the folders above the DLLs' hold no
    # component: the rows are written here. Wine's installer reads the RemoveFile rows before it deletes the
    # files, and removes an emptied folder only through a CreateFolder row and the standard actions that
    # wixl does not schedule.
    for folder_id, component in wxs.removed_folders(family):
        queries += ["-q", f"INSERT INTO RemoveFile (FileKey, Component_, DirProperty, InstallMode) "
                          f"VALUES ('remove_{folder_id}', '{component}', '{folder_id}', 2)",
                    "-q", f"INSERT INTO CreateFolder (Directory_, Component_) VALUES ('{folder_id}', '{component}')"]
    queries += ["-q", "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('RemoveFolders', 3600)",
                "-q", "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('CreateFolders', 3700)"]
    subprocess.run(["msibuild", str(out)] + queries, check=True)
    subprocess.run(["msibuild", str(out), "-s", traits["title"], manufacturer, f"{traits['arch'].replace('x86', 'Intel')};1033",
                    "{" + package_code(family, version, staging) + "}"], check=True)
    fix_summary_times(out, epoch)
    shutil.rmtree(staging)


def main():
    parser = argparse.ArgumentParser(description="Build a Windows Installer package of the server.")
    parser.add_argument("--family", choices=sorted(FAMILIES), required=True)
    parser.add_argument("--captures", required=True, help="registration.py output for this family")
    parser.add_argument("--version", required=True)
    parser.add_argument("--files", action="append", required=True, metavar="x86|x64=FOLDER")
    parser.add_argument("--help-file", required=True, help="the help file's name")
    parser.add_argument("--manifest", required=True, help="the assembly manifest's name")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    captures = json.loads(Path(args.captures).read_text())
    files = dict(arch_and_folder.split("=", 1) for arch_and_folder in args.files)
    try:
        build(args.family, captures, args.version, files, args.help_file, args.manifest, args.out)
    except subprocess.CalledProcessError as error:
        # The tool has said why on its own error output.
        print(f"package.py: {Path(error.cmd[0]).name} exited with {error.returncode}", file=sys.stderr)
        return 1
    except RuntimeError as error:
        print(f"package.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
