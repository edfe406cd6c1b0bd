"""The rows that tests/server/typelib_test.cpp compares the built type library with, as C++."""
from .model import attribute


def c_string(text):
    """A C++ narrow literal of the UTF-8 text; other than ASCII as octal escapes, which end at 3 digits."""
    out = []
    for byte in text.encode('utf-8'):
        char = chr(byte)
        if char in '"\\':
            out.append('\\' + char)
        elif 32 <= byte < 127:
            out.append(char)
        else:
            out.append(f'\\{byte:03o}')
    return '"' + ''.join(out) + '"'


def default_text(parameter):
    """A default as the test renders it from the library: VARIANT_BOOL as true or false, else as written."""
    value = parameter.default
    if parameter.type_name == 'VARIANT_BOOL' and isinstance(value, int):
        return 'true' if value else 'false'
    return f'"{value}"' if isinstance(value, str) else str(value)


def rendered_parameters(accessor):
    """The parameters as the test renders a FUNCDESC: "[in, default 1] qrvWeekdayConst Weekday; ...", an [out]
    parameter with the type it points to, a put accessor's value without a name."""
    shown = []
    for parameter in accessor.parameters:
        marks = [flag for flag in ('in', 'out', 'retval') if parameter.has(flag)]
        if parameter.default is not None:
            marks.append(f'default {default_text(parameter)}')
        elif parameter.optional:
            marks.append('optional')
        pointers = parameter.pointers - (1 if parameter.out else 0)
        text = f'[{", ".join(marks)}] {parameter.type_name}{"*" * pointers}'
        if parameter.name and accessor.kind not in ('put', 'putref'):
            text += f' {parameter.name}'
        shown.append(text)
    return '; '.join(shown)


KIND = {'get': 'Kind::Get', 'put': 'Kind::Put', 'putref': 'Kind::PutRef', 'method': 'Kind::Method'}
TYPE_KIND = {'enum': 'TKIND_ENUM', 'interface': 'TKIND_DISPATCH', 'coclass': 'TKIND_COCLASS'}


def typelib_rows(library):
    lines = [f'// Written by python3 -m interface_model from {library.file_name}; do not edit.']
    documented = {}
    for accessor in library.accessors:
        if accessor.helpcontext is not None:
            documented.setdefault(accessor.name, accessor)
    for interface in library.interfaces:
        lines.append(f'static const MemberRow {interface.name}Members[] = {{')
        for accessor in interface.accessors:
            # Put accessors carry no help entries of their own: a lookup by DISPID answers the get accessor's.
            helped = documented.get(accessor.name, accessor)
            lines.append(f'    {{{accessor.slot}, {c_string(accessor.name)}, {KIND[accessor.kind]}, {accessor.dispid}, '
                         f'{c_string(rendered_parameters(accessor))}, {helped.helpcontext or 0}, '
                         f'{c_string(helped.helpstring or "")}, {"true" if accessor.hidden else "false"}}},')
        lines.append('};')
    lines.append('static const InterfaceRow Interfaces[] = {')
    for interface in library.interfaces:
        lines.append(f'    {{{c_string(interface.name)}, &{interface.iid_symbol}, '
                     f'{c_string(interface.helpstring or "")}, {c_string(interface.base)}, {interface.name}Members}},')
    lines.append('};')
    lines.append('static const EnumRow Enums[] = {')
    for enumeration in library.enumerations.values():
        constants = ', '.join(f'{{{c_string(name)}, {value}}}' for name, value in enumeration.constants)
        lines.append(f'    {{{c_string(enumeration.name)}, {{{constants}}}}},')
    lines.append('};')
    lines.append('// The library\'s type descriptions in declaration order.')
    lines.append('static const TypeRow Types[] = {')
    lines += [f'    {{{c_string(name)}, {TYPE_KIND[kind]}}},' for name, kind in library.types]
    lines.append('};')
    coclass, attributes, _ = library.coclasses[0]
    helpstring = attribute(attributes, 'helpstring') or ''
    major, _, minor = str(library.version).partition('.')
    lines.append(f'static const LibraryRow Library = {{{c_string(library.name)}, &LIBID_{library.name}, {major}, '
                 f'{minor or 0}, {c_string(library.helpstring or "")}, {c_string(library.helpfile or "")}, '
                 f'{library.helpcontext or 0}, {c_string(coclass)}, {c_string(helpstring)}, &CLSID_{coclass}, '
                 f'&{library.default_interface.iid_symbol}}};')
    return '\n'.join(lines) + '\n'
