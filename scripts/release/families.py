"""The three package families and the identities pinned for the life of the product: a family's upgrade
code ties its releases together, and component GUIDs are derived from NAMESPACE and the component's name
so that every release repeats them."""
import uuid

NAMESPACE = uuid.UUID("6F0B1E52-8C3A-4F7D-9A51-2D4E8B7C9A10")
PRODUCT_FOLDER = "Kalvor60"
HELP_LINK = "https://www.velmora.example/"

# Each family's folders, {id: (name or None for a standard folder, {subfolders})}. Each DLL goes to
# DIR_ARCH; INSTALLDIR is the product's folder that the Apps list shows. A 32-bit DLL goes below the
# 32-bit program folder, a 64-bit one below the 64-bit one.
FAMILIES = {
    # Both DLLs for 64-bit Windows, one feature each.
    "x64": dict(upgrade="3C9E7A14-5B2D-4E8F-A6C1-0D7F2B9E4A31", scope="perMachine", arch="x64", root="HKLM",
                dlls=["x86", "x64"], title="Kalvor60 date object (64-bit Windows)",
                folders={"ProgramFilesFolder": (None, {"INSTALLDIR_X86": (PRODUCT_FOLDER, {"DIR_X86": ("x86", {})})}),
                         "ProgramFiles64Folder": (None, {"INSTALLDIR": (PRODUCT_FOLDER, {"DIR_X64": ("x64", {})})})}),
    "x86": dict(upgrade="8A1F4C27-9E3B-4D6A-B2C5-7E0D1F8A3B62", scope="perMachine", arch="x86", root="HKLM",
                dlls=["x86"], title="Kalvor60 date object (32-bit Windows)",
                folders={"ProgramFilesFolder": (None, {"INSTALLDIR": (PRODUCT_FOLDER, {"DIR_X86": ("x86", {})})})}),
    "user": dict(upgrade="D47B2E93-1C6F-4A8E-9B3D-5F2A7C1E8D04", scope="perUser", arch="x64", root="HKCU",
                 dlls=["x86", "x64"], title="Kalvor60 date object (current user)",
                 folders={"LocalAppDataFolder": (None, {"PROGRAMS": ("Programs", {"INSTALLDIR": (PRODUCT_FOLDER, {
                     "DIR_X86": ("x86", {}), "DIR_X64": ("x64", {})})})})}),
}


def stable_guid(family, name):
    return str(uuid.uuid5(NAMESPACE, f"{family}/{name}")).upper()


def folder_paths(family):
    """{folder id: [standard folder, names below it]} of each of the family's own folders."""
    paths = {}

    def walk(folders, above):
        for folder_id, (name, below) in folders.items():
            path = above + [name or folder_id]
            if name:
                paths[folder_id] = path
            walk(below, path)

    walk(FAMILIES[family]["folders"], [])
    return paths
