"""Which registry rows go to which component: the captured rows of each DLL (registration.py), grouped by
the features that need them and the registry view they are written to.

On 64-bit Windows the CLSID and Interface keys of a classes root have a view per bitness, while the
ProgIDs and the TypeLib keys are one key for both; Wine keeps HKEY_LOCAL_MACHINE's classes the same way.
A row of a shared key is one row, whichever DLL's registration wrote it in whichever view."""
import re

BITS = {"x86": 32, "x64": 64}
ARCH = {bits: arch for arch, bits in BITS.items()}
PER_VIEW = ("clsid\\", "interface\\")


def formatted(text):
    """Text for a Formatted column: brackets are property references there."""
    # In one pass: a second replace would escape the brackets of the first one's escapes.
    return re.sub(r"[\[\]]", lambda bracket: f"[\\{bracket.group()}]", text)


class Component:
    """A component of registry rows: `owner` is the DLL whose feature needs them, or "shared" for rows that
    every DLL of the package writes alike; `view` is the registry view, and so the component's bitness."""

    def __init__(self, owner, view, dlls):
        self.owner = owner
        self.view = view
        # A DLL's own rows in its own view join the component of its files, so that a row that names the
        # DLL ([#dll_ARCH]) lives in the DLL's component. Shared rows of the last DLL's view join the
        # component of the shared help file.
        if owner in BITS and view == BITS[owner]:
            self.name = f"Files_{owner}"
        elif owner == "shared" and view == BITS[dlls[-1]]:
            self.name = "Files_shared"
        else:
            self.name = f"Registry_{owner}_{view}"
        # Its folder is one of its own bitness.
        self.folder = ARCH[view]
        self.features = [owner] if owner in BITS else list(dlls)
        self.rows = []

    def __repr__(self):
        return f"{self.name}{self.rows}"


def assign_rows(captures, dlls):
    """Groups the captured rows into {component name: Component} with rows [(key, value name, data)]. A row
    every DLL writes alike is shared by the features; one that only some DLLs write belongs to theirs; one
    that the DLLs write differently (the library's help folder) keeps the last DLL's value, as when that DLL
    registers last, and is shared. A value's data names its DLL as [#dll_ARCH] and the DLL's folder as
    [DIR_ARCH]; a key's row (value name None) stays only for a key with neither values nor subkeys, since
    every other key comes with its contents."""
    by_row = {}
    for dll in dlls:
        for view, key, name, data in captures[str(BITS[dll])]:
            if data is not None:
                data = formatted(data).replace("@FILE@", f"[#dll_{dll}]").replace("@DIR@", f"[DIR_{dll.upper()}]")
            # A shared key's row takes the view of the DLL that wrote it.
            row_view = view if key.lower().startswith(PER_VIEW) else None
            by_row.setdefault((row_view, key, name), {})[dll] = (view if row_view else BITS[dll], data)
    components = {}
    for (row_view, key, name), values in by_row.items():
        owners = list(values)
        data = values[owners[-1]][1]
        if len(dlls) > 1 and (len(owners) == len(dlls) or len({d for _, d in values.values()}) > 1):
            owner, view = "shared", row_view or BITS[dlls[-1]]
        elif len(owners) > 1:
            owner, view = "shared", row_view or BITS[owners[-1]]
        else:
            owner, view = owners[0], values[owners[0]][0]
        component = Component(owner, view, dlls)
        components.setdefault(component.name, component).rows.append((key, name, data))
    keys = {key.lower() for c in components.values() for key, _, _ in c.rows}
    valued = {key.lower() for c in components.values() for key, name, _ in c.rows if name is not None}
    for component in components.values():
        component.rows[:] = [row for row in component.rows if row[1] is not None or
                             (row[0].lower() not in valued and not any(k.startswith(row[0].lower() + "\\")
                                                                         for k in keys))]
    return components
