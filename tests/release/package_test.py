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


def rows_of(*rows):
    """Captured rows as registration.py writes them: [view, key, value name, data], a key's own row first."""
    out = []
    for view, key, name, data in rows:
        if [view, key, None, None] not in out:
            out.append([view, key, None, None])
        out.append([view, key, name, data])
    return out


# A small capture of each DLL in the shapes regsvr32 writes: its class in its own view, its DLL path, the
# library's help folder, shared keys, a key without values, brackets and a leading # in data.
CAPTURES = {
    "32": rows_of((32, f"{CLSID}\\InprocServer32", "", "@FILE@"),
                  (32, f"{CLSID}\\InprocServer32", "ThreadingModel", "Apartment"),
                  (32, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (32, f"{LIB}\\0\\win32", "", "@FILE@"),
                  (32, f"{LIB}\\HELPDIR", "", "@DIR@"),
                  (64, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (64, f"{LIB}\\FLAGS", "", "#8")) + [[32, f"{CLSID}\\Programmable", None, None]],
    "64": rows_of((64, f"{CLSID}\\InprocServer32", "", "@FILE@"),
                  (32, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (64, "Mirabo.Kalvor6", "", "Mirabo [Kalvor] Object"),
                  (64, f"{LIB}\\0\\win64", "", "@FILE@"),
                  (32, f"{LIB}\\HELPDIR", "", "@DIR@"),
                  (64, f"{LIB}\\FLAGS", "", "#8")),
}


class AssignRowsTest(unittest.TestCase):
    def test_rows_go_to_the_features_that_write_them(self):
        components = assign_rows(CAPTURES, ["x86", "x64"])
        expected = {
            ("x86", 32): [(f"{CLSID}\\InprocServer32", "", "[#dll_x86]"),
                          (f"{CLSID}\\InprocServer32", "ThreadingModel", "Apartment"),
                          (f"{LIB}\\0\\win32", "", "[#dll_x86]"),
                          (f"{CLSID}\\Programmable", None, None)],
            # Written alike by both DLLs; the help folder differs and keeps the last DLL's.
            ("shared", 32): [("Mirabo.Kalvor6", "", "Mirabo [\\[]Kalvor[\\]] Object"),
                             (f"{LIB}\\HELPDIR", "", "[DIR_X64]")],
            ("shared", 64): [("Mirabo.Kalvor6", "", "Mirabo [\\[]Kalvor[\\]] Object"), (f"{LIB}\\FLAGS", "", "#8")],
            ("x64", 64): [(f"{CLSID}\\InprocServer32", "", "[#dll_x64]"), (f"{LIB}\\0\\win64", "", "[#dll_x64]")],
        }
        self.assertEqual(components, expected)

    def test_one_dll_owns_all_its_rows(self):
        components = assign_rows({"32": CAPTURES["32"]}, ["x86"])
        self.assertEqual(sorted(components), [("x86", 32), ("x86", 64)])
        self.assertIn((f"{LIB}\\HELPDIR", "", "[DIR_X86]"), components[("x86", 32)])

    def test_formatted_text_escapes_brackets(self):
        self.assertEqual(formatted("a[b]c[[d]]"), "a[\\[]b[\\]]c[\\[][\\[]d[\\]][\\]]")


class DocumentTest(unittest.TestCase):
    NS = {"w": wxs.WIX}

    def document(self, family="x64", captures=CAPTURES, **options):
        return ET.fromstring(wxs.document(family, captures, "6.0.1.2", "Help.chm", "A.manifest", **options))

    def test_components_features_and_views(self):
        root = self.document()
        components = {c.get("Id"): c for c in root.iterfind(".//w:Component", self.NS)}
        self.assertEqual(sorted(components), ["Files_shared", "Files_x64", "Files_x86", "Registry_shared_32",
                                              "Registry_shared_64", "Registry_x64_64", "Registry_x86_32"])
        self.assertEqual({name for name, c in components.items() if c.get("Win64") == "yes"},
                         {"Files_shared", "Files_x64", "Registry_shared_64", "Registry_x64_64"})
        features = {f.get("Id"): [r.get("Id") for r in f.iterfind("w:ComponentRef", self.NS)]
                    for f in root.iterfind(".//w:Feature", self.NS)}
        self.assertEqual(features, {
            "X86": ["Files_x86", "Registry_x86_32", "Registry_shared_32", "Registry_shared_64", "Files_shared"],
            "X64": ["Files_x64", "Registry_shared_32", "Registry_shared_64", "Registry_x64_64", "Files_shared"]})
        values = [(v.get("Key"), v.get("Name"), v.get("Value"), v.get("KeyPath"))
                  for v in components["Registry_x86_32"].iterfind("w:RegistryValue", self.NS)]
        self.assertEqual(values, [
            (f"Software\\Classes\\{CLSID}\\InprocServer32", None, "[#dll_x86]", "yes"),
            (f"Software\\Classes\\{CLSID}\\InprocServer32", "ThreadingModel", "Apartment", None),
            (f"Software\\Classes\\{LIB}\\0\\win32", None, "[#dll_x86]", None),
            (f"Software\\Classes\\{CLSID}\\Programmable", "*", "", None)])
        self.assertEqual([v.get("Value") for v in components["Registry_shared_64"]],
                         ["Mirabo [\\[]Kalvor[\\]] Object", "##8"])

    def test_names_with_markup_characters_are_escaped(self):
        odd = "A&B <C> 'D' \"E\""
        text = wxs.document("user", CAPTURES, "6.0.1.2", f"{odd}.chm", f"{odd}.manifest", product_folder=odd)
        root = ET.fromstring(text)
        self.assertEqual(root.find(".//w:Directory[@Id='INSTALLDIR']", self.NS).get("Name"), odd)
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
            wxs.document("x86", captures, "6.0.1.2", "Help.chm", "A.manifest")


if __name__ == "__main__":
    unittest.main()
