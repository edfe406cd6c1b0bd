"""Which registry rows go to which component: the captured rows of each DLL (registration.py), grouped by
the feature that needs them and the registry view they are written to."""
import re

BITS = {"x86": 32, "x64": 64}


def formatted(text):
    """Text for a Formatted column: brackets are property references there."""
    # In one pass: a second replace would escape the brackets of the first one's escapes.
    return re.sub(r"[\[\]]", lambda bracket: f"[\\{bracket.group()}]", text)


def assign_rows(captures, dlls):
    """Groups the captured rows into {(feature, view): [(key, value name, data)]}; the feature is a DLL or
    "shared". A row every DLL writes alike is shared by the features; one that only some DLLs write belongs
    to theirs; one that the DLLs write differently (the library's help folder) keeps the last DLL's value,
    as when that DLL registers last, and is shared. A value's data names its DLL as [#dll_ARCH] and the DLL's
    folder as [DIR_ARCH]; a key's row (value name None) stays only for a key with neither values nor
    subkeys, since every other key comes with its contents."""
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
    keys = {key.lower() for rows in components.values() for key, _, _ in rows}
    valued = {key.lower() for rows in components.values() for key, name, _ in rows if name is not None}
    for rows in components.values():
        rows[:] = [row for row in rows if row[1] is not None or
                   (row[0].lower() not in valued and not any(k.startswith(row[0].lower() + "\\") for k in keys))]
    return components
