#!/usr/bin/python3
"""Checks of the help file and the reference, each a subcommand that exits non-zero with its findings:

  check_help.py docs GENERATOR IDL TOPICS DOCS
      the committed Markdown pages are what the generator package (its folder) writes now
  check_help.py map IDL WINE_SH ARCH PREFIX HELP_CONTEXTS_EXE CHM
      the built type library holds the help contexts the IDL gives, and each resolves, in the compiled file's
      own context map, to a present topic that names its member; every link, anchor, contents and index
      entry resolves
  check_help.py open IDL RUN_IN_DESKTOP WINE_SH ARCH PREFIX HELP_CONTEXTS_EXE OPEN_CONTEXT_EXE CHM
      the system's help viewer, asked for a context, navigates to the topic of that member
  check_help.py examples CLIENT_SH ARCH PREFIX SCRIPT EXPECTED
      every example of the reference prints what the reference says it prints
  check_help.py language TOPICS CHM
      the file is Japanese with its code page, so that the viewer shows its titles, contents and index
      right; every topic page holds its Japanese and English text; every index word of the prose is in
      the index and the keyword index; full-text search finds every Japanese index word in its topic

The compiled file is read with Debian's chmlib binding, not with anything the generator wrote; the IDL
with the interface model (server/interface_model).
"""
import difflib
import filecmp
import html
import os
import pathlib
import posixpath
import re
import subprocess
import sys
import tempfile

SERVER = pathlib.Path(__file__).resolve().parents[2] / 'server'
sys.path.insert(0, str(SERVER))
from interface_model import load  # noqa: E402

failures = []


def fail(message):
    failures.append(message)


def finish(what):
    for message in failures:
        print(f'FAIL: {message}')
    if failures:
        return 1
    print(f'{what}: passed')
    return 0


def run(command, env=None):
    """Runs a command with its output in files: a wineserver started by the first Wine process inherits pipes
    and would keep them open long after the program ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.call(command, stdout=out, stderr=err, env=env)
        out.seek(0)
        err.seek(0)
        return status, out.read().decode('utf-8', 'replace'), err.read().decode('utf-8', 'replace')


def windows_path(path):
    return 'Z:' + str(pathlib.Path(path).resolve()).replace('/', '\\')


# ----------------------------------------------------------------------------- the type library's view

class LibraryHelp:
    """What help_contexts.exe read from the type library of the built DLL."""

    def __init__(self, wine_sh, arch, prefix, exe):
        status, out, err = run([wine_sh, arch, prefix, exe])
        if status != 0:
            raise SystemExit(f'FAIL: help_contexts exited with {status}: {err}')
        self.members = []       # (kind, context, name)
        self.enumerations = []
        self.context = None
        self.help_file = None
        for line in out.splitlines():
            words = line.split()
            if words[:1] == ['library']:
                self.context, self.help_file = int(words[1]), words[2]
            elif words[:1] == ['member']:
                self.members.append((words[1], int(words[2]), words[3]))
            elif words[:1] == ['enum']:
                self.enumerations.append(words[1])
        if self.context is None or not self.members or not self.enumerations:
            raise SystemExit(f'FAIL: help_contexts printed no library, members or enumerations:\n{out}')

    def context_of(self, name):
        return next(context for kind, context, member in self.members if member == name and kind != 'put')


# --------------------------------------------------------------------------------------- the .chm file

# The ANSI code page that the viewer reads a help file's texts in, by the file's language.
CODE_PAGES = {0x411: 'cp932', 0x409: 'cp1252'}


class HelpFile:
    def __init__(self, path):
        from chm import chm, chmlib
        self.chmlib = chmlib
        self.file = chm.CHMFile()
        if not self.file.LoadCHM(str(path).encode()):
            raise SystemExit(f'FAIL: {path} is no readable help file')
        self.encoding = CODE_PAGES.get(self.file.lcid, 'cp1252')

    def read(self, name):
        """The object at `name` (a path inside the file, with or without its leading slash), or None."""
        status, unit = self.file.ResolveObject(('/' + name.lstrip('/')).encode())
        if status != self.chmlib.CHM_RESOLVE_SUCCESS:
            return None
        size, data = self.file.RetrieveObject(unit)
        return data if size == unit.length else None

    def topics(self):
        names = []

        def collect(_file, unit, _context):
            if unit.path.lower().endswith(b'.htm'):
                names.append(unit.path.decode())
            return self.chmlib.CHM_ENUMERATOR_CONTINUE

        self.chmlib.chm_enumerate(self.file.file, self.chmlib.CHM_ENUMERATE_NORMAL, collect, None)
        return sorted(names)

    def context_map(self):
        """Context number to topic path, from the #IVB table and the #STRINGS it points into."""
        table, strings = self.read('#IVB'), self.read('#STRINGS')
        if table is None or strings is None:
            fail('the help file holds no context map (#IVB, #STRINGS)')
            return {}
        size = int.from_bytes(table[0:4], 'little')
        mapped = {}
        for offset in range(4, 4 + size, 8):
            context = int.from_bytes(table[offset:offset + 4], 'little')
            at = int.from_bytes(table[offset + 4:offset + 8], 'little')
            mapped[context] = strings[at:strings.index(b'\0', at)].decode()
        return mapped

    def home(self):
        return self.file.home.decode().lstrip('/')

    def title(self, name):
        data = self.read(name)
        found = re.search(rb'<title>(.*?)</title>', data or b'', re.S | re.I)
        return html.unescape(found.group(1).decode(self.encoding)) if found else None

    def text(self, name):
        return self.read(name).decode(self.encoding)


def names_member(title, name):
    return title is not None and re.search(rf'(?<!\w){re.escape(name)}(?!\w)', title) is not None


def check_stored_path(what, path):
    if path.startswith('/') or re.match(r'[A-Za-z]:', path) or '\\' in path or '..' in path.split('/'):
        fail(f'{what} is stored as "{path}", not as a path inside the file')


def check_target(help_file, source, target):
    """A link from `source` to `target` ("file#anchor", relative to source's folder) must resolve."""
    page, _, anchor = target.partition('#')
    resolved = posixpath.normpath(posixpath.join(posixpath.dirname(source), page)) if page else source
    data = help_file.read(resolved)
    if data is None:
        fail(f'{source}: link to {target}: no such topic in the file')
    elif anchor and not re.search(rb'\b(?:id|name)="' + re.escape(anchor.encode()) + rb'"', data):
        fail(f'{source}: link to {target}: no anchor "{anchor}" there')


def expected_contexts(model):
    """(kind, context, name) of every accessor as help_contexts prints it: a put accessor answers with the
    context of its get accessor, which shares its DISPID."""
    documented = {name: member.documented.helpcontext or 0 for name, member in model.members.items()}
    return [('put' if a.kind in ('put', 'putref') else a.kind, documented[a.name], a.name) for a in model.accessors]


def check_library_contexts(library, model):
    """Names the first accessor where the built library and the IDL part: the rest follow from it."""
    def shown(row):
        return f'{row[2]} ({row[0]}) with help context {row[1]}' if row else 'nothing'

    expected = expected_contexts(model)
    for index in range(max(len(expected), len(library.members))):
        want = expected[index] if index < len(expected) else None
        got = library.members[index] if index < len(library.members) else None
        if want != got:
            fail(f'accessor {index} of the type library is {shown(got)}; the IDL gives {shown(want)}')
            return


def unassigned_context(model):
    """A help context inside the members' range that none of them has."""
    used = {context for _, context, _ in expected_contexts(model)} | {model.helpcontext}
    members = [context for context in used if context >= 21200]
    return next(number for number in range(min(members), max(members) + 2) if number not in used)


def check_map(args):
    idl, wine_sh, arch, prefix, contexts_exe, chm_path = args
    library = LibraryHelp(wine_sh, arch, prefix, contexts_exe)
    check_library_contexts(library, load(idl))
    help_file = HelpFile(chm_path)
    if library.help_file != pathlib.Path(chm_path).name:
        fail(f'the type library names the help file {library.help_file}, the build wrote {pathlib.Path(chm_path).name}')

    mapped = help_file.context_map()
    for context, path in mapped.items():
        check_stored_path(f'context {context}', path)
    wanted = [('the library', library.context, None)]
    wanted += [(f'{kind} accessor {name}' if kind == 'get' else f'method {name}', context, name)
               for kind, context, name in library.members if kind in ('get', 'method')]
    for what, context, name in wanted:
        if context == 0:
            fail(f'{what} has no help context in the type library')
        elif context not in mapped:
            fail(f'{what}: help context {context} is not in the file\'s context map')
        elif help_file.read(mapped[context]) is None:
            fail(f'{what}: help context {context} maps to {mapped[context]}, which the file does not hold')
        elif name and not names_member(help_file.title(mapped[context]), name):
            fail(f'{what}: help context {context} opens "{help_file.title(mapped[context])}"')
        elif not name and (mapped[context] != help_file.home() or
                           'overview' not in (help_file.title(mapped[context]) or '').lower()):
            fail(f'the library\'s help context {context} opens {mapped[context]}, not the overview '
                 f'{help_file.home()}')

    topics = help_file.topics()
    titles = [help_file.title(topic) for topic in topics]
    for name in sorted({name for _, _, name in library.members} | set(library.enumerations)):
        if not any(names_member(title, name) for title in titles):
            fail(f'{name} has no topic of its own in the file')
    for topic in topics:
        check_stored_path(f'topic {topic}', topic.lstrip('/'))
        data = help_file.text(topic)
        for target in re.findall(r'\b(?:href|src)="([^"]*)"', data):
            if not re.match(r'[a-z]+:', target):
                check_target(help_file, topic.lstrip('/'), html.unescape(target))
    for what, sitemap in (('contents', help_file.file.GetTopicsTree()), ('index', help_file.file.GetIndex())):
        if not sitemap:
            fail(f'the help file has no {what}')
            continue
        for local in re.findall(rb'<param name="Local" value="([^"]*)">', sitemap, re.I):
            check_stored_path(f'{what} entry {local.decode()}', local.decode())
            check_target(help_file, '', local.decode())
    return finish('help map')


# ---------------------------------------------------------------------------------- the help viewer

def check_open(args):
    idl, run_in_desktop, wine_sh, arch, prefix, contexts_exe, open_exe, chm_path = args
    library = LibraryHelp(wine_sh, arch, prefix, contexts_exe)
    help_file = HelpFile(chm_path)
    unassigned = unassigned_context(load(idl))
    if unassigned == library.context or any(context == unassigned for _, context, _ in library.members):
        fail(f'{unassigned} should be assigned to nothing')
    rows = [('the library', library.context, None)]
    rows += [(name, library.context_of(name), name) for name in ('FiscalQuarter', 'EnumWeekdays', 'AboutBox', 'Value')]
    rows.append(('no member', unassigned, None))

    # Wine's viewer traces every address it navigates to; Debian's Wine has no HTML engine to show it.
    env = dict(os.environ, WINEDEBUG='-all,trace+htmlhelp')
    target = windows_path(chm_path)
    for what, context, name in rows:
        status, out, err = run([run_in_desktop, wine_sh, arch, prefix, open_exe, target, str(context)], env)
        opened = re.findall(r'navigate_url L"mk:@MSITStore:(.*?)::/([^"]*)"', err)
        if status != 0:
            said = [line for line in err.splitlines() if ':trace:' not in line]
            fail(f'{what} ({context}): open_context exited with {status}: ' + ' / '.join(said[:3]))
        elif context == unassigned:
            if out.strip() != 'no window' or opened:
                fail(f'context {context}, assigned to nothing, opened {out.strip()} {opened}')
        elif out.strip() != 'window' or not opened:
            fail(f'{what} ({context}): the viewer opened no topic ({out.strip()})')
        else:
            file, topic = opened[-1]
            topic = topic.partition('#')[0]
            title = help_file.title(topic)
            if file.replace('\\\\', '\\').lower() != target.lower():
                fail(f'{what} ({context}): the viewer opened {file}, not {target}')
            elif name and not names_member(title, name):
                fail(f'{what} ({context}): the viewer opened {topic}, titled "{title}"')
            elif not name and topic != help_file.home():
                fail(f'{what} ({context}): the viewer opened {topic}, not the overview {help_file.home()}')
            else:
                print(f'{what}: context {context} opens {topic} "{title}"')
    return finish('help viewer')


# ------------------------------------------------------------------------------ docs and the examples

def check_docs(args):
    generator, idl, topics, docs = args
    with tempfile.TemporaryDirectory() as written:
        package = pathlib.Path(generator)
        status, _, err = run([sys.executable, '-m', package.name, idl, topics, '--markdown', written],
                             dict(os.environ, PYTHONPATH=os.pathsep.join([str(package.parent), str(SERVER)])))
        if status != 0:
            fail(f'the generator failed: {err}')
            return finish('docs')
        comparison = filecmp.dircmp(written, docs)
        for name in comparison.left_only:
            fail(f'{docs}/{name} is missing')
        for name in comparison.right_only:
            fail(f'{docs}/{name} is no page of the reference any more')
        for name in comparison.diff_files:
            diff = difflib.unified_diff(pathlib.Path(docs, name).read_text().splitlines(),
                                        pathlib.Path(written, name).read_text().splitlines(),
                                        f'{docs}/{name}', 'generated', lineterm='', n=1)
            fail(f'{docs}/{name} differs from the generator\'s output:\n' + '\n'.join(list(diff)[:40]))
    if failures:
        print('Regenerate with: cmake --build <Windows build tree> --target kalvor_docs')
    return finish('docs')


def check_examples(args):
    client_sh, arch, prefix, script, expected = args
    status, out, err = run([client_sh, arch, prefix, 'script', script])
    printed = out.replace('\r', '').splitlines()
    promised = pathlib.Path(expected).read_text().splitlines()
    if status != 0:
        fail(f'cscript exited with {status}: {err}')
    if printed != promised:
        fail('the examples print other output than the reference shows:\n' +
             '\n'.join(difflib.unified_diff(promised, printed, 'reference', 'cscript', lineterm='')))
    return finish('examples')


def prose_topics(topics):
    """The topics of the prose, read here on their own: (file, key) for each English topic, and
    (language, key, word) for each index word."""
    found, words = [], []
    for language, folder in (('en', pathlib.Path(topics)), ('ja', pathlib.Path(topics, 'ja'))):
        for path in sorted(folder.glob('*.md')):
            key = None
            for line in path.read_text(encoding='utf-8').splitlines():
                heading = re.fullmatch(r'## (.+?)(?: \{#([a-z0-9-]+)\})?', line)
                if heading:
                    key = heading.group(2) or heading.group(1)
                    if language == 'en':
                        found.append((path.name, key))
                index = re.fullmatch(r'\{index: (.+)\}', line)
                if index and key:
                    words += [(language, key, word.strip()) for word in index.group(1).split(';') if word.strip()]
    return found, words


# Words that Japanese developers, and English readers of Japanese business rules, look for in the index.
LOOKED_FOR = ['令和', '和暦', '元年', '祝日', '振替休日', '営業日', '銀行休業日', '年末年始', '年度', '締め日', '支払日',
              '満年齢', '学年', '週番号', 'Reiwa', 'business day', 'fiscal year', 'payment date']


def check_language(args):
    topics, chm_path = args
    help_file = HelpFile(chm_path)
    if help_file.file.lcid != 0x411:
        fail(f'the help file\'s language is {help_file.file.lcid:#x}, not Japanese (0x411)')
    system = help_file.read('#SYSTEM') or b''
    # #SYSTEM entry 4: the language, then the flags; the viewer takes the code page from the language.
    at = system.find(b'\x04\x00\x24\x00')
    if at < 0 or int.from_bytes(system[at + 4:at + 8], 'little') != 0x411:
        fail('#SYSTEM holds no language entry 0x411')
    title = help_file.file.title.decode('cp932', 'replace')
    if not title.endswith('リファレンス'):
        fail(f'the title reads "{title}" in code page 932')
    sitemap = help_file.file.GetIndex() or b''
    names = {html.unescape(name.decode('cp932')): local.decode()
             for name, local in re.findall(rb'<param name="Name" value="([^"]*)"><param name="Local" value="([^"]*)">',
                                           sitemap)}
    keywords = help_file.read('$WWKeywordLinks/BTree') or b''
    found, words = prose_topics(topics)
    for name, key in found:
        data = help_file.read(f'{key}.htm')
        text = data.decode('cp932') if data else ''
        for language in ('ja', 'en'):
            if f'<div lang="{language}" id="{language}">' not in text:
                fail(f'{key}.htm ({name}) holds no {language} text')
    for language, key, word in words:
        local = f'{key}.htm' + ('#en' if language == 'en' else '')
        if names.get(word) != local:
            fail(f'the index has "{word}" for {names.get(word)}, not {local}')
        if word.encode('utf-16-le') + b'\0\0' not in keywords:
            fail(f'the keyword index lacks "{word}" in UTF-16')
        if language == 'ja':
            # The viewer looks for each of several words and shows the topics that hold all of them.
            pages = None
            for part in word.split():
                result = help_file.file.Search(part.encode('cp932'), 0, 0)
                hits = {url.decode().lstrip('/') for url in (result[1] if result else {}).values()}
                pages = hits if pages is None else pages & hits
            if f'{key}.htm' not in pages:
                fail(f'full-text search for "{word}" finds {sorted(pages)}, not {key}.htm')
    given = {word for _, _, word in words}
    for word in LOOKED_FOR:
        if word not in given:
            fail(f'no topic gives the index word "{word}"')
    return finish('help language')


def main():
    checks = {'docs': check_docs, 'map': check_map, 'open': check_open, 'examples': check_examples,
              'language': check_language}
    if len(sys.argv) < 2 or sys.argv[1] not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    return checks[sys.argv[1]](sys.argv[2:])


if __name__ == '__main__':
    sys.exit(main())
