"""What the prose must hold to fit the interface: a topic for every member and enumeration, an item for
every parameter and constant and none for anything else, and links and constants that exist."""
import re

from .prose import LANGUAGE_NAMES, SECTIONS, ProseError


def check(reference):
    interface = reference.interface
    for name in list(interface.members) + list(interface.enumerations):
        if name not in reference.topics:
            raise ProseError(f'{name} has no prose in help/topics')
    files = [topic.html_file.lower() for topic in reference.topics.values()]
    if len(set(files)) != len(files):
        raise ProseError('two topics share a file name; help files ignore the case of names')
    if 'overview' not in reference.topics:
        raise ProseError('no overview topic ("... {#overview}") for the library help context')
    keywords = {}
    for topic in reference.topics.values():
        for language in [l for l in LANGUAGE_NAMES if l == 'en' or topic.ja_lines is not None]:
            _check_topic(reference, topic, language)
            for word in topic.index_words[language]:
                if re.search(r'[&<>"]', word):
                    raise ProseError(f'{topic.key}: the index word {word} holds one of & < > ", '
                                     'which the keyword index would show escaped')
                if keywords.setdefault(word, topic.key) != topic.key:
                    raise ProseError(f'{topic.key}: the index word {word} is already one of {keywords[word]}')


def _check_topic(reference, topic, language):
    interface = reference.interface
    where = topic.key if language == 'en' else f'{topic.key} (ja)'
    if topic.kind == 'member':
        _check_items(reference, topic, [p.name for p in interface.members[topic.key].described_parameters],
                     'Parameters', 'parameter', language, where)
    elif topic.kind == 'enumeration':
        _check_items(reference, topic, [c for c, _ in interface.enumerations[topic.key].constants],
                     'Constants', 'constant', language, where)
    for line in topic.text(language):
        for target in re.findall(r'\[\[([^\]|]+)(?:\|[^\]]*)?\]\]', line):
            reference.link_target(topic, target)
        for code in re.findall(r'`(qrv\w+)`', line):
            if code not in interface.enumerations and not interface.constant(code):
                raise ProseError(f'{where}: `{code}` is no enumeration or constant of the library')


def _check_items(reference, topic, names, section, what, language, where):
    items = reference.items(topic, section, language)
    heading = SECTIONS[section][language]
    for name in names:
        if name not in items:
            raise ProseError(f'{where}: the {what} {name} has no prose under "### {heading}"')
    for name in items:
        if name not in names:
            raise ProseError(f'{where}: "### {heading}" names {name}, which {topic.key} lacks')
