"""Unit tests of the package writer (scripts/release): which captured registry rows go to which component,
feature and view, and the WiX source it writes for them."""
import pathlib
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "release"))
import wxs  # noqa: E402
from rows import assign_rows, formatted  # noqa: E402

CLSID = "CLSID\\{B64CF4DE-2566-46CF-BF4E-C0C6CC4F769D}"
LIB = "TypeLib\\{5A493BA7-1EB1-4DA1-A3BA-84174B3CA33F}\\1.0"
IFACE = "Interface\\{40E7D5C1-52A1-4243-B19C-72F2F81573E9}"


def rows_of(*rows):
    """Captured rows as registration.py writes them: [view, key, value name, data], a key's own row first."""
    out = []
    for view, key, name, data in rows:
        if [view, key, None, None] not in out:
            out.append([view, key, None, None])
        out.append([view, key, name, data])
    return out


# A small capture of each DLL in the shapes regsvr32 writes: its class in its own view, its DLL path, the
# library's help folder, keys shared by both views (written in both), the interface key in one view, a key
# without values, brackets and a leading # in data.
CAPTURES = {
    "32": rows_of((32, f"{CLSID}\\InprocServer32", "", "@FILE@"),
                  (32, f"{CLSID}\\InprocServer32", "ThreadingModel", "Apartment"),
                  (32, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (32, f"{LIB}\\0\\win32", "", "@FILE@"),
                  (32, f"{LIB}\\HELPDIR", "", "@DIR@"),
                  (64, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (64, f"{LIB}\\FLAGS", "", "#8"), (32, IFACE, "", "IQuorvel")) +
    [[32, f"{CLSID}\\Programmable", None, None]],
    "64": rows_of((64, f"{CLSID}\\InprocServer32", "", "@FILE@"),
                  (32, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (64, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (64, f"{LIB}\\0\\win64", "", "@FILE@"),
                  (32, f"{LIB}\\HELPDIR", "", "@DIR@"),
                  (64, f"{LIB}\\FLAGS", "", "#8"), (32, IFACE, "", "IQuorvel")),
}


class AssignRowsTest(unittest.TestCase):
    def test_rows_go_to_the_features_that_write_them(self):
        components = assign_rows(CAPTURES, ["x86", "x64"])
        expected = {
            # A DLL's own rows, with those that name it, beside its files; the class in its own view.
            "Files_x86": (["x86"], 32, [(f"{CLSID}\\InprocServer32", "", "[#dll_x86]"),
                                        (f"{CLSID}\\InprocServer32", "ThreadingModel", "Apartment"),
                                        (f"{LIB}\\0\\win32", "", "[#dll_x86]"),
                                        (f"{CLSID}\\Programmable", None, None)]),
            # Keys that are one key for both views, written alike by both DLLs, once; the help folder
            # differs and keeps the last DLL's.
            "Files_shared": (["x86", "x64"], 64, [("Mirabo.Kalvor6", "", "Mirabo [\\[]Kalvor[\\]] Object"),
                                                  (f"{LIB}\\HELPDIR", "", "[DIR_X64]"), (f"{LIB}\\FLAGS", "", "#8")]),
            "Files_x64": (["x64"], 64, [(f"{CLSID}\\InprocServer32", "", "[#dll_x64]"),
                                        (f"{LIB}\\0\\win64", "", "[#dll_x64]")]),
            # A key of one view that both DLLs write there: shared, in a component of that view.
            "Registry_shared_32": (["x86", "x64"], 32, [(f"{IFACE}", "", "IQuorvel")]),
        }
        self.assertEqual({name: (c.features, c.view, c.rows) for name, c in components.items()}, expected)
        self.assertEqual(components["Registry_shared_32"].folder, "x86")

    def test_one_dll_owns_all_its_rows(self):
        components = assign_rows({"32": CAPTURES["32"]}, ["x86"])
        self.assertEqual(list(components), ["Files_x86"])
        self.assertIn((f"{LIB}\\HELPDIR", "", "[DIR_X86]"), components["Files_x86"].rows)
        self.assertIn(("Mirabo.Kalvor6", "", "Mirabo [\\[]Kalvor[\\]] Object"), components["Files_x86"].rows)

    def test_formatted_text_escapes_brackets(self):
        self.assertEqual(formatted("a[b]c[[d]]"), "a[\\[]b[\\]]c[\\[][\\[]d[\\]][\\]]")


class DocumentTest(unittest.TestCase):
    NS = {"w": wxs.WIX}

    def document(self, family="x64", captures=CAPTURES, **options):
        return ET.fromstring(wxs.document(family, captures, "6.0.1.2", "Help.chm", "A.manifest", "Velmora LLC", 42,
                                          **options))

    def components(self, root):
        return {c.get("Id"): c for c in root.iterfind(".//w:Component", self.NS)}

    def test_components_folders_features_and_key_paths(self):
        root = self.document()
        folder_of = {c.get("Id"): d.get("Id") for d in root.iterfind(".//w:Directory", self.NS)
                     for c in d.iterfind("w:Component", self.NS)}
        self.assertEqual(folder_of, {"Files_x86": "DIR_X86", "Registry_shared_32": "DIR_X86",
                                     "Files_x64": "DIR_X64", "Files_shared": "DIR_X64"})
        parents = {child.get("Id"): parent.get("Id") for parent in root.iter(f"{{{wxs.WIX}}}Directory")
                   for child in parent.iterfind("w:Directory", self.NS)}
        self.assertEqual((parents["INSTALLDIR_X86"], parents["INSTALLDIR"]), ("ProgramFilesFolder", "ProgramFiles64Folder"))
        components = self.components(root)
        self.assertEqual({name for name, c in components.items() if c.get("Win64") == "yes"}, {"Files_shared", "Files_x64"})
        features = {f.get("Id"): [r.get("Id") for r in f.iterfind("w:ComponentRef", self.NS)]
                    for f in root.iterfind(".//w:Feature", self.NS)}
        self.assertEqual(features, {"X86": ["Files_x86", "Files_shared", "Registry_shared_32"],
                                    "X64": ["Files_x64", "Files_shared", "Registry_shared_32"]})
        key_paths = {name: [(child.get("Name"), child.get("Key")) for child in c if child.get("KeyPath") == "yes"]
                     for name, c in components.items()}
        self.assertEqual(key_paths, {"Files_x86": [("kalvor60.dll", None)], "Files_x64": [("kalvor60.dll", None)],
                                     "Files_shared": [("Help.chm", None)],
                                     "Registry_shared_32": [(None, f"Software\\Classes\\{IFACE}")]})
        values = [(v.get("Key"), v.get("Name"), v.get("Value")) for v in components["Files_shared"].iterfind(
            "w:RegistryValue", self.NS)]
        self.assertIn((f"Software\\Classes\\{LIB}\\FLAGS", None, "##8"), values)
        self.assertIn((f"Software\\Classes\\{CLSID}\\Programmable", "*", ""),
                      [(v.get("Key"), v.get("Name"), v.get("Value")) for v in components["Files_x86"]])

    def test_per_user_components_take_a_value_of_a_shared_key_as_key_path(self):
        components = self.components(self.document("user", {"32": CAPTURES["32"], "64": CAPTURES["64"]}))
        key_paths = {name: [child.get("Key") for child in c if child.get("KeyPath") == "yes"]
                     for name, c in components.items()}
        self.assertEqual(key_paths, {"Files_x86": [f"Software\\Classes\\{LIB}\\0\\win32"],
                                     "Files_x64": [f"Software\\Classes\\{LIB}\\0\\win64"],
                                     "Files_shared": ["Software\\Classes\\Mirabo.Kalvor6"],
                                     "Registry_shared_32": [f"Software\\Classes\\{IFACE}"]})
        self.assertEqual({v.get("Root") for c in components.values() for v in c.iterfind("w:RegistryValue", self.NS)},
                         {"HKCU"})
        self.assertEqual(wxs.removed_folders("user"), [("DIR_X86", "Files_x86"), ("DIR_X64", "Files_shared"),
                                                       ("INSTALLDIR", "Files_shared"), ("PROGRAMS", "Files_shared")])

    def test_each_folder_goes_with_the_component_that_needs_it(self):
        self.assertEqual(wxs.removed_folders("x64"), [("DIR_X86", "Files_x86"), ("DIR_X64", "Files_shared"),
                                                      ("INSTALLDIR_X86", "Files_x86"), ("INSTALLDIR", "Files_shared")])
        self.assertEqual(wxs.removed_folders("x86"), [("DIR_X86", "Files_x86"), ("INSTALLDIR", "Files_x86")])

    def test_component_guids_follow_their_contents(self):
        guids = {name: c.get("Guid") for name, c in self.components(self.document()).items()}
        self.assertEqual(guids, {name: c.get("Guid") for name, c in self.components(self.document()).items()})
        self.assertEqual(len(set(guids.values())), len(guids))
        moved = {"32": CAPTURES["32"] + [[32, f"{CLSID}\\Extra", "", "x"]], "64": CAPTURES["64"]}
        changed = {name: c.get("Guid") for name, c in self.components(self.document(captures=moved)).items()}
        self.assertNotEqual(changed["Files_x86"], guids["Files_x86"])
        self.assertEqual(changed["Files_x64"], guids["Files_x64"])

    def test_apps_list_properties(self):
        root = self.document()
        self.assertEqual(root.find("w:Product", self.NS).get("Manufacturer"), "Velmora LLC")
        properties = {p.get("Id"): p.get("Value") for p in root.iterfind(".//w:Property", self.NS)}
        self.assertEqual(properties, {"ARPHELPLINK": "https://www.velmora.example/",
                                      "ARPURLINFOABOUT": "https://www.velmora.example/", "ARPSIZE": "42"})
        action = root.find(".//w:CustomAction", self.NS)
        self.assertEqual((action.get("Property"), action.get("Value")), ("ARPINSTALLLOCATION", "[INSTALLDIR]"))
        self.assertEqual(root.find(".//w:InstallExecuteSequence/w:Custom", self.NS).get("Sequence"), "1001")

    def test_names_with_markup_characters_are_escaped(self):
        odd = "A&B <C> 'D' \"E\""
        text = wxs.document("user", CAPTURES, "6.0.1.2", f"{odd}.chm", f"{odd}.manifest", odd, 1, product_folder=odd)
        root = ET.fromstring(text)
        self.assertEqual(root.find(".//w:Directory[@Id='INSTALLDIR']", self.NS).get("Name"), odd)
        self.assertEqual(root.find("w:Product", self.NS).get("Manufacturer"), odd)
        self.assertEqual({f.get("Name") for f in root.iterfind(".//w:File", self.NS) if f.get("Id")[:4] in ("help", "mani")},
                         {f"{odd}.chm", f"{odd}.manifest"})
        self.assertNotIn("<C>", text)

    def test_only_the_x86_family_refuses_64_bit_windows(self):
        single = {"32": CAPTURES["32"]}
        self.assertEqual(self.document("x86", single).find(".//w:Condition", self.NS).text, "NOT VersionNT64")
        self.assertIsNone(self.document("x64").find(".//w:Condition", self.NS))

    def test_values_that_are_no_strings_are_refused(self):
        captures = {"32": rows_of((32, "Mirabo.Kalvor6", "Count", "#raw:dword:00000001"))}
        with self.assertRaisesRegex(RuntimeError, "only string values"):
            wxs.document("x86", captures, "6.0.1.2", "Help.chm", "A.manifest", "Velmora LLC", 1)


if __name__ == "__main__":
    unittest.main()
