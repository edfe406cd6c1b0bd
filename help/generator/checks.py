"""What the prose must hold to fit the interface: a topic for every member and enumeration, an item for
every parameter and constant and none for anything else, and links and constants that exist."""
import re

from .prose import ProseError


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
    for topic in reference.topics.values():
        if topic.kind == 'member':
            _check_items(reference, topic, [p.name for p in interface.members[topic.key].described_parameters],
                         'Parameters', 'parameter')
        elif topic.kind == 'enumeration':
            _check_items(reference, topic, [c for c, _ in interface.enumerations[topic.key].constants],
                         'Constants', 'constant')
        for line in topic.lines:
            for target in re.findall(r'\[\[([^\]|]+)(?:\|[^\]]*)?\]\]', line):
                reference.link_target(topic, target)
            for code in re.findall(r'`(qrv\w+)`', line):
                if code not in interface.enumerations and not interface.constant(code):
                    raise ProseError(f'{topic.key}: `{code}` is no enumeration or constant of the library')


def _check_items(reference, topic, names, section, what):
    items = reference.items(topic, section)
    for name in names:
        if name not in items:
            raise ProseError(f'{topic.key}: the {what} {name} has no prose under "### {section}"')
    for name in items:
        if name not in names:
            raise ProseError(f'{topic.key}: "### {section}" names {name}, which {topic.key} lacks')
