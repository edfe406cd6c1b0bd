#!/usr/bin/env python3
"""Checks the layer rule of docs/development.md: a layer includes only the layers below it.

    check_layers.py [ROOT]

Reads every source of the layers under ROOT (the repository by default) and names each include of a
layer it may not use, with the file and line; exits non-zero when there is one.
"""
import pathlib
import re
import sys

# Each layer and the layers it may include besides itself.
BELOW = {
    'engine': set(),
    'com': set(),
    'about': set(),
    'object': {'engine', 'com', 'about'},
    'server': {'object', 'com', 'about'},
}
# Headers written at build time, and the layers that may include them.
GENERATED = {'iquorvel.h': {'object', 'server'}}
SOURCES = ('.h', '.cpp', '.rc', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def findings(root):
    root = pathlib.Path(root)
    found = []
    for layer, allowed in BELOW.items():
        for path in sorted((root / layer).rglob('*')):
            if path.suffix not in SOURCES:
                continue
            for number, line in enumerate(path.read_text(encoding='utf-8', errors='replace').splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                where = f'{path.relative_to(root)}:{number}'
                kind, header = match.groups()
                first = header.split('/')[0]
                if kind == '"' and '/' in header and first in BELOW and first != layer and first not in allowed:
                    found.append(f'{where}: {layer}/ includes {header}, of the layer {first}/ '
                                 f'(it may use {", ".join(sorted(allowed)) or "no other layer"})')
                elif header in GENERATED and layer not in GENERATED[header]:
                    found.append(f'{where}: {layer}/ includes the generated {header}, which only '
                                 f'{", ".join(sorted(GENERATED[header]))} may use')
                elif layer == 'engine' and kind == '<' and header.endswith('.h') and \
                        not path.name.startswith('platform_'):
                    found.append(f'{where}: engine/ includes the platform header <{header}> outside the '
                                 'platform readers (platform_*.cpp)')
    return found


def main():
    found = findings(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
    for line in found:
        print(f'FAIL: {line}')
    if not found:
        print('layers: passed')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
