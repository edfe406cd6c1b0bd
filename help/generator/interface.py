"""The automation interface as the configured IDL declares it: members with their accessors, parameters,
DISPIDs, help strings and help contexts, and the library's enumerations."""
import re


class Parameter:
    def __init__(self, attributes, type_name, name):
        self.attributes = attributes
        self.type_name = type_name
        self.name = name

    @property
    def retval(self):
        return 'retval' in self.attributes

    @property
    def output(self):
        return 'out' in self.attributes

    @property
    def optional(self):
        return 'optional' in self.attributes or self.default is not None

    @property
    def default(self):
        for attribute in self.attributes:
            match = re.fullmatch(r'defaultvalue\((.*)\)', attribute)
            if match:
                return match.group(1)
        return None


class Accessor:
    def __init__(self, kind, dispid, helpstring, helpcontext, hidden, parameters):
        self.kind = kind  # 'get', 'put' or 'method'
        self.dispid = dispid
        self.helpstring = helpstring
        self.helpcontext = helpcontext
        self.hidden = hidden
        self.parameters = parameters


class Member:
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
        return any(a.kind == 'put' for a in self.accessors)

    @property
    def kind_word(self):
        return 'property' if self.is_property else 'method'

    @property
    def described_parameters(self):
        """Parameters a caller passes or receives, apart from the result."""
        return [p for p in self.documented.parameters if not p.retval]

    @property
    def result(self):
        return next((p for p in self.documented.parameters if p.retval), None)


class Enumeration:
    def __init__(self, name, constants):
        self.name = name
        self.constants = constants  # [(name, value)]


class Interface:
    def __init__(self, text):
        text = re.sub(r'//[^\n]*', '', text)
        library = re.search(r'\[([^\]]*)\]\s*library\s+(\w+)', text, re.S)
        self.library_name = library.group(2)
        self.library_helpstring = re.search(r'helpstring\("([^"]*)"\)', library.group(1)).group(1)
        self.helpfile = re.search(r'helpfile\("([^"]*)"\)', library.group(1)).group(1)
        self.helpcontext = int(re.search(r'helpcontext\((\d+)\)', library.group(1)).group(1))

        self.enumerations = {}
        for match in re.finditer(r'typedef\s+enum\s+(\w+)\s*\{(.*?)\}\s*\1\s*;', text, re.S):
            constants = [(c.group(1), int(c.group(2)))
                         for c in re.finditer(r'(\w+)\s*=\s*(-?\d+)', match.group(2))]
            self.enumerations[match.group(1)] = Enumeration(match.group(1), constants)

        # Every interface of the library, a derived one after its base: the members are those of all of them.
        self.interface_names = []
        self.members = {}
        for body in re.finditer(r'interface\s+(\w+)\s*:\s*\w+\s*\{(.*?)\n\s*\};', text, re.S):
            self.interface_names.append(body.group(1))
            self._read_members(body.group(2))

    @property
    def interface_name(self):
        """The most derived interface, which the class offers by default."""
        return self.interface_names[-1]

    def _read_members(self, body):
        for match in re.finditer(r'\[([^\]]*)\]\s*HRESULT\s+(\w+)\s*\((.*?)\)\s*;', body, re.S):
            attributes, name, parameters = match.groups()
            kind = 'get' if re.search(r'\bpropget\b', attributes) else \
                'put' if re.search(r'\bpropput\b', attributes) else 'method'
            helpstring = re.search(r'helpstring\("([^"]*)"\)', attributes)
            helpcontext = re.search(r'helpcontext\((\d+)\)', attributes)
            accessor = Accessor(kind, int(re.search(r'\bid\((\d+)\)', attributes).group(1)),
                                helpstring.group(1) if helpstring else None,
                                int(helpcontext.group(1)) if helpcontext else None,
                                re.search(r'\bhidden\b', attributes) is not None,
                                self._parameters(parameters))
            self.members.setdefault(name, Member(name)).accessors.append(accessor)

    @staticmethod
    def _parameters(text):
        parameters = []
        for match in re.finditer(r'\[([^\]]*)\]\s*([^,\[]+)', text):
            attributes = [a.strip() for a in re.split(r',(?![^(]*\))', match.group(1))]
            words = match.group(2).replace('*', '* ').split()
            name = words[-1] if len(words) > 1 else None
            type_name = ''.join(words[:-1] if name else words).replace('*', '')
            parameters.append(Parameter(attributes, type_name, name))
        return parameters

    def constant(self, name):
        for enumeration in self.enumerations.values():
            for constant, value in enumeration.constants:
                if constant == name:
                    return enumeration, value
        return None
