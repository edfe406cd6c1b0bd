"""The WiX source of one package: its folders and files, the registry rows of rows.assign_rows in their
components, a feature per DLL, and what the Apps list shows.

The class, ProgID and type-library data go to the Registry table as the DLL's own regsvr32 writes them,
not to the Class, ProgId and TypeLib tables (which ICE33 prefers): those tables would have Windows
Installer write its own version of the keys (and advertise them), and the exact comparison with regsvr32
would no longer hold."""
import xml.etree.ElementTree as ET

from families import FAMILIES, HELP_LINK, PRODUCT_FOLDER, folder_paths, stable_guid
from rows import BITS, PER_VIEW, assign_rows

WIX = "http://schemas.microsoft.com/wix/2006/wi"
CLASSES = "Software\\Classes"
ET.register_namespace("", WIX)


def _add(parent, tag, **attributes):
    return ET.SubElement(parent, f"{{{WIX}}}{tag}", {name: str(value) for name, value in attributes.items()})


def _folders(parent, folders, by_id, product_folder):
    for folder_id, (name, below) in folders.items():
        attributes = dict(Id=folder_id)
        if name:
            attributes["Name"] = product_folder if name == PRODUCT_FOLDER else name
        by_id[folder_id] = _add(parent, "Directory", **attributes)
        _folders(by_id[folder_id], below, by_id, product_folder)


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


def _registry_key_path(component):
    """The row that stands for a component without a file key path: a value, of a key that is one key for
    both bitnesses where the component has one (it cannot be a value that another bitness also writes)."""
    valued = [row for row in component.rows if row[1] is not None]
    if not valued:
        raise RuntimeError(f"{component.name}: no registry value to be its key path")
    return next((row for row in valued if not row[0].lower().startswith(PER_VIEW)), valued[0])


def _component_guid(family, path, component):
    """The same for the same component in every release; another when its folder or what it installs
    changes, as Windows Installer's component rules ask."""
    resources = [f"file {child.get('Name')}" if child.tag.endswith("File") else
                 f"value {child.get('Root')}\\{child.get('Key')}\\{child.get('Name', '')}" for child in component]
    return stable_guid(family, "/".join([component.get("Id"), *path, *sorted(resources)]))


def document(family, captures, version, help_file, manifest, manufacturer, size_kb, product_folder=PRODUCT_FOLDER):
    """The package's WiX source as text; `help_file` and `manifest` are the names of those files beside each
    DLL, `manufacturer` the DLL's company, `size_kb` what the installed files take."""
    traits = FAMILIES[family]
    dlls = traits["dlls"]
    per_user = traits["scope"] == "perUser"
    wix = ET.Element(f"{{{WIX}}}Wix")
    product = _add(wix, "Product", Id=stable_guid(family, f"product/{version}"), Name=traits["title"],
                   Language="1033", Version=version, Manufacturer=manufacturer, UpgradeCode=traits["upgrade"])
    _add(product, "Package", InstallerVersion="500", Compressed="yes", InstallScope=traits["scope"],
         Description=traits["title"], Manufacturer=manufacturer)
    _add(product, "MajorUpgrade", DowngradeErrorMessage="A later version of this product is already installed.")
    if family == "x86":
        # On 64-bit Windows the x64 package installs both DLLs; two families would share the ProgIDs and the
        # library's keys, and removing one would take them from the other.
        _add(product, "Condition", Message="On 64-bit Windows, install the x64 package.").text = "NOT VersionNT64"
    _add(product, "Media", Id="1", Cabinet="kalvor60.cab", EmbedCab="yes")
    # The Apps list: the maker's site, the installed size, and the install location, which is known only
    # once the folders are resolved (CostFinalize, 1000) and must be set before the product is registered.
    _add(product, "Property", Id="ARPHELPLINK", Value=HELP_LINK)
    _add(product, "Property", Id="ARPURLINFOABOUT", Value=HELP_LINK)
    _add(product, "Property", Id="ARPSIZE", Value=size_kb)
    _add(product, "CustomAction", Id="SetInstallLocation", Property="ARPINSTALLLOCATION", Value="[INSTALLDIR]")
    _add(_add(product, "InstallExecuteSequence"), "Custom", Action="SetInstallLocation", Sequence="1001")
    folders = {}
    _folders(_add(product, "Directory", Id="TARGETDIR", Name="SourceDir"), traits["folders"], folders, product_folder)

    components = assign_rows(captures, dlls)
    elements = {}
    owners = {"Files_shared": "shared", **{f"Files_{dll}": dll for dll in dlls},
              **{c.name: c.owner for c in components.values()}}
    for dll in dlls:
        # The files of a DLL and its rows; the last DLL's folder also holds the help file that the
        # library's one help folder names, in a component of its own, with the rows every DLL writes.
        names = [f"Files_{dll}"] + (["Files_shared"] if len(dlls) > 1 and dll == dlls[-1] else [])
        for name in names:
            elements[name] = _add(folders[f"DIR_{dll.upper()}"], "Component", Id=name,
                                  **({"Win64": "yes"} if BITS[dll] == 64 else {}))
        files = elements[f"Files_{dll}"]
        _add(files, "File", Id=f"dll_{dll}", Name="kalvor60.dll", Source=f"{dll}/kalvor60.dll",
             **({} if per_user else {"KeyPath": "yes"}))
        _add(files, "File", Id=f"manifest_{dll}", Name=manifest, Source=f"{dll}/{manifest}")
        help_component = elements[names[-1]]
        _add(help_component, "File", Id=f"help_{dll}", Name=help_file, Source=f"{dll}/{help_file}",
             **({"KeyPath": "yes"} if help_component is not files and not per_user else {}))
    for component in components.values():
        if component.name not in elements:
            elements[component.name] = _add(folders[f"DIR_{component.folder.upper()}"], "Component",
                                            Id=component.name, **({"Win64": "yes"} if component.view == 64 else {}))
        # Per user, every component takes a registry value as its key path (a file in a profile cannot be).
        has_file = elements[component.name].find(f"{{{WIX}}}File[@KeyPath='yes']") is not None
        key_path = None if has_file else _registry_key_path(component)
        for row in component.rows:
            _registry_value(elements[component.name], traits["root"], *row, key_path=row is key_path)

    paths = folder_paths(family)
    for folder_id, folder in folders.items():
        for element in folder.iterfind(f"{{{WIX}}}Component"):
            element.set("Guid", _component_guid(family, paths[folder_id], element))

    for dll in dlls:
        feature = _add(product, "Feature", Id=dll.upper(), Level="1", Title=f"{BITS[dll]}-bit server",
                       AllowAdvertise="no")
        for name in elements:
            if owners[name] in (dll, "shared"):
                _add(feature, "ComponentRef", Id=name)
    ET.indent(wix)
    return ET.tostring(wix, encoding="unicode", xml_declaration=True) + "\n"


def removed_folders(family):
    """(folder id, component) for each folder that the package creates: each goes with the component that
    is installed while the folder is needed: the shared files' for one that holds them, else the DLL's whose
    folder it holds. Folders in a profile must be listed so (ICE64); Wine's installer also leaves a folder
    that holds no component unless it is listed. Inner folders come first: a folder goes only once empty."""
    dlls = FAMILIES[family]["dlls"]
    paths = folder_paths(family)
    found = []
    for folder_id, path in sorted(paths.items(), key=lambda item: -len(item[1])):
        below = [dll for dll in dlls if paths[f"DIR_{dll.upper()}"][:len(path)] == path]
        found.append((folder_id, "Files_shared" if len(dlls) > 1 and dlls[-1] in below else f"Files_{below[0]}"))
    return found
