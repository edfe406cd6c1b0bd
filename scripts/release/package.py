"""Builds one Windows Installer package with wixl from the registration that regsvr32 wrote for each DLL
(registration.py). Each registry row names its DLL as [#file] and its folder by the folder's property."""

import argparse
import hashlib
import json
import shutil
import struct
import os
import subprocess
import time
import uuid
from pathlib import Path
from xml.sax.saxutils import quoteattr

# Pinned for the life of the product: a family's upgrade code ties its releases together, and component
# GUIDs are derived from this namespace and the component's name so that every release repeats them.
NAMESPACE = uuid.UUID("6F0B1E52-8C3A-4F7D-9A51-2D4E8B7C9A10")
FAMILIES = {
    # Both DLLs for 64-bit Windows, one feature each.
    "x64": dict(upgrade="3C9E7A14-5B2D-4E8F-A6C1-0D7F2B9E4A31", scope="perMachine", arch="x64",
                base="ProgramFiles64Folder", root="HKLM", dlls=["x86", "x64"],
                title="Kalvor60 date object (64-bit Windows)"),
    "x86": dict(upgrade="8A1F4C27-9E3B-4D6A-B2C5-7E0D1F8A3B62", scope="perMachine", arch="x86",
                base="ProgramFilesFolder", root="HKLM", dlls=["x86"],
                title="Kalvor60 date object (32-bit Windows)"),
    "user": dict(upgrade="D47B2E93-1C6F-4A8E-9B3D-5F2A7C1E8D04", scope="perUser", arch="x64",
                 base="LocalAppDataFolder", root="HKCU", dlls=["x86", "x64"],
                 title="Kalvor60 date object (current user)"),
}
BITS = {"x86": 32, "x64": 64}
CLASSES = "Software\\Classes"
MANUFACTURER = "Mirabo"
PRODUCT_FOLDER = "Kalvor60"


def file_version(dll):
    """The file version in the DLL's version resource (VS_FIXEDFILEINFO)."""
    data = Path(dll).read_bytes()
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        raise RuntimeError(f"{dll}: no version resource")
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def formatted(text):
    """Text for a Formatted column: brackets are property references there."""
    return text.replace("[", "[\\[]").replace("]", "[\\]]")


def assign_rows(captures, dlls):
    """Groups the captured rows into (feature, view) components. A row every DLL writes alike is shared by
    the features; one that only some DLLs write belongs to theirs; one that the DLLs write differently (the
    library's help folder) keeps the last DLL's value, as when that DLL registers last, and is shared."""
    by_row = {}
    for dll in dlls:
        for view, key, name, data in captures[str(BITS[dll])]:
            if data is not None:
                data = formatted(data).replace("@FILE@", f"[#dll_{dll}]").replace("@DIR@", f"[DIR_{dll.upper()}]")
            by_row.setdefault((view, key, name), {})[dll] = data
    components = {}
    for (view, key, name), values in by_row.items():
        owners = list(values)
        if len(dlls) > 1 and len(owners) == len(dlls):
            feature, data = "shared", values[dlls[-1]]
        elif len(set(values.values())) == 1:
            feature, data = ("shared" if len(owners) > 1 else owners[0]), values[owners[0]]
        else:
            feature, data = "shared", values[owners[-1]]
        components.setdefault((feature, view), []).append((key, name, data))
    # A key with neither values nor subkeys needs a row of its own; every other key comes with its contents.
    keys = {key.lower() for rows in components.values() for key, _, _ in rows}
    valued = {key.lower() for rows in components.values() for key, name, _ in rows if name is not None}
    for rows in components.values():
        rows[:] = [row for row in rows if row[1] is not None or
                   (row[0].lower() not in valued and not any(k.startswith(row[0].lower() + "\\") for k in keys))]
    return components


def component_guid(family, name):
    return str(uuid.uuid5(NAMESPACE, f"{family}/{name}")).upper()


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


def write_wxs(family, captures, version, help_file):
    traits = FAMILIES[family]
    dlls = traits["dlls"]
    win64 = ' Win64="yes"'
    out = []
    add = out.append
    product_code = str(uuid.uuid5(NAMESPACE, f"{family}/product/{version}")).upper()
    add('<?xml version="1.0" encoding="utf-8"?>')
    add('<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">')
    add(f'<Product Id="{product_code}" Name={quoteattr(traits["title"])} Language="1033" Version="{version}" '
        f'Manufacturer="{MANUFACTURER}" UpgradeCode="{traits["upgrade"]}">')
    add(f'<Package InstallerVersion="500" Compressed="yes" InstallScope="{traits["scope"]}" '
        f'Description={quoteattr(traits["title"])}/>')
    add('<MajorUpgrade DowngradeErrorMessage="A later version of this product is already installed."/>')
    if family == "x86":
        # On 64-bit Windows the x64 package installs both DLLs; two families would share the ProgIDs and the
        # library's keys, and removing one would take them from the other.
        add('<Condition Message="On 64-bit Windows, install the x64 package.">NOT VersionNT64</Condition>')
    add('<Media Id="1" Cabinet="kalvor60.cab" EmbedCab="yes"/>')
    add('<Directory Id="TARGETDIR" Name="SourceDir">')
    add(f'<Directory Id="{traits["base"]}">')
    if family == "user":
        add('<Directory Id="PROGRAMS" Name="Programs">')
    add(f'<Directory Id="INSTALLDIR" Name="{PRODUCT_FOLDER}">')
    # The help folder that both DLLs share names the last DLL's folder; its help file stays while either
    # feature is installed.
    shared_help = len(dlls) > 1
    for dll in dlls:
        add(f'<Directory Id="DIR_{dll.upper()}" Name="{dll}">')
        bits = win64 if BITS[dll] == 64 else ""
        add(f'<Component Id="Files_{dll}" Guid="{component_guid(family, "Files_" + dll)}"{bits}>')
        add(f'<File Id="dll_{dll}" Name="kalvor60.dll" Source="{dll}/kalvor60.dll" KeyPath="yes"/>')
        add(f'<File Id="manifest_{dll}" Name="Mirabo.Kalvor6.manifest" Source="{dll}/Mirabo.Kalvor6.manifest"/>')
        if not (shared_help and dll == dlls[-1]):
            add(f'<File Id="help_{dll}" Name="{help_file}" Source="{dll}/{help_file}"/>')
        add('</Component>')
        if shared_help and dll == dlls[-1]:
            add(f'<Component Id="Files_shared" Guid="{component_guid(family, "Files_shared")}"{bits}>')
            add(f'<File Id="help_{dll}" Name="{help_file}" Source="{dll}/{help_file}" KeyPath="yes"/>')
            add('</Component>')
        add('</Directory>')
    add('</Directory>')
    if family == "user":
        add('</Directory>')
    add('</Directory>')
    add('</Directory>')

    components = assign_rows(captures, dlls)
    add('<DirectoryRef Id="INSTALLDIR">')
    order = {name: i for i, name in enumerate(dlls + ["shared"])}
    for (feature, view) in sorted(components, key=lambda c: (order[c[0]], c[1])):
        rows = components[(feature, view)]
        name = f"Registry_{feature}_{view}"
        bits = win64 if view == 64 else ""
        add(f'<Component Id="{name}" Guid="{component_guid(family, name)}"{bits}>')
        keypath = ' KeyPath="yes"'
        for key, value_name, data in rows:
            full = f"{CLASSES}\\{key}"
            if value_name is None:
                add(f'<RegistryValue Root="{traits["root"]}" Key={quoteattr(full)} Name="*" Type="string" Value=""/>')
                continue
            named = f' Name={quoteattr(value_name)}' if value_name else ""
            if data.startswith("#raw:"):
                raise RuntimeError(f"{key} {value_name}: only string values are written: {data!r}")
            if data.startswith("#"):
                data = "#" + data  # a leading # would make the installer read a number
            add(f'<RegistryValue Root="{traits["root"]}" Key={quoteattr(full)}{named} Type="string" '
                f'Value={quoteattr(data)}{keypath}/>')
            keypath = ""
        add('</Component>')
    add('</DirectoryRef>')
    for dll in dlls:
        add(f'<Feature Id="{dll.upper()}" Level="1" Title="{BITS[dll]}-bit server" AllowAdvertise="no">')
        add(f'<ComponentRef Id="Files_{dll}"/>')
        for (feature, view) in components:
            if feature in (dll, "shared"):
                add(f'<ComponentRef Id="Registry_{feature}_{view}"/>')
        if shared_help:
            add('<ComponentRef Id="Files_shared"/>')
        add('</Feature>')
    add('</Product>')
    add('</Wix>')
    return "\n".join(out) + "\n"


def build(family, captures, version, files, help_file, out):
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
    wxs = write_wxs(family, captures, version, help_file)
    (staging / "package.wxs").write_text(wxs)
    # wixl reads sources relative to the working folder; an absolute File/@Source fails.
    subprocess.run(["wixl", "-a", traits["arch"], "-o", str(Path(out).resolve()), "package.wxs"], cwd=staging,
                   check=True)
    # wixl leaves File.Version empty, which makes the DLLs unversioned files for the installer.
    queries = []
    for dll in dlls:
        queries += ["-q", f"UPDATE File SET Version='{file_version(staging / dll / 'kalvor60.dll')}', Language='0' "
               f"WHERE File='dll_{dll}'"]
    subprocess.run(["msibuild", str(out)] + queries, check=True)
    subprocess.run(["msibuild", str(out), "-s", traits["title"], MANUFACTURER, f"{traits['arch'].replace('x86', 'Intel')};1033",
                    "{" + package_code(family, version, staging) + "}"], check=True)
    fix_summary_times(out, epoch)
    shutil.rmtree(staging)


def main():
    parser = argparse.ArgumentParser(description="Build a Windows Installer package of the server.")
    parser.add_argument("--family", choices=sorted(FAMILIES), required=True)
    parser.add_argument("--captures", required=True, help="registration.py output for this family")
    parser.add_argument("--version", required=True)
    parser.add_argument("--files", action="append", required=True, metavar="x86|x64=FOLDER")
    parser.add_argument("--help-file", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    captures = json.loads(Path(args.captures).read_text())
    files = dict(arch_and_folder.split("=", 1) for arch_and_folder in args.files)
    build(args.family, captures, args.version, files, args.help_file, args.out)


if __name__ == "__main__":
    main()
