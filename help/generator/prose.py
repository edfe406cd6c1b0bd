"""The prose in help/topics: pages of topics, one topic for each member, enumeration and concept.

A page starts with "# Title {order=N}"; each "## Name" opens a topic, named for a member or an enumeration
of the interface, or "## Title {#id}" for a concept."""
import pathlib
import re


class ProseError(Exception):
    pass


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
            kind = 'property' if member.is_property else 'method'
            return Topic(heading, f'{heading} {kind}', 'member', page, [])
        if heading in self.interface.enumerations:
            return Topic(heading, f'{heading} enumeration', 'enumeration', page, [])
        raise ProseError(f'{file_name}:{number}: "{heading}" is no member or enumeration of '
                         f'{self.interface.default_interface.name} (a concept topic needs an id: "Title {{#id}}")')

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

    def link_target(self, topic, target):
        if target not in self.topics:
            raise ProseError(f'{topic.key}: [[{target}]] names no topic')
        return self.topics[target]
