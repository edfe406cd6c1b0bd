"""The reference as Markdown pages for readers of the repository (docs/reference), one per prose file and
language: NAME.md in English and NAME.ja.md in Japanese beside it, each linking to the other."""
from .render import LANGUAGES, Renderer


def file_name(page, language):
    return f'{page.stem}.ja.md' if language == 'ja' else f'{page.stem}.md'


class MarkdownRenderer(Renderer):
    def page(self, page):
        language = self.language
        source = f'help/topics/ja/{page.stem}.md' if language == 'ja' else f'help/topics/{page.stem}.md'
        other = 'en' if language == 'ja' else 'ja'
        out = [f'# {page.title_in(language)}', '',
               f'<!-- Written by help/generator from {source} and the IDL; edit those. -->', '',
               f'[{self.words["other"]}]({file_name(page, other)})', '']
        out.append(' · '.join(f'[{p.title_in(language)}]({file_name(p, language)})' for p in self.reference.pages))
        out.append('')
        for topic in page.topics:
            out += [f'<a id="{topic.key}"></a>', '']
            out += self.topic_body(topic)
        while out[-1] == '':
            out.pop()
        return '\n'.join(out) + '\n'

    def header(self, topic, helpstring, syntax_line, facts, signatures):
        out = [f'## {self.title(topic)}', '']
        if helpstring:
            out += [f'*{helpstring}*', '']
        if syntax_line:
            out += ['```', syntax_line, '```', '']
        if signatures:
            out += ['```cpp', *signatures, '```', '']
        return out + ([' · '.join(facts), ''] if facts else [])

    def subheading(self, title):
        return [f'### {title}', '']

    def code_block(self, language, lines):
        out = [(self.words['output'] if language == 'output' else LANGUAGES[language]) + ':', ''] \
            if language in LANGUAGES else []
        fence = {'vb': 'vb', 'vba': 'vb', 'js': 'js', 'cpp': 'cpp'}.get(language, 'text')
        return out + ['```' + fence, *lines, '```', '']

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
        return f'[{text}]({file_name(linked.page, self.language)}#{linked.key})'


def write_markdown(reference, out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    for language in ('en', 'ja'):
        renderer = MarkdownRenderer(reference, language)
        for page in reference.pages:
            (out_dir / file_name(page, language)).write_text(renderer.page(page), encoding='utf-8')
