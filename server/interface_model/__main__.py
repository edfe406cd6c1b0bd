"""python3 -m interface_model COMMAND IDL ...

  check IDL [STAMP]               refuses the IDL where it breaks a rule; touches STAMP when it passes
  library IDL                     the library's name, helpstring, helpfile and helpcontext, "key=value" lines
  typelib-rows IDL OUTPUT         the rows the type-library test compares the built library with (C++)
  snapshot IDL NAME=VERSION...    the frozen snapshot of released interfaces, to standard output
"""
import pathlib
import sys

from . import ModelError, load, read
from .released import snapshot
from .typelib_rows import typelib_rows


def main(arguments):
    if len(arguments) < 2 or arguments[0] not in ('check', 'library', 'typelib-rows', 'snapshot'):
        print(__doc__, file=sys.stderr)
        return 2
    command, idl, rest = arguments[0], pathlib.Path(arguments[1]), arguments[2:]
    try:
        if command == 'snapshot':
            versions = dict(argument.split('=', 1) for argument in rest)
            sys.stdout.write(snapshot(read(idl.read_text(encoding='utf-8'), idl.name), versions))
            return 0
        library = load(idl)
    except ModelError as error:
        print(f'interface_model: {error}'.replace('\n', '\ninterface_model: '), file=sys.stderr)
        return 1
    if command == 'check' and rest:
        pathlib.Path(rest[0]).write_text('checked\n')
    elif command == 'library':
        for key in ('name', 'helpstring', 'helpfile', 'helpcontext'):
            print(f'{key}={getattr(library, key)}')
    elif command == 'typelib-rows':
        pathlib.Path(rest[0]).write_text(typelib_rows(library), encoding='utf-8')
    return 0


sys.exit(main(sys.argv[1:]))
