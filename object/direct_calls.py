#!/usr/bin/python3
"""Writes the direct calls of the dual interfaces in an IDL: one entry per accessor, in vtable order.

  direct_calls.py IDL OUTPUT

Each entry names the member as the type library does, its invoke kind, its vtable slot and the C++
member that widl declares for it; the dispatcher checks every entry against the type information before
it uses one, so only the names, kinds and order are taken from here. The IDL is read, and refused where
it breaks a rule, by the interface model (server/interface_model).
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / 'server'))
from interface_model import ModelError, load  # noqa: E402

KINDS = {'get': ('INVOKE_PROPERTYGET', 'get_'), 'put': ('INVOKE_PROPERTYPUT', 'put_'),
         'putref': ('INVOKE_PROPERTYPUTREF', 'putref_'), 'method': ('INVOKE_FUNC', '')}


def entries(library):
    for accessor in library.accessors:
        kind, prefix = KINDS[accessor.kind]
        interface = accessor.interface.name
        yield interface, accessor.name, kind, f'&{interface}::{prefix}{accessor.name}', accessor.slot


def main():
    idl, output = sys.argv[1:]
    try:
        rows = list(entries(load(idl)))
    except ModelError as error:
        raise SystemExit(f'direct_calls.py: {error}')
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
