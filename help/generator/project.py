"""The help compiler's inputs beside the topics: the contents (.hhc), the keyword index (.hhk) and the
project (.hhp) with its context map, all named after the library's help file."""
import html
import pathlib


def _sitemap_entry(name, local):
    return (f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(name)}">'
            f'<param name="Local" value="{local}"></OBJECT>')


def _sitemap(entries):
    return '\n'.join(['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', '<HTML>', '<BODY>', '<UL>', *entries,
                      '</UL>', '</BODY>', '</HTML>', ''])


def contents(reference):
    entries = []
    for page in reference.pages:
        entries.append(_sitemap_entry(page.title, page.topics[0].html_file))
        entries.append('<UL>')
        entries += [_sitemap_entry(topic.title, topic.html_file) for topic in page.topics]
        entries.append('</UL>')
    return _sitemap(entries)


def index(reference):
    keywords = []
    for topic in reference.topics.values():
        keywords.append((topic.key if topic.kind != 'concept' else topic.title, topic.html_file))
        if topic.kind == 'enumeration':
            keywords += [(name, f'{topic.html_file}#{name}')
                         for name, _ in reference.interface.enumerations[topic.key].constants]
    return _sitemap([_sitemap_entry(name, local) for name, local in sorted(keywords, key=lambda k: k[0].lower())])


def contexts(interface):
    """(alias, help context, topic file) for the library and each member."""
    found = [('IDH_OVERVIEW', interface.helpcontext, 'overview.htm')]
    for member in interface.members.values():
        found.append((f'IDH_{member.name.upper()}', member.documented.helpcontext, f'{member.name}.htm'))
    return found


def project(reference):
    interface = reference.interface
    stem = pathlib.Path(interface.helpfile).stem
    mapped = contexts(interface)
    lines = ['[OPTIONS]', f'Compiled file={interface.helpfile}', f'Contents file={stem}.hhc',
             f'Index file={stem}.hhk', 'Default topic=overview.htm',
             f'Title={interface.helpstring} reference', 'Language=0x409 English (United States)',
             'Binary TOC=No', 'Binary Index=Yes', 'Full-text search=Yes', '', '[FILES]']
    lines += sorted(topic.html_file for topic in reference.topics.values())
    lines += ['reference.css', '', '[ALIAS]']
    lines += [f'{name}={file}' for name, _, file in mapped]
    # [MAP] takes only "#define NAME number" lines, and each alias names a [FILES] entry.
    lines += ['', '[MAP]']
    lines += [f'#define {name} {context}' for name, context, _ in mapped]
    return '\n'.join(lines) + '\n'


def write_project(reference, out_dir):
    stem = pathlib.Path(reference.interface.helpfile).stem
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / f'{stem}.hhc').write_text(contents(reference), encoding='utf-8')
    (out_dir / f'{stem}.hhk').write_text(index(reference), encoding='utf-8')
    (out_dir / f'{stem}.hhp').write_text(project(reference), encoding='utf-8')
