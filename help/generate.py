#!/usr/bin/python3
"""Builds the reference of the automation interface from the configured IDL and the prose in help/topics.

The IDL gives every name, kind, DISPID, parameter, default, help string and help context; the prose gives
only what each member means. The build fails when a member, parameter, enumeration or constant has no
prose, or when the prose names something that the interface lacks.

  generate.py IDL TOPICS --html DIR          HTML topics, contents, index and the .hhp project
  generate.py IDL TOPICS --markdown DIR      the same reference as Markdown pages
  generate.py IDL TOPICS --examples DIR      the VBScript examples as one script, and their documented output
"""
import argparse
import html
import pathlib
import re
import sys


class ProseError(Exception):
    pass


# ---------------------------------------------------------------------------------------------- the IDL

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

        body = re.search(r'interface\s+(\w+)\s*:\s*IDispatch\s*\{(.*?)\n\s*\};', text, re.S)
        self.interface_name = body.group(1)
        self.members = {}
        for match in re.finditer(r'\[([^\]]*)\]\s*HRESULT\s+(\w+)\s*\((.*?)\)\s*;', body.group(2), re.S):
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


# -------------------------------------------------------------------------------------------- the prose

class Topic:
    """One topic: a member, an enumeration or a concept, with its prose lines."""

    def __init__(self, key, title, kind, page, lines):
        self.key = key          # the member or enumeration name, or the concept's id
        self.title = title
        self.kind = kind        # 'member', 'enumeration' or 'concept'
        self.page = page        # the prose file, and the Markdown page, that holds it
        self.lines = lines

    @property
    def html_file(self):
        return self.key + '.htm'


class Page:
    def __init__(self, stem, title, order):
        self.stem = stem
        self.title = title
        self.order = order
        self.topics = []


class Reference:
    def __init__(self, interface, topics_dir):
        self.interface = interface
        self.pages = []
        self.topics = {}
        for path in sorted(pathlib.Path(topics_dir).glob('*.md')):
            self._read(path)
        self.pages.sort(key=lambda page: page.order)
        self._check()

    def _read(self, path):
        lines = path.read_text(encoding='utf-8').splitlines()
        header = re.fullmatch(r'# (.+?) \{order=(\d+)\}', lines[0]) if lines else None
        if not header:
            raise ProseError(f'{path.name}: the first line must be "# Page title {{order=N}}"')
        page = Page(path.stem, header.group(1), int(header.group(2)))
        self.pages.append(page)
        topic = None
        for number, line in enumerate(lines[1:], start=2):
            heading = re.fullmatch(r'## (.+)', line)
            if not heading:
                if topic:
                    topic.lines.append(line)
                elif line.strip():
                    raise ProseError(f'{path.name}:{number}: text before the first topic')
                continue
            topic = self._topic(path.name, number, heading.group(1), page)
            if topic.key in self.topics:
                raise ProseError(f'{path.name}:{number}: a second topic for {topic.key}')
            self.topics[topic.key] = topic
            page.topics.append(topic)

    def _topic(self, file_name, number, heading, page):
        concept = re.fullmatch(r'(.+?) \{#([a-z0-9-]+)\}', heading)
        if concept:
            return Topic(concept.group(2), concept.group(1), 'concept', page, [])
        if heading in self.interface.members:
            member = self.interface.members[heading]
            return Topic(heading, f'{heading} {member.kind_word}', 'member', page, [])
        if heading in self.interface.enumerations:
            return Topic(heading, f'{heading} enumeration', 'enumeration', page, [])
        raise ProseError(f'{file_name}:{number}: "{heading}" is no member or enumeration of '
                         f'{self.interface.interface_name} (a concept topic needs an id: "Title {{#id}}")')

    def _check(self):
        for name in list(self.interface.members) + list(self.interface.enumerations):
            if name not in self.topics:
                raise ProseError(f'{name} has no prose in help/topics')
        files = [topic.html_file.lower() for topic in self.topics.values()]
        if len(set(files)) != len(files):
            raise ProseError('two topics share a file name; help files ignore the case of names')
        if 'overview' not in self.topics:
            raise ProseError('no overview topic ("... {#overview}") for the library help context')
        for topic in self.topics.values():
            if topic.kind == 'member':
                self._check_items(topic, [p.name for p in self.interface.members[topic.key].described_parameters],
                                  'Parameters', 'parameter')
            elif topic.kind == 'enumeration':
                self._check_items(topic, [c for c, _ in self.interface.enumerations[topic.key].constants],
                                  'Constants', 'constant')
            for line in topic.lines:
                for target in re.findall(r'\[\[([^\]|]+)(?:\|[^\]]*)?\]\]', line):
                    self.link_target(topic, target)
                for code in re.findall(r'`(qrv\w+)`', line):
                    if code not in self.interface.enumerations and not self.interface.constant(code):
                        raise ProseError(f'{topic.key}: `{code}` is no enumeration or constant of the library')

    @staticmethod
    def items(topic, section):
        """The "- `Name`: text" items of a "### Section" of the topic, with their continuation lines."""
        items = {}
        inside = False
        current = None
        for line in topic.lines:
            if line.startswith('### '):
                inside = line[4:].strip() == section
                current = None
                continue
            if not inside:
                continue
            item = re.fullmatch(r'- `(\w+)`: (.*)', line)
            if item:
                if item.group(1) in items:
                    raise ProseError(f'{topic.key}: {item.group(1)} is described twice')
                current = item.group(1)
                items[current] = item.group(2)
            elif current and line.startswith('  ') and line.strip():
                items[current] += ' ' + line.strip()
            elif line.strip():
                raise ProseError(f'{topic.key}: "### {section}" holds only "- `Name`: text" items')
        return items

    def _check_items(self, topic, names, section, what):
        items = self.items(topic, section)
        for name in names:
            if name not in items:
                raise ProseError(f'{topic.key}: the {what} {name} has no prose under "### {section}"')
        for name in items:
            if name not in names:
                raise ProseError(f'{topic.key}: "### {section}" names {name}, which {topic.key} lacks')

    def link_target(self, topic, target):
        if target not in self.topics:
            raise ProseError(f'{topic.key}: [[{target}]] names no topic')
        return self.topics[target]

    def examples(self):
        """Each VBScript example with its documented output: (topic, code lines, output lines)."""
        found = []
        for topic in self.topics.values():
            blocks = fenced_blocks(topic.lines)
            for index, (language, code) in enumerate(blocks):
                if language != 'vb':
                    continue
                if index + 1 >= len(blocks) or blocks[index + 1][0] != 'output':
                    raise ProseError(f'{topic.key}: a VBScript example without its ```output block')
                found.append((topic, code, blocks[index + 1][1]))
        return found


def fenced_blocks(lines):
    blocks = []
    index = 0
    while index < len(lines):
        fence = re.fullmatch(r'```(\w*)', lines[index])
        if fence:
            end = lines.index('```', index + 1)
            blocks.append((fence.group(1), lines[index + 1:end]))
            index = end
        index += 1
    return blocks


# ------------------------------------------------------------------------------------ generated headers

VB_TYPES = {'VARIANT': 'Variant', 'short': 'Integer', 'long': 'Long', 'VARIANT_BOOL': 'Boolean', 'BSTR': 'String'}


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


def default_text(interface, parameter):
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
        return 'the object\'s [[Value]]'
    return '' if parameter.output else 'required'


# -------------------------------------------------------------------------------------------- renderers

class Renderer:
    """Turns the prose's small Markdown into the target format; links know where each topic lives."""

    def __init__(self, reference):
        self.reference = reference
        self.interface = reference.interface

    def topic_body(self, topic):
        out = self.member_header(topic) if topic.kind == 'member' else self.header(topic, None, None, [])
        out += self.blocks(topic, topic.lines)
        return out

    def member_header(self, topic):
        member = self.interface.members[topic.key]
        documented = member.documented
        facts = [f'DISPID {documented.dispid}', f'help context {documented.helpcontext}']
        if member.is_property:
            facts.insert(0, 'read-write' if member.writable else 'read-only')
        if documented.hidden:
            facts.append('hidden')
        result = member.result
        if result:
            facts.append('result ' + self.type_ref(topic, result.type_name))
        return self.header(topic, documented.helpstring, syntax(member), facts)

    def section_items(self, topic, section):
        """The table that replaces the prose's parameter or constant items."""
        items = self.reference.items(topic, section)
        if topic.kind == 'member':
            rows = [(p.name, self.type_ref(topic, p.type_name) + (' (out)' if p.output else ''),
                     self.inline(topic, default_text(self.interface, p)), self.inline(topic, items[p.name]))
                    for p in self.interface.members[topic.key].described_parameters]
            return self.table(['Parameter', 'Type', 'Default', 'Meaning'], rows, topic.key)
        rows = [(name, str(value), self.inline(topic, items[name]))
                for name, value in self.interface.enumerations[topic.key].constants]
        return self.table(['Constant', 'Value', 'Meaning'], rows, topic.key)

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
                if title in ('Parameters', 'Constants'):
                    out += self.section_items(topic, title)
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
                        entries[-1] += ' ' + lines[index].strip()
                    index += 1
                out += self.list_block(ordered, [self.inline(topic, e) for e in entries])
                continue
            if line.strip():
                end = index
                while end < len(lines) and lines[end].strip() and not re.match(r'(```|### |\||- |\d+\. )', lines[end]):
                    end += 1
                out += self.paragraph(self.inline(topic, ' '.join(l.strip() for l in lines[index:end])))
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
                out.append(self.link(topic, target, text or (linked.title if linked.kind == 'concept' else target)))
            elif part.startswith('**'):
                out.append(self.bold(part[2:-2]))
            else:
                out.append(self.text(part))
        return ''.join(out)


class HtmlRenderer(Renderer):
    def page(self, topic):
        body = self.topic_body(topic)
        return '\n'.join([
            '<!DOCTYPE html>',
            '<html lang="en">',
            '<head>',
            '<meta charset="utf-8">',
            f'<title>{html.escape(topic.title)}</title>',
            '<link rel="stylesheet" href="reference.css">',
            '</head>',
            '<body>',
            f'<p class="trail"><a href="overview.htm">{html.escape(self.interface.library_name)}</a> &gt; '
            f'{html.escape(topic.page.title)}</p>',
            *body,
            '</body>',
            '</html>',
            ''])

    def header(self, topic, helpstring, syntax_line, facts):
        out = [f'<h1>{html.escape(topic.title)}</h1>']
        if helpstring:
            out.append(f'<p class="helpstring">{html.escape(helpstring)}</p>')
        if syntax_line:
            out.append(f'<pre class="syntax">{html.escape(syntax_line)}</pre>')
        if facts:
            out.append(f'<p class="facts">{" &middot; ".join(facts)}</p>')
        return out

    def subheading(self, title):
        return [f'<h2>{html.escape(title)}</h2>']

    def code_block(self, language, lines):
        label = {'vb': 'VBScript', 'output': 'Output'}.get(language)
        out = [f'<p class="label">{label}</p>'] if label else []
        return out + [f'<pre class="{language or "text"}">' + html.escape('\n'.join(lines)) + '</pre>']

    def table(self, header, rows, anchor_topic, header_inline=html.escape):
        out = ['<table>', '<tr>' + ''.join(f'<th>{header_inline(h)}</th>' for h in header) + '</tr>']
        for row in rows:
            anchor = f' id="{row[0]}"' if anchor_topic else ''
            first = f'<code>{html.escape(row[0])}</code>' if anchor_topic else row[0]
            out.append(f'<tr{anchor}><td>{first}</td>' + ''.join(f'<td>{cell}</td>' for cell in row[1:]) + '</tr>')
        return out + ['</table>']

    def list_block(self, ordered, entries):
        tag = 'ol' if ordered else 'ul'
        return [f'<{tag}>'] + [f'<li>{entry}</li>' for entry in entries] + [f'</{tag}>']

    def paragraph(self, text):
        return [f'<p>{text}</p>']

    def code(self, text):
        return f'<code>{html.escape(text)}</code>'

    def bold(self, text):
        return f'<strong>{html.escape(text)}</strong>'

    def text(self, text):
        return html.escape(text, quote=False)

    def link(self, topic, target, text):
        return f'<a href="{self.reference.topics[target].html_file}">{html.escape(text)}</a>'


class MarkdownRenderer(Renderer):
    def page(self, page):
        out = [f'# {page.title}', '',
               f'<!-- Written by help/generate.py from help/topics/{page.stem}.md and the IDL; edit those. -->', '']
        out.append(' · '.join(f'[{p.title}]({p.stem}.md)' for p in self.reference.pages))
        out.append('')
        for topic in page.topics:
            out += [f'<a id="{topic.key}"></a>', '']
            out += self.topic_body(topic)
        while out[-1] == '':
            out.pop()
        return '\n'.join(out) + '\n'

    def header(self, topic, helpstring, syntax_line, facts):
        out = [f'## {topic.title}', '']
        if helpstring:
            out += [f'*{helpstring}*', '']
        if syntax_line:
            out += ['```', syntax_line, '```', '']
        return out + ([' · '.join(facts), ''] if facts else [])

    def subheading(self, title):
        return [f'### {title}', '']

    def code_block(self, language, lines):
        label = {'vb': 'VBScript:', 'output': 'Output:'}.get(language)
        out = [label, ''] if label else []
        return out + ['```' + ('vb' if language == 'vb' else 'text'), *lines, '```', '']

    def table(self, header, rows, anchor_topic, header_inline=None):
        cells = [header_inline(h) for h in header] if header_inline else header
        out = ['| ' + ' | '.join(cells) + ' |', '|' + '---|' * len(header)]
        for row in rows:
            first = f'`{row[0]}`' if anchor_topic else row[0]
            out.append('| ' + ' | '.join([first, *row[1:]]) + ' |')
        return out + ['']

    def list_block(self, ordered, entries):
        return [(f'{n}. ' if ordered else '- ') + entry for n, entry in enumerate(entries, start=1)] + ['']

    def paragraph(self, text):
        return [text, '']

    def code(self, text):
        return f'`{text}`'

    def bold(self, text):
        return f'**{text}**'

    def text(self, text):
        return text.replace('|', '\\|')

    def link(self, topic, target, text):
        linked = self.reference.topics[target]
        return f'[{text}]({linked.page.stem}.md#{linked.key})'


# --------------------------------------------------------------------------------------------- writers

def write_html(reference, out_dir, source_dir):
    interface = reference.interface
    renderer = HtmlRenderer(reference)
    out_dir.mkdir(parents=True, exist_ok=True)
    for topic in reference.topics.values():
        (out_dir / topic.html_file).write_text(renderer.page(topic), encoding='utf-8')
    (out_dir / 'reference.css').write_text((source_dir / 'reference.css').read_text(encoding='utf-8'),
                                          encoding='utf-8')
    stem = pathlib.Path(interface.helpfile).stem

    def sitemap_entry(name, local):
        return (f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(name)}">'
                f'<param name="Local" value="{local}"></OBJECT>')

    contents = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', '<HTML>', '<BODY>', '<UL>']
    for page in reference.pages:
        contents.append(sitemap_entry(page.title, page.topics[0].html_file))
        contents.append('<UL>')
        contents += [sitemap_entry(topic.title, topic.html_file) for topic in page.topics]
        contents.append('</UL>')
    contents += ['</UL>', '</BODY>', '</HTML>', '']
    (out_dir / f'{stem}.hhc').write_text('\n'.join(contents), encoding='utf-8')

    keywords = []
    for topic in reference.topics.values():
        keywords.append((topic.key if topic.kind != 'concept' else topic.title, topic.html_file))
        if topic.kind == 'enumeration':
            keywords += [(name, f'{topic.html_file}#{name}') for name, _ in interface.enumerations[topic.key].constants]
    index = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', '<HTML>', '<BODY>', '<UL>']
    index += [sitemap_entry(name, local) for name, local in sorted(keywords, key=lambda k: k[0].lower())]
    index += ['</UL>', '</BODY>', '</HTML>', '']
    (out_dir / f'{stem}.hhk').write_text('\n'.join(index), encoding='utf-8')

    # The context map: [MAP] takes only "#define NAME number" lines, and each alias names a [FILES] entry.
    contexts = [('IDH_OVERVIEW', interface.helpcontext, 'overview.htm')]
    for member in interface.members.values():
        contexts.append((f'IDH_{member.name.upper()}', member.documented.helpcontext, f'{member.name}.htm'))
    project = ['[OPTIONS]', f'Compiled file={interface.helpfile}', f'Contents file={stem}.hhc',
               f'Index file={stem}.hhk', 'Default topic=overview.htm',
               f'Title={interface.library_helpstring} reference', 'Language=0x409 English (United States)',
               'Binary TOC=No', 'Binary Index=Yes', 'Full-text search=Yes', '', '[FILES]']
    project += sorted(topic.html_file for topic in reference.topics.values())
    project += ['reference.css', '', '[ALIAS]']
    project += [f'{name}={file}' for name, _, file in contexts]
    project += ['', '[MAP]']
    project += [f'#define {name} {context}' for name, context, _ in contexts]
    (out_dir / f'{stem}.hhp').write_text('\n'.join(project) + '\n', encoding='utf-8')


def write_markdown(reference, out_dir):
    renderer = MarkdownRenderer(reference)
    out_dir.mkdir(parents=True, exist_ok=True)
    for page in reference.pages:
        (out_dir / f'{page.stem}.md').write_text(renderer.page(page), encoding='utf-8')


def write_examples(reference, out_dir):
    """One VBScript that runs every example in a procedure of its own, and the output the prose promises."""
    out_dir.mkdir(parents=True, exist_ok=True)
    script = ['\' Every example of the reference, each in its own procedure so that its On Error stays its own.']
    expected = []
    for number, (topic, code, output) in enumerate(reference.examples(), start=1):
        marker = f'=== example {number}: {topic.key}'
        script += [f'Sub Example{number}', *('    ' + line for line in code), 'End Sub',
                   f'WScript.Echo "{marker}"', f'Example{number}']
        expected += [marker, *output]
    script.append('WScript.Echo "=== end"')
    expected.append('=== end')
    (out_dir / 'examples.vbs').write_text('\r\n'.join(script) + '\r\n', encoding='utf-8')
    (out_dir / 'examples.expected').write_text('\n'.join(expected) + '\n', encoding='utf-8')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('idl', type=pathlib.Path)
    parser.add_argument('topics', type=pathlib.Path)
    parser.add_argument('--html', type=pathlib.Path)
    parser.add_argument('--markdown', type=pathlib.Path)
    parser.add_argument('--examples', type=pathlib.Path)
    args = parser.parse_args()
    try:
        reference = Reference(Interface(args.idl.read_text(encoding='utf-8')), args.topics)
        if args.html:
            write_html(reference, args.html, pathlib.Path(__file__).parent)
        if args.markdown:
            write_markdown(reference, args.markdown)
        if args.examples:
            write_examples(reference, args.examples)
    except ProseError as error:
        print(f'generate.py: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
