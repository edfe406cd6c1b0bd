"""What an IDL declares: the library, its enumerations and interfaces, their accessors and parameters."""
import functools


class ModelError(Exception):
    """An IDL that cannot be read, or that breaks a rule; the message names the place and the rule."""


def attribute(attributes, wanted):
    """The value of an attribute in [(name, value)] as written, or None."""
    return next((value for name, value in attributes if name == wanted), None)


def flagged(attributes, wanted):
    return any(name == wanted for name, _ in attributes)


class Parameter:
    def __init__(self, name, type_name, pointers, attributes):
        self.name = name                # None for a put accessor's unnamed value
        self.type_name = type_name      # without the pointers: VARIANT, short, qrvWeekdayConst
        self.pointers = pointers        # the count of '*'
        self.attributes = attributes    # [(name, value)], value None for a bare flag

    def has(self, flag):
        return flagged(self.attributes, flag)

    @property
    def is_in(self):
        return self.has('in')

    @property
    def out(self):
        return self.has('out')

    @property
    def retval(self):
        return self.has('retval')

    @property
    def default(self):
        """The defaultvalue as written, or None."""
        return attribute(self.attributes, 'defaultvalue')

    @property
    def optional(self):
        return self.has('optional') or self.default is not None

    def declaration(self):
        """As the IDL writes it, normalised: "[in, defaultvalue(1)] qrvWeekdayConst Weekday"."""
        marks = ', '.join(name if value is None else f'{name}({value})' for name, value in self.attributes)
        text = f'[{marks}] {self.type_name}{"*" * self.pointers}'
        return f'{text} {self.name}' if self.name else text


class Accessor:
    """One vtable entry: a property's get, put or putref accessor, or a method."""

    def __init__(self, interface, name, kind, dispid, slot, attributes, parameters, line):
        self.interface = interface      # its Interface
        self.name = name
        self.kind = kind                # 'get', 'put', 'putref' or 'method'
        self.dispid = dispid
        self.slot = slot
        self.attributes = attributes    # [(name, value)] as written
        self.parameters = parameters
        self.line = line

    @property
    def helpstring(self):
        return attribute(self.attributes, 'helpstring')

    @property
    def helpcontext(self):
        return attribute(self.attributes, 'helpcontext')

    @property
    def hidden(self):
        return flagged(self.attributes, 'hidden')

    @property
    def where(self):
        return f'{self.interface.library.file_name}:{self.line}: {self.interface.name}.{self.name} ({self.kind})'


class Interface:
    def __init__(self, library, name, base, attributes, first_slot, line):
        self.library = library
        self.name = name
        self.base = base                # the name of the interface it derives from
        self.attributes = attributes
        self.first_slot = first_slot    # the slot of its first own accessor
        self.accessors = []             # its own, in slot order
        self.line = line

    @property
    def uuid(self):
        return attribute(self.attributes, 'uuid')

    @property
    def iid_symbol(self):
        """The name widl gives its IID in the header."""
        return f'IID_{self.name}'

    @property
    def helpstring(self):
        return attribute(self.attributes, 'helpstring')

    @property
    def end_slot(self):
        return self.first_slot + len(self.accessors)

    def chain(self):
        """The interfaces of the library it consists of, from the first base on, itself last."""
        base = self.library.interface(self.base)
        return (base.chain() if base else []) + [self]


class Member:
    """A name's accessors across the interfaces: what a reader of the reference calls one member."""

    def __init__(self, name):
        self.name = name
        self.accessors = []

    @property
    def is_property(self):
        return self.accessors[0].kind != 'method'

    @property
    def documented(self):
        """The accessor that carries the help entries: the get accessor of a property, else the method."""
        return next(a for a in self.accessors if a.kind in ('get', 'method'))

    @property
    def writable(self):
        return any(a.kind in ('put', 'putref') for a in self.accessors)

    @property
    def described_parameters(self):
        """Parameters a caller passes or receives, apart from the result."""
        return [p for p in self.documented.parameters if not p.retval]

    @property
    def result(self):
        return next((p for p in self.documented.parameters if p.retval), None)


class Enumeration:
    def __init__(self, name, constants, line):
        self.name = name
        self.constants = constants      # [(name, value)]
        self.line = line


class Library:
    def __init__(self, file_name):
        self.file_name = file_name
        self.name = None
        self.attributes = []
        self.enumerations = {}          # by name, in declaration order
        self.interfaces = []            # a derived one after its base
        self.coclasses = []             # [(name, attributes, [(interface name, attributes)])]
        self.types = []                 # [(name, 'enum' | 'interface' | 'coclass')] in declaration order

    @property
    def helpstring(self):
        return attribute(self.attributes, 'helpstring')

    @property
    def version(self):
        return attribute(self.attributes, 'version')

    @property
    def helpfile(self):
        return attribute(self.attributes, 'helpfile')

    @property
    def helpcontext(self):
        return attribute(self.attributes, 'helpcontext')

    def interface(self, name):
        return next((i for i in self.interfaces if i.name == name), None)

    @property
    def accessors(self):
        return [a for interface in self.interfaces for a in interface.accessors]

    @property
    def default_interface(self):
        """The class's default interface, else the most derived one."""
        for _, _, implemented in self.coclasses:
            for name, attributes in implemented:
                if flagged(attributes, 'default'):
                    return self.interface(name)
        return self.interfaces[-1]

    @functools.cached_property
    def members(self):
        """Every accessor of the library grouped by name, in the order of first declaration."""
        members = {}
        for accessor in self.accessors:
            members.setdefault(accessor.name, Member(accessor.name)).accessors.append(accessor)
        return members

    def constant(self, name):
        for enumeration in self.enumerations.values():
            for constant, value in enumeration.constants:
                if constant == name:
                    return enumeration, value
        return None
