"""The automation interface as the configured IDL declares it, read once for every generator and check.

  read(text, file_name)   the Library an IDL text declares, unchecked (fixtures, tools)
  load(path)              the Library of an IDL file, refused with ModelError where it breaks a rule
  check(library, ...)     the rules (rules.py) on their own

Run as a program (python3 -m interface_model) it checks the IDL and writes what the tests compare the
built type library with; see __main__.py.
"""
import pathlib

from .model import Accessor, Enumeration, Interface, Library, Member, ModelError, Parameter
from .reader import read
from .rules import DIRECT_TYPES, check
from .released import RELEASED, load_released

__all__ = ['Accessor', 'Enumeration', 'Interface', 'Library', 'Member', 'ModelError', 'Parameter', 'read',
           'load', 'check', 'DIRECT_TYPES', 'RELEASED', 'load_released']


def load(path, released=RELEASED):
    """Reads and checks an IDL file against the rules and the released interfaces."""
    path = pathlib.Path(path)
    library = read(path.read_text(encoding='utf-8'), path.name)
    check(library, load_released(released) if released else None)
    return library
