"""What the HTML topics and the Markdown pages share: the header each member gets from the interface (its
syntax line, facts and parameter table) and the walk over the prose's small Markdown. A renderer for one
format supplies its blocks and inline pieces; links know where each topic lives."""
import re

from .prose import SECTIONS, join_lines

VB_TYPES = {'VARIANT': 'Variant', 'short': 'Integer', 'long': 'Long', 'VARIANT_BOOL': 'Boolean', 'BSTR': 'String'}
# The languages of the prose's code blocks; only VBScript examples run, with the output block after them.
LANGUAGES = {'vb': 'VBScript', 'vba': 'VBA', 'js': 'JScript', 'cpp': 'C++', 'output': 'Output'}


# The words the renderers add, in each language of the prose.
WORDS = {
    'en': {'Parameter': 'Parameter', 'Type': 'Type', 'Default': 'Default', 'Meaning': 'Meaning',
           'Constant': 'Constant', 'Value': 'Value', 'read-write': 'read-write', 'read-only': 'read-only',
           'help context': 'help context', 'hidden': 'hidden', 'result': 'result', 'required': 'required',
           'value': "the object's [[Value]]", 'property': 'property', 'method': 'method',
           'enumeration': 'enumeration', 'other': '日本語', 'output': 'Output'},
    'ja': {'Parameter': 'パラメーター', 'Type': '型', 'Default': '既定値', 'Meaning': '説明', 'Constant': '定数',
           'Value': '値', 'read-write': '読み書き可能', 'read-only': '読み取り専用', 'help context': 'ヘルプ コンテキスト',
           'hidden': '非表示', 'result': '戻り値', 'required': '必須', 'value': 'オブジェクトの [[Value]]',
           'property': 'プロパティ', 'method': 'メソッド', 'enumeration': '列挙型', 'other': 'English',
           'output': '出力'},
}


def topic_title(topic, language):
    """The topic's title in `language`: a member's or enumeration's name with its kind, or a concept's title."""
    if topic.kind == 'concept':
        return topic.ja_title if language == 'ja' and topic.ja_title else topic.title
    if language == 'en':
        return topic.title
    return topic.key + ' ' + WORDS['ja'][topic.title.rsplit(' ', 1)[1]]


def vb_type(type_name):
    return VB_TYPES.get(type_name, type_name)


def syntax(member):
    if member.is_property:
        getter = member.documented
        indexes = [p.name for p in getter.parameters if not p.retval]
        target = f'object.{member.name}' + (f'({", ".join(indexes)})' if indexes else '')
        return f'{target} [= value]' if member.writable else f'value = {target}'
    arguments = []
    for parameter in member.described_parameters:
        arguments.append(f'[{parameter.name}]' if parameter.optional else parameter.name)
    call = f'object.{member.name}({", ".join(arguments)})' if arguments else f'object.{member.name}'
    if not member.result:
        return call
    # pVal and pDate are the result itself; a result with a name of its own (Count) keeps it.
    result = 'result' if re.fullmatch(r'p[A-Z]\w*', member.result.name) else member.result.name
    return f'{result} = {call}'


def cpp_signatures(member):
    """Each accessor as a C++ caller of the vtable sees it: get_/put_ for a property, the result last."""
    lines = []
    for accessor in member.accessors:
        name = member.name if accessor.kind == 'method' else f'{accessor.kind}_{member.name}'
        parameters = [f'{p.type_name}{"*" if p.out else ""} {p.name or "newVal"}' for p in accessor.parameters]
        lines.append(f'HRESULT {name}({", ".join(parameters)});')
    return lines


def default_text(interface, parameter, language='en'):
    """The default as a script writer writes it: the constant's name, False, or the object's own value."""
    if parameter.default is not None:
        enumeration = interface.enumerations.get(parameter.type_name)
        if enumeration:
            for name, value in enumeration.constants:
                if value == int(parameter.default):
                    return f'`{name}` ({value})'
        if parameter.type_name == 'VARIANT_BOOL':
            return '`False`' if int(parameter.default) == 0 else '`True`'
        return f'`{parameter.default}`'
    if parameter.optional and parameter.type_name == 'VARIANT':
        return WORDS[language]['value']
    return '' if parameter.out else WORDS[language]['required']


class Renderer:
    """Turns the prose's small Markdown into the target format."""

    def __init__(self, reference, language='en'):
        self.reference = reference
        self.interface = reference.interface
        self.language = language
        self.words = WORDS[language]

    def title(self, topic):
        return topic_title(topic, self.language)

    def topic_body(self, topic):
        out = self.member_header(topic) if topic.kind == 'member' else self.header(topic, None, None, [], [])
        out += self.blocks(topic, topic.text(self.language))
        return out

    def member_header(self, topic):
        member = self.interface.members[topic.key]
        documented = member.documented
        words = self.words
        facts = [f'DISPID {documented.dispid}', f'{words["help context"]} {documented.helpcontext}']
        if member.is_property:
            facts.insert(0, words['read-write'] if member.writable else words['read-only'])
        if documented.hidden:
            facts.append(words['hidden'])
        result = member.result
        if result:
            facts.append(f'{words["result"]} ' + self.type_ref(topic, result.type_name))
        # The help string is the type library's, which is English.
        helpstring = documented.helpstring if self.language == 'en' else None
        return self.header(topic, helpstring, syntax(member), facts, cpp_signatures(member))

    def section_items(self, topic, section):
        """The table that replaces the prose's parameter or constant items."""
        language = self.language if topic.ja_lines is not None else 'en'
        items = self.reference.items(topic, section, language)
        words = self.words
        if topic.kind == 'member':
            rows = [(p.name, self.type_ref(topic, p.type_name) + (' (out)' if p.out else ''),
                     self.inline(topic, default_text(self.interface, p, self.language)),
                     self.inline(topic, items[p.name]))
                    for p in self.interface.members[topic.key].described_parameters]
            return self.table([words['Parameter'], words['Type'], words['Default'], words['Meaning']], rows, topic.key)
        rows = [(name, str(value), self.inline(topic, items[name]))
                for name, value in self.interface.enumerations[topic.key].constants]
        return self.table([words['Constant'], words['Value'], words['Meaning']], rows, topic.key)

    def type_ref(self, topic, type_name):
        if type_name in self.interface.enumerations:
            return self.link(topic, type_name, type_name)
        return vb_type(type_name)

    def blocks(self, topic, lines):
        out = []
        index = 0
        while index < len(lines):
            line = lines[index]
            fence = re.fullmatch(r'```(\w*)', line)
            if fence:
                end = lines.index('```', index + 1)
                out += self.code_block(fence.group(1), lines[index + 1:end])
                index = end + 1
                continue
            if line.startswith('### '):
                title = line[4:].strip()
                out += self.subheading(title)
                index += 1
                section = next((s for s, names in SECTIONS.items() if title in names.values()), None)
                if section:
                    out += self.section_items(topic, section)
                    while index < len(lines) and not lines[index].startswith('### '):
                        index += 1
                continue
            if line.startswith('|'):
                end = index
                while end < len(lines) and lines[end].startswith('|'):
                    end += 1
                rows = [[cell.strip() for cell in row.strip('|').split('|')] for row in lines[index:end]]
                out += self.table(rows[0], [[self.inline(topic, c) for c in row] for row in rows[2:]], None,
                                  header_inline=lambda cell: self.inline(topic, cell))
                index = end
                continue
            item = re.match(r'(- |\d+\. )', line)
            if item:
                ordered = item.group(1) != '- '
                entries = []
                while index < len(lines) and (re.match(r'(- |\d+\. )', lines[index]) or
                                              (lines[index].startswith('  ') and lines[index].strip())):
                    if re.match(r'(- |\d+\. )', lines[index]):
                        entries.append(re.sub(r'^(- |\d+\. )', '', lines[index]))
                    else:
                        entries[-1] = join_lines([entries[-1], lines[index]])
                    index += 1
                out += self.list_block(ordered, [self.inline(topic, e) for e in entries])
                continue
            if line.strip():
                end = index
                while end < len(lines) and lines[end].strip() and not re.match(r'(```|### |\||- |\d+\. )', lines[end]):
                    end += 1
                out += self.paragraph(self.inline(topic, join_lines(lines[index:end])))
                index = end
                continue
            index += 1
        return out

    def inline(self, topic, text):
        parts = re.split(r'(`[^`]+`|\[\[[^\]]+\]\]|\*\*[^*]+\*\*)', text)
        out = []
        for part in parts:
            if part.startswith('`') and part.endswith('`') and len(part) > 1:
                out.append(self.code(part[1:-1]))
            elif part.startswith('[['):
                target, _, text = part[2:-2].partition('|')
                linked = self.reference.link_target(topic, target)
                shown = self.title(linked) if linked.kind == 'concept' else target
                out.append(self.link(topic, target, text or shown))
            elif part.startswith('**'):
                out.append(self.bold(part[2:-2]))
            else:
                out.append(self.text(part))
        return ''.join(out)
