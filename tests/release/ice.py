"""A checker of four of Windows Installer's validation rules on a package's tables, since no ICE validator
runs on Linux. The tables are read with msiinfo (msitools).

  ICE38  a component in the user profile has a registry value under HKEY_CURRENT_USER as its key path
  ICE64  each folder that the package creates in the user profile has a RemoveFile row
  ICE69  a Registry row that names a file ([#file], [!file]) or a component ([$component]) is in that
         file's component, or is that component
  ICE80  a 64-bit component's folder is not below a 32-bit system folder, a 32-bit component's not below a
         64-bit one

  ice.py PACKAGE...      prints each finding; exits 1 if there is one
"""
import re
import subprocess
import sys

PROFILE_FOLDERS = {"AdminToolsFolder", "AppDataFolder", "DesktopFolder", "FavoritesFolder", "LocalAppDataFolder",
                   "MyPicturesFolder", "NetHoodFolder", "PersonalFolder", "PrintHoodFolder", "ProgramMenuFolder",
                   "RecentFolder", "SendToFolder", "StartMenuFolder", "StartupFolder", "TemplateFolder"}
FOLDERS_32 = {"ProgramFilesFolder", "CommonFilesFolder", "SystemFolder"}
FOLDERS_64 = {"ProgramFiles64Folder", "CommonFiles64Folder", "System64Folder"}
TABLES = ("Component", "Directory", "File", "Registry", "RemoveFile")
REGISTRY_KEY_PATH = 4     # msidbComponentAttributesRegistryKeyPath
COMPONENT_64_BIT = 256    # msidbComponentAttributes64bit
HKEY_CURRENT_USER = 1


def read_table(package, table):
    """The rows of `table` as dicts; an .idt export has the column names, their types and the table's name
    and keys before its rows."""
    text = subprocess.run(["msiinfo", "export", str(package), table], capture_output=True, text=True,
                          check=True).stdout
    lines = text.replace("\r\n", "\n").split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def read_tables(package):
    return {table: read_table(package, table) for table in TABLES}


def folders_below(directories, roots):
    """The folders below any of `roots` (the roots themselves not included)."""
    parent = {row["Directory"]: row["Directory_Parent"] for row in directories}
    below = set()
    for folder in parent:
        step = parent[folder]
        while step:
            if step in roots:
                below.add(folder)
                break
            step = parent.get(step)
    return below


def ice38(tables):
    in_profile = folders_below(tables["Directory"], PROFILE_FOLDERS) | PROFILE_FOLDERS
    registry = {row["Registry"]: row for row in tables["Registry"]}
    findings = []
    for component in tables["Component"]:
        if component["Directory_"] not in in_profile:
            continue
        key = registry.get(component["KeyPath"]) if int(component["Attributes"]) & REGISTRY_KEY_PATH else None
        if not key or int(key["Root"]) != HKEY_CURRENT_USER:
            findings.append(f"ICE38: component {component['Component']} installs to the user profile; its key "
                            "path must be a registry value under HKCU, not a file")
    return findings


def ice64(tables):
    removed = {row["DirProperty"] for row in tables["RemoveFile"]}
    return [f"ICE64: the folder {folder} is in the user profile but has no RemoveFile row"
            for folder in sorted(folders_below(tables["Directory"], PROFILE_FOLDERS) - removed)]


def ice69(tables):
    file_component = {row["File"]: row["Component_"] for row in tables["File"]}
    findings = []
    for row in tables["Registry"]:
        for column in ("Key", "Name", "Value"):
            for sign, name in re.findall(r"\[([#!$])([^\]]+)\]", row[column]):
                owner = name if sign == "$" else file_component.get(name)
                if owner != row["Component_"]:
                    findings.append(f"ICE69: Registry row {row['Registry']} of component {row['Component_']} names "
                                    f"[{sign}{name}] in its {column}, which belongs to component {owner}")
    return findings


def ice80(tables):
    below_32 = folders_below(tables["Directory"], FOLDERS_32) | FOLDERS_32
    below_64 = folders_below(tables["Directory"], FOLDERS_64) | FOLDERS_64
    findings = []
    for component in tables["Component"]:
        is_64 = int(component["Attributes"]) & COMPONENT_64_BIT
        folder = component["Directory_"]
        if is_64 and folder in below_32:
            findings.append(f"ICE80: the 64-bit component {component['Component']} uses the 32-bit folder {folder}")
        elif not is_64 and folder in below_64:
            findings.append(f"ICE80: the 32-bit component {component['Component']} uses the 64-bit folder {folder}")
    return findings


def check(tables):
    return ice38(tables) + ice64(tables) + ice69(tables) + ice80(tables)


def main(packages):
    found = False
    for package in packages:
        for finding in check(read_tables(package)):
            print(f"{package}: {finding}")
            found = True
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
