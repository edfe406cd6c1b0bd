"""The prose in help/topics: pages of topics, one topic for each member, enumeration and concept.

A page starts with "# Title {order=N}"; each "## Name" opens a topic, named for a member or an enumeration
of the interface, or "## Title {#id}" for a concept. A line "{index: word; word}" in a topic gives its
index words. help/topics/ja/ holds the Japanese text of each page under the same file name, with the same
"## Name" headings ("## 日本語の題 {#id}" for a concept); a page there has no order of its own."""
import pathlib
import re

LANGUAGE_NAMES = ('ja', 'en')
# The item sections under their name in each language's prose.
SECTIONS = {'Parameters': {'en': 'Parameters', 'ja': 'パラメーター'}, 'Constants': {'en': 'Constants', 'ja': '定数'}}


class ProseError(Exception):
    pass


# Japanese runs on across a line break with no space; a space stays between Japanese and other text,
# except beside Japanese punctuation.
_PUNCTUATION = '、。，．・：；？！（）「」『』【】〔〕'


def join_lines(lines):
    text = ''
    for line in (line.strip() for line in lines):
        wide = text and line and ord(text[-1]) >= 0x2E80 and ord(line[0]) >= 0x2E80
        if text and line and not wide and text[-1] not in _PUNCTUATION and line[0] not in _PUNCTUATION:
            text += ' '
        text += line
    return text


def fenced_blocks(lines):
    """The ``` blocks of the lines, in order: (language, code lines)."""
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


class Topic:
    """One topic: a member, an enumeration or a concept, with its prose lines."""

    def __init__(self, key, title, kind, page, lines):
        self.key = key          # the member or enumeration name, or the concept's id
        self.title = title
        self.kind = kind        # 'member', 'enumeration' or 'concept'
        self.page = page        # the prose file, and the Markdown page, that holds it
        self.lines = lines
        self.ja_title = None    # a concept's Japanese title
        self.ja_lines = None    # the Japanese text, None until it is written
        self.index_words = {'en': [], 'ja': []}

    def text(self, language):
        """The prose lines in `language`; the English ones where the Japanese are not written yet."""
        return self.ja_lines if language == 'ja' and self.ja_lines is not None else self.lines

    @property
    def html_file(self):
        return self.key + '.htm'


class Page:
    def __init__(self, stem, title, order):
        self.stem = stem
        self.title = title
        self.order = order
        self.ja_title = None
        self.topics = []

    def title_in(self, language):
        return self.ja_title if language == 'ja' and self.ja_title else self.title


class Reference:
    def __init__(self, interface, topics_dir):
        self.interface = interface
        self.pages = []
        self.topics = {}
        for path in sorted(pathlib.Path(topics_dir).glob('*.md')):
            self._read(path)
        for path in sorted(pathlib.Path(topics_dir, 'ja').glob('*.md')):
            self._read_japanese(path)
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
        for topic in page.topics:
            topic.lines = self._take_index_words(topic, 'en', topic.lines)

    def _read_japanese(self, path):
        name = f'ja/{path.name}'
        page = next((p for p in self.pages if p.stem == path.stem), None)
        if page is None:
            raise ProseError(f'{name}: there is no English page {path.name} for it')
        lines = path.read_text(encoding='utf-8').splitlines()
        header = re.fullmatch(r'# (.+)', lines[0]) if lines else None
        if not header or '{order=' in lines[0]:
            raise ProseError(f'{name}: the first line must be "# 日本語のページ名" (the order is the English page\'s)')
        page.ja_title = header.group(1)
        topic = None
        for number, line in enumerate(lines[1:], start=2):
            heading = re.fullmatch(r'## (.+)', line)
            if not heading:
                if topic:
                    topic.ja_lines.append(line)
                elif line.strip():
                    raise ProseError(f'{name}:{number}: text before the first topic')
                continue
            concept = re.fullmatch(r'(.+?) \{#([a-z0-9-]+)\}', heading.group(1))
            key = concept.group(2) if concept else heading.group(1)
            topic = self.topics.get(key)
            if topic is None or topic.page is not page or (topic.kind == 'concept') != bool(concept):
                raise ProseError(f'{name}:{number}: "{heading.group(1)}" is no topic of {path.name}')
            if topic.ja_lines is not None:
                raise ProseError(f'{name}:{number}: a second Japanese topic for {key}')
            topic.ja_title = concept.group(1) if concept else None
            topic.ja_lines = []
        for topic in page.topics:
            if topic.ja_lines is not None:
                topic.ja_lines = self._take_index_words(topic, 'ja', topic.ja_lines)

    @staticmethod
    def _take_index_words(topic, language, lines):
        kept = []
        for line in lines:
            words = re.fullmatch(r'\{index: (.+)\}', line)
            if words:
                topic.index_words[language] += [w.strip() for w in words.group(1).split(';') if w.strip()]
            else:
                kept.append(line)
        return kept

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
    def items(topic, section, language='en'):
        """The "- `Name`: text" items of a "### Section" of the topic, with their continuation lines."""
        items = {}
        inside = False
        current = None
        for line in topic.text(language):
            if line.startswith('### '):
                inside = line[4:].strip() == SECTIONS[section][language]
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
                items[current] = join_lines([items[current], line])
            elif line.strip():
                raise ProseError(f'{topic.key}: "### {section}" holds only "- `Name`: text" items')
        return items

    def missing_languages(self):
        """What keeps a topic from being the same in both languages: no Japanese text yet, or examples and
        code that are not the same code with the same output."""
        found = []
        for topic in self.topics.values():
            if topic.ja_lines is None:
                found.append(f'{topic.key} ({topic.page.stem}.md) has no Japanese text in ja/{topic.page.stem}.md')
            elif fenced_blocks(topic.lines) != fenced_blocks(topic.ja_lines):
                found.append(f'{topic.key}: the code blocks of ja/{topic.page.stem}.md are not those of '
                             f'{topic.page.stem}.md (the same code, output and order in both languages)')
        return found

    def link_target(self, topic, target):
        if target not in self.topics:
            raise ProseError(f'{topic.key}: [[{target}]] names no topic')
        return self.topics[target]
