"""Unit tests of the ICE checker (ice.py) on tiny packages built with msibuild: a per-user package and a
64-bit one that keep the four rules, and for each rule a fixture that breaks it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ice  # noqa: E402

# Each table's columns with their .idt types, and its primary keys.
SCHEMA = {
    "Directory": (["Directory", "Directory_Parent", "DefaultDir"], ["s72", "S72", "l255"], ["Directory"]),
    "Component": (["Component", "ComponentId", "Directory_", "Attributes", "Condition", "KeyPath"],
                  ["s72", "S38", "s72", "i2", "S255", "S72"], ["Component"]),
    "File": (["File", "Component_", "FileName", "FileSize", "Version", "Language", "Attributes", "Sequence"],
             ["s72", "s72", "l255", "i4", "S72", "S20", "I2", "i2"], ["File"]),
    "Registry": (["Registry", "Root", "Key", "Name", "Value", "Component_"],
                 ["s72", "i2", "l255", "L255", "L0", "s72"], ["Registry"]),
    "RemoveFile": (["FileKey", "Component_", "FileName", "DirProperty", "InstallMode"],
                   ["s72", "s72", "L255", "s72", "i2"], ["FileKey"]),
}

# A per-user package: the DLL's component takes an HKCU value as key path, every profile folder is
# removed, the value that names the DLL is in the DLL's component.
PER_USER = {
    "Directory": [("TARGETDIR", "", "SourceDir"), ("LocalAppDataFolder", "TARGETDIR", "."),
                  ("PROGRAMS", "LocalAppDataFolder", "Programs"), ("DIR_X64", "PROGRAMS", "x64")],
    "Component": [("Files_x64", "{11111111-0000-0000-0000-000000000001}", "DIR_X64", "260", "", "reg_server")],
    "File": [("dll_x64", "Files_x64", "kalvor60.dll", "1", "", "", "", "1")],
    "Registry": [("reg_server", "1", "Software\\Classes\\CLSID\\{C}\\InprocServer32", "", "[#dll_x64]", "Files_x64")],
    "RemoveFile": [("remove_programs", "Files_x64", "", "PROGRAMS", "2"),
                   ("remove_x64", "Files_x64", "", "DIR_X64", "2")],
}
# Machine-wide for 64-bit Windows: each DLL below the program folder of its bitness.
MACHINE = {
    "Directory": [("TARGETDIR", "", "SourceDir"), ("ProgramFilesFolder", "TARGETDIR", "."),
                  ("ProgramFiles64Folder", "TARGETDIR", "."), ("DIR_X86", "ProgramFilesFolder", "x86"),
                  ("DIR_X64", "ProgramFiles64Folder", "x64")],
    "Component": [("Files_x86", "{11111111-0000-0000-0000-000000000002}", "DIR_X86", "0", "", "dll_x86"),
                  ("Files_x64", "{11111111-0000-0000-0000-000000000003}", "DIR_X64", "256", "", "dll_x64")],
    "File": [("dll_x86", "Files_x86", "kalvor60.dll", "1", "", "", "", "1"),
             ("dll_x64", "Files_x64", "kalvor60.dll", "1", "", "", "", "2")],
    "Registry": [("reg_x86", "2", "Software\\Classes\\CLSID\\{C}\\InprocServer32", "", "[#dll_x86]", "Files_x86"),
                 ("reg_x64", "2", "Software\\Classes\\CLSID\\{C}\\InprocServer32", "", "[#dll_x64]", "Files_x64"),
                 ("reg_own", "2", "Software\\Classes\\Kalvor.Probe", "", "[$Files_x64]", "Files_x64")],
    "RemoveFile": [],
}


def changed(tables, table, index, column, value):
    rows = [list(row) for row in tables[table]]
    rows[index][SCHEMA[table][0].index(column)] = value
    return dict(tables, **{table: [tuple(row) for row in rows]})


# (what breaks, package, the finding's rule)
BROKEN = [
    ("a file as key path in the profile", changed(PER_USER, "Component", 0, "Attributes", "256"), "ICE38"),
    ("an HKLM value as key path in the profile", changed(PER_USER, "Registry", 0, "Root", "2"), "ICE38"),
    ("a profile folder left behind", dict(PER_USER, RemoveFile=PER_USER["RemoveFile"][1:]), "ICE64"),
    ("a DLL named from another component", changed(MACHINE, "Registry", 0, "Component_", "Files_x64"), "ICE69"),
    ("another component named", changed(MACHINE, "Registry", 2, "Value", "[$Files_x86]"), "ICE69"),
    ("a 32-bit component below the 64-bit folder", changed(MACHINE, "Component", 0, "Directory_", "DIR_X64"),
     "ICE80"),
    ("a 64-bit component below the 32-bit folder", changed(MACHINE, "Component", 1, "Directory_", "DIR_X86"),
     "ICE80"),
]


def build(tables, folder):
    """A package of `tables`, written as .idt files and imported with msibuild."""
    package = pathlib.Path(folder) / "fixture.msi"
    imports = []
    for table, rows in tables.items():
        columns, types, keys = SCHEMA[table]
        idt = pathlib.Path(folder) / f"{table}.idt"
        lines = ["\t".join(columns), "\t".join(types), "\t".join([table] + keys)] + ["\t".join(row) for row in rows]
        idt.write_text("\r\n".join(lines) + "\r\n")
        imports += ["-i", str(idt)]
    package.unlink(missing_ok=True)
    subprocess.run(["msibuild", str(package)] + imports, check=True, capture_output=True)
    return package


class IceTest(unittest.TestCase):
    def findings(self, tables):
        with tempfile.TemporaryDirectory() as folder:
            return ice.check(ice.read_tables(build(tables, folder)))

    def test_packages_that_keep_the_rules(self):
        for name, tables in (("per user", PER_USER), ("machine", MACHINE)):
            with self.subTest(name):
                self.assertEqual(self.findings(tables), [])

    def test_each_rule_finds_its_fixture(self):
        for what, tables, rule in BROKEN:
            with self.subTest(what):
                findings = self.findings(tables)
                self.assertEqual(len(findings), 1, findings)
                self.assertTrue(findings[0].startswith(rule + ":"), findings)


if __name__ == "__main__":
    unittest.main()
