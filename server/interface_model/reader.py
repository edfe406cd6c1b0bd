"""Reads an IDL text into a Library. Comments are dropped by the tokenizer, which knows strings, so that a
"//" inside a helpstring (a URL) stays text."""
import re

from .model import Accessor, Enumeration, Interface, Library, ModelError, Parameter

TOKEN = re.compile(r'''
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>0[xX][0-9A-Fa-f]+|\d+)
  | (?P<mark>[^\s\w"])
''', re.S | re.X)

# The slot after the last method of the standard bases.
FIRST_SLOT = {'IUnknown': 3, 'IDispatch': 7}
KINDS = {'propget': 'get', 'propput': 'put', 'propputref': 'putref'}


class Token:
    def __init__(self, kind, text, start, end, line):
        self.kind, self.text, self.start, self.end, self.line = kind, text, start, end, line


def tokens(text, file_name):
    found = []
    line = 1
    position = 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match or (match.lastgroup == 'mark' and text.startswith(('/*', '"'), position)):
            what = 'comment' if text.startswith('/*', position) else 'string'
            raise ModelError(f'{file_name}:{line}: an unterminated {what}')
        if match.lastgroup not in ('space', 'comment'):
            found.append(Token(match.lastgroup, match.group(), match.start(), match.end(), line))
        line += match.group().count('\n')
        position = match.end()
    return found


def unquote(text):
    return re.sub(r'\\(.)', r'\1', text[1:-1])


class Reader:
    def __init__(self, text, file_name):
        self.text = text
        self.file_name = file_name
        self.tokens = tokens(text, file_name)
        self.position = 0
        self.library = Library(file_name)
        self.end_slots = dict(FIRST_SLOT)

    # --------------------------------------------------------------------------------------- tokens

    def fail(self, message, token=None):
        """Raises the message at the token's line: by default the next one's, at the end the last one's."""
        token = token or self.peek() or (self.tokens[-1] if self.tokens else None)
        raise ModelError(f'{self.file_name}:{token.line if token else 1}: {message}')

    def peek(self, ahead=0):
        at = self.position + ahead
        return self.tokens[at] if at < len(self.tokens) else None

    def next(self):
        token = self.peek()
        if token is None:
            self.fail('the IDL ends early')
        self.position += 1
        return token

    def at(self, text):
        token = self.peek()
        return token is not None and token.text == text

    def expect(self, text):
        token = self.next()
        if token.text != text:
            self.fail(f'"{text}" expected, "{token.text}" found', token)
        return token

    def word(self):
        token = self.next()
        if token.kind != 'word':
            self.fail(f'a name expected, "{token.text}" found', token)
        return token.text

    def skip_parenthesised(self):
        self.expect('(')
        depth = 1
        while depth:
            token = self.next()
            depth += {'(': 1, ')': -1}.get(token.text, 0)

    # ----------------------------------------------------------------------------------- attributes

    def attributes(self):
        """[name, name(value), ...] as [(name, value)]: a string unquoted, an integer as int, else the text."""
        if not self.at('['):
            return []
        self.expect('[')
        found = []
        while not self.at(']'):
            name = self.word()
            value = None
            if self.at('('):
                value = self.attribute_value()
            found.append((name, value))
            if not self.at(']'):
                self.expect(',')
        self.expect(']')
        return found

    def attribute_value(self):
        self.expect('(')
        inside = []
        depth = 1
        while True:
            token = self.next()
            depth += {'(': 1, ')': -1}.get(token.text, 0)
            if depth == 0:
                break
            inside.append(token)
        if not inside:
            return ''
        if len(inside) == 1 and inside[0].kind == 'string':
            return unquote(inside[0].text)
        raw = self.text[inside[0].start:inside[-1].end]
        return int(raw, 0) if re.fullmatch(r'-?(?:0[xX][0-9A-Fa-f]+|\d+)', raw) else raw

    # ------------------------------------------------------------------------------------ the file

    def read(self):
        while self.peek():
            attributes = self.attributes()
            token = self.next()
            if token.text == 'import':
                self.next()
                self.expect(';')
            elif token.text == 'const':
                while self.next().text != ';':
                    pass
            elif token.text == 'cpp_quote':
                self.skip_parenthesised()
            elif token.text == 'library':
                self.read_library(attributes)
            elif token.text == 'interface':
                self.read_interface(attributes, token)
            elif token.text == 'typedef':
                self.read_typedef(token)
            else:
                self.fail(f'"{token.text}" is nothing this reader knows', token)
        if self.library.name is None:
            self.fail('no library')
        return self.library

    def read_library(self, attributes):
        if self.library.name is not None:
            self.fail('a second library')
        self.library.name = self.word()
        self.library.attributes = attributes
        self.expect('{')
        while not self.at('}'):
            attributes = self.attributes()
            token = self.next()
            if token.text == 'importlib':
                self.skip_parenthesised()
                self.expect(';')
            elif token.text == 'typedef':
                self.read_typedef(token)
            elif token.text == 'interface':
                self.read_interface(attributes, token)
            elif token.text == 'coclass':
                self.read_coclass(attributes)
            else:
                self.fail(f'"{token.text}" is nothing this reader knows inside a library', token)
        self.expect('}')
        if self.at(';'):
            self.next()

    def read_typedef(self, start):
        self.attributes()
        if self.word() != 'enum':
            self.fail('only enumerations are read from a typedef', start)
        if not (self.peek() and self.peek().kind == 'word'):
            self.fail('an enumeration without a tag: write "typedef enum qrvXConst { ... } qrvXConst;" '
                      '(widl makes the untagged form an alias and an anonymous enumeration)', start)
        tag = self.word()
        self.expect('{')
        constants = []
        value = -1
        while not self.at('}'):
            name = self.word()
            if self.at('='):
                self.next()
                sign = 1
                if self.at('-'):
                    self.next()
                    sign = -1
                number = self.next()
                if number.kind != 'number':
                    self.fail(f'{tag}.{name}: a number expected, "{number.text}" found', number)
                value = sign * int(number.text, 0)
            else:
                value += 1
            constants.append((name, value))
            if not self.at('}'):
                self.expect(',')
        self.expect('}')
        name = self.word()
        if name != tag:
            self.fail(f'enumeration {tag} is typedef\'d as {name}; the two names must be one', start)
        self.expect(';')
        if tag in self.library.enumerations:
            self.fail(f'a second enumeration {tag}', start)
        self.library.enumerations[tag] = Enumeration(tag, constants, start.line)
        self.library.types.append((tag, 'enum'))

    def read_interface(self, attributes, start):
        name = self.word()
        if self.at(';'):
            self.next()
            return
        self.expect(':')
        base = self.word()
        if base not in self.end_slots:
            self.fail(f'{name} derives from {base}, which the IDL does not define before it', start)
        if self.library.interface(name):
            self.fail(f'a second interface {name}', start)
        interface = Interface(self.library, name, base, attributes, self.end_slots[base], start.line)
        self.expect('{')
        while not self.at('}'):
            self.read_accessor(interface)
        self.expect('}')
        self.expect(';')
        self.library.interfaces.append(interface)
        self.library.types.append((name, 'interface'))
        self.end_slots[name] = interface.end_slot

    def read_accessor(self, interface):
        start = self.peek()
        attributes = self.attributes()
        returned = self.word()
        name = self.word()
        where = f'{interface.name}.{name}'
        if returned != 'HRESULT':
            self.fail(f'{where} returns {returned}; a member of a dual interface returns HRESULT', start)
        kinds = [KINDS[a] for a, _ in attributes if a in KINDS]
        if len(kinds) > 1:
            self.fail(f'{where} is marked both {kinds[0]} and {kinds[1]}', start)
        dispid = next((value for a, value in attributes if a == 'id'), None)
        if not isinstance(dispid, int):
            self.fail(f'{where} has no numeric id(...): every member is given its DISPID', start)
        self.expect('(')
        parameters = []
        if self.at('void') and self.peek(1).text == ')':
            self.next()
        while not self.at(')'):
            parameters.append(self.read_parameter(where))
            if not self.at(')'):
                self.expect(',')
        self.expect(')')
        self.expect(';')
        interface.accessors.append(Accessor(interface, name, kinds[0] if kinds else 'method', dispid,
                                            interface.first_slot + len(interface.accessors), attributes,
                                            parameters, start.line))

    def read_parameter(self, where):
        attributes = self.attributes()
        words = []
        pointers = 0
        start = self.peek()
        while not (self.at(',') or self.at(')')):
            token = self.next()
            if token.text == '*':
                pointers += 1
            elif token.kind == 'word':
                words.append(token)
            else:
                self.fail(f'{where}: "{token.text}" in a parameter', token)
        if not words:
            self.fail(f'{where}: a parameter without a type', start)
        # The name follows the type (after its pointers, if any); a put accessor's value may go unnamed.
        named = len(words) > 1
        name = words[-1].text if named else None
        type_words = words[:-1] if named else words
        return Parameter(name, ' '.join(w.text for w in type_words), pointers, attributes)

    def read_coclass(self, attributes):
        name = self.word()
        implemented = []
        self.expect('{')
        while not self.at('}'):
            interface_attributes = self.attributes()
            self.expect('interface')
            implemented.append((self.word(), interface_attributes))
            self.expect(';')
        self.expect('}')
        if self.at(';'):
            self.next()
        self.library.coclasses.append((name, attributes, implemented))
        self.library.types.append((name, 'coclass'))


def read(text, file_name='<idl>'):
    return Reader(text, file_name).read()
