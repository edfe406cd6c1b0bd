#!/usr/bin/python3
"""Writes the direct calls of the dual interfaces in an IDL: one entry per accessor, in vtable order.

  direct_calls.py IDL OUTPUT

Each entry names the member as the type library does, its invoke kind, its vtable slot and the C++
member that widl declares for it; the dispatcher checks every entry against the type information before
it uses one, so only the names, kinds and order are taken from here. A member with a parameter that the
dispatcher cannot make fails the build, named.
"""
import re
import sys

KINDS = {'propget': ('INVOKE_PROPERTYGET', 'get_'), 'propput': ('INVOKE_PROPERTYPUT', 'put_'),
         'propputref': ('INVOKE_PROPERTYPUTREF', 'putref_')}
FIRST_SLOT = {'IUnknown': 3, 'IDispatch': 7}
# What the dispatcher makes: [in] values (an enumeration counts as long), an [out] VARIANT, and the result.
IN_TYPES = {'VARIANT', 'short', 'long', 'VARIANT_BOOL', 'BSTR'}
RESULT_TYPES = {'VARIANT*', 'short*', 'long*', 'VARIANT_BOOL*', 'BSTR*'}


def parameter_fault(declaration, enumerations):
    """What the dispatcher cannot make of one parameter declaration, or None."""
    match = re.fullmatch(r'\s*\[([^\]]*)\]\s*(\w+)\s*(\*?)\s*\w*\s*', declaration)
    if not match:
        return f'unreadable parameter "{declaration.strip()}"'
    attributes = set(re.findall(r'[a-z]+', match.group(1)))
    base, pointer = match.group(2), match.group(3)
    plain = 'long' if base in enumerations else base
    if 'retval' in attributes:
        return None if plain + pointer in RESULT_TYPES and 'out' in attributes else f'a {base}{pointer} result'
    if 'out' in attributes:
        if attributes == {'out'} and plain + pointer == 'VARIANT*':
            return None
        return f'an [out] {base}{pointer}' if attributes == {'out'} else f'[{match.group(1)}] {base}{pointer}'
    if pointer or plain not in IN_TYPES:
        return f'a parameter of type {base}{pointer}'
    if 'defaultvalue' in attributes:
        return f'a default for a {base}' if plain in ('VARIANT', 'BSTR') else None
    if 'optional' in attributes and plain != 'VARIANT':
        return f'an optional {base} without a default'
    return None


def entries(text):
    text = re.sub(r'//[^\n]*', '', text)
    enumerations = set(re.findall(r'typedef\s+enum\s+(\w+)', text))
    end_slot = dict(FIRST_SLOT)
    for interface in re.finditer(r'interface\s+(\w+)\s*:\s*(\w+)\s*\{(.*?)\n\s*\};', text, re.S):
        name, base, body = interface.groups()
        if base not in end_slot:
            raise SystemExit(f'{name} derives from {base}, which the IDL does not define before it')
        slot = end_slot[base]
        for member in re.finditer(r'\[([^\]]*)\]\s*HRESULT\s+(\w+)\s*\((.*?)\)\s*;', body, re.S):
            for declaration in filter(str.strip, re.split(r',(?![^\[]*\])', member.group(3))):
                if fault := parameter_fault(declaration, enumerations):
                    raise SystemExit(f'{name}::{member.group(2)}: the direct calls cannot make {fault}')
            attributes = set(re.findall(r'\w+', member.group(1)))
            kind, prefix = next((KINDS[a] for a in KINDS if a in attributes), ('INVOKE_FUNC', ''))
            yield name, member.group(2), kind, f'&{name}::{prefix}{member.group(2)}', slot
            slot += 1
        end_slot[name] = slot


def main():
    idl, output = sys.argv[1:]
    with open(idl, encoding='utf-8') as source:
        rows = list(entries(source.read()))
    if not rows:
        raise SystemExit(f'{idl}: no interface members')
    lines = [f'// Written by object/direct_calls.py from {idl.rsplit("/", 1)[-1]}; do not edit.',
             'constexpr DirectCall directCalls[] = {']
    lines += [f'    MakeDirectCall<{member}>(L"{name}", {kind}, {slot}),' for _, name, kind, member, slot in rows]
    lines.append('};')
    with open(output, 'w', encoding='utf-8') as target:
        target.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
