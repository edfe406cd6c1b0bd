"""The help compiler's inputs beside the topics: the contents (.hhc), the keyword index (.hhk) and the
project (.hhp) with its context map, all named after the library's help file. The file is Japanese (LCID
0x411), so the viewer reads these in its code page, Shift_JIS; the contents and the index list each topic
in both languages, the English entries leading to the English text."""
import html
import pathlib

from .html_topics import encode
from .render import topic_title

LANGUAGE = 'Language=0x411 Japanese'
BOOKS = {'ja': '日本語', 'en': 'English'}


def _local(topic, language):
    return topic.html_file + ('#en' if language == 'en' else '')


def _sitemap_entry(name, local):
    # The compiler copies a name into the keyword index as it stands: only what HTML needs is escaped.
    return (f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(name, quote=False)}">'
            f'<param name="Local" value="{local}"></OBJECT>')


def _sitemap(entries):
    return '\n'.join(['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', '<HTML>', '<BODY>', '<UL>', *entries,
                      '</UL>', '</BODY>', '</HTML>', ''])


def contents(reference):
    entries = []
    for language, book in BOOKS.items():
        entries += [_sitemap_entry(book, _local(reference.topics['overview'], language)), '<UL>']
        for page in reference.pages:
            entries.append(_sitemap_entry(page.title_in(language), _local(page.topics[0], language)))
            entries.append('<UL>')
            entries += [_sitemap_entry(topic_title(topic, language), _local(topic, language)) for topic in page.topics]
            entries.append('</UL>')
        entries.append('</UL>')
    return _sitemap(entries)


def index(reference):
    keywords = set()
    for topic in reference.topics.values():
        if topic.kind == 'concept':
            keywords.add((topic.title, _local(topic, 'en')))
            if topic.ja_title:
                keywords.add((topic.ja_title, _local(topic, 'ja')))
        else:
            keywords.add((topic.key, topic.html_file))
        for language, words in topic.index_words.items():
            keywords |= {(word, _local(topic, language)) for word in words}
        if topic.kind == 'enumeration':
            keywords |= {(name, f'{topic.html_file}#{name}')
                         for name, _ in reference.interface.enumerations[topic.key].constants}
    # In Shift_JIS order: kana fall in the order of the syllabary and the common kanji in the order of
    # their readings, as a Japanese index is read.
    order = sorted(keywords, key=lambda k: (encode(k[0].lower()), k))
    return _sitemap([_sitemap_entry(name, local) for name, local in order])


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
             f'Title={interface.helpstring} リファレンス', LANGUAGE,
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
    (out_dir / f'{stem}.hhc').write_bytes(encode(contents(reference)))
    (out_dir / f'{stem}.hhk').write_bytes(encode(index(reference)))
    (out_dir / f'{stem}.hhp').write_bytes(encode(project(reference)))
