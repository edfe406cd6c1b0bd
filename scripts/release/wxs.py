"""The WiX source of one package: its folders and files, the registry rows of rows.assign_rows in one
component per (feature, view), and a feature per DLL."""
import xml.etree.ElementTree as ET

from families import FAMILIES, MANUFACTURER, PRODUCT_FOLDER, stable_guid
from rows import BITS, assign_rows

WIX = "http://schemas.microsoft.com/wix/2006/wi"
CLASSES = "Software\\Classes"
ET.register_namespace("", WIX)


def _add(parent, tag, **attributes):
    return ET.SubElement(parent, f"{{{WIX}}}{tag}", {name: str(value) for name, value in attributes.items()})


def _component(parent, family, name, win64):
    attributes = dict(Id=name, Guid=stable_guid(family, name))
    if win64:
        attributes["Win64"] = "yes"
    return _add(parent, "Component", **attributes)


def _registry_value(component, root, key, name, data, key_path):
    attributes = dict(Root=root, Key=f"{CLASSES}\\{key}")
    if name is None:
        # A key with neither values nor subkeys: "*" creates it on install and removes it with the product.
        attributes.update(Name="*", Type="string", Value="")
    else:
        if name:
            attributes["Name"] = name
        if data.startswith("#raw:"):
            raise RuntimeError(f"{key} {name}: only string values are written: {data!r}")
        # A leading # would make the installer read a number.
        attributes.update(Type="string", Value="#" + data if data.startswith("#") else data)
        if key_path:
            attributes["KeyPath"] = "yes"
    _add(component, "RegistryValue", **attributes)


def document(family, captures, version, help_file, manifest, product_folder=PRODUCT_FOLDER):
    """The package's WiX source as text; `help_file` and `manifest` are the names of those files beside each
    DLL."""
    traits = FAMILIES[family]
    dlls = traits["dlls"]
    wix = ET.Element(f"{{{WIX}}}Wix")
    product = _add(wix, "Product", Id=stable_guid(family, f"product/{version}"), Name=traits["title"],
                   Language="1033", Version=version, Manufacturer=MANUFACTURER, UpgradeCode=traits["upgrade"])
    _add(product, "Package", InstallerVersion="500", Compressed="yes", InstallScope=traits["scope"],
         Description=traits["title"])
    _add(product, "MajorUpgrade", DowngradeErrorMessage="A later version of this product is already installed.")
    if family == "x86":
        # On 64-bit Windows the x64 package installs both DLLs; two families would share the ProgIDs and the
        # library's keys, and removing one would take them from the other.
        _add(product, "Condition", Message="On 64-bit Windows, install the x64 package.").text = "NOT VersionNT64"
    _add(product, "Media", Id="1", Cabinet="kalvor60.cab", EmbedCab="yes")
    folder = _add(_add(product, "Directory", Id="TARGETDIR", Name="SourceDir"), "Directory", Id=traits["base"])
    if family == "user":
        folder = _add(folder, "Directory", Id="PROGRAMS", Name="Programs")
    install_dir = _add(folder, "Directory", Id="INSTALLDIR", Name=product_folder)
    # The help folder that both DLLs share names the last DLL's folder; its help file stays while either
    # feature is installed.
    shared_help = len(dlls) > 1
    for dll in dlls:
        dll_dir = _add(install_dir, "Directory", Id=f"DIR_{dll.upper()}", Name=dll)
        win64 = BITS[dll] == 64
        files = _component(dll_dir, family, f"Files_{dll}", win64)
        _add(files, "File", Id=f"dll_{dll}", Name="kalvor60.dll", Source=f"{dll}/kalvor60.dll", KeyPath="yes")
        _add(files, "File", Id=f"manifest_{dll}", Name=manifest, Source=f"{dll}/{manifest}")
        if shared_help and dll == dlls[-1]:
            help_component = _component(dll_dir, family, "Files_shared", win64)
            _add(help_component, "File", Id=f"help_{dll}", Name=help_file, Source=f"{dll}/{help_file}",
                 KeyPath="yes")
        else:
            _add(files, "File", Id=f"help_{dll}", Name=help_file, Source=f"{dll}/{help_file}")

    components = assign_rows(captures, dlls)
    registry = _add(product, "DirectoryRef", Id="INSTALLDIR")
    order = {name: i for i, name in enumerate(dlls + ["shared"])}
    for feature, view in sorted(components, key=lambda c: (order[c[0]], c[1])):
        component = _component(registry, family, f"Registry_{feature}_{view}", view == 64)
        key_path = True
        for key, name, data in components[(feature, view)]:
            _registry_value(component, traits["root"], key, name, data, key_path and name is not None)
            key_path = key_path and name is None
    for dll in dlls:
        feature = _add(product, "Feature", Id=dll.upper(), Level="1", Title=f"{BITS[dll]}-bit server",
                       AllowAdvertise="no")
        _add(feature, "ComponentRef", Id=f"Files_{dll}")
        for owner, view in components:
            if owner in (dll, "shared"):
                _add(feature, "ComponentRef", Id=f"Registry_{owner}_{view}")
        if shared_help:
            _add(feature, "ComponentRef", Id="Files_shared")
    ET.indent(wix)
    return ET.tostring(wix, encoding="unicode", xml_declaration=True) + "\n"
