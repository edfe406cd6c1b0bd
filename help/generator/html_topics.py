"""One HTML page per topic, for the help compiler, and the style sheet they share. A page holds the
Japanese text first and the English text after it, at the anchor "en", so that one help context opens
both; the pages are in Shift_JIS, the code page of the Japanese help file."""
import html

from .render import LANGUAGES, Renderer, topic_title

# The help file's code page; a character outside it is written as a character reference.
ENCODING = 'cp932'
CHARSET = 'shift_jis'


def encode(text):
    return text.encode(ENCODING, 'xmlcharrefreplace')


class HtmlRenderer(Renderer):
    def page(self, topic):
        parts = [(language, HtmlRenderer(self.reference, language)) for language in ('ja', 'en')
                 if language == 'en' or topic.ja_lines is not None]
        title = ' / '.join(dict.fromkeys(topic_title(topic, language) for language, _ in parts))
        body = []
        for language, renderer in parts:
            other = [f'<a href="#{"en" if language == "ja" else "ja"}">{renderer.words["other"]}</a>'] \
                if len(parts) == 2 else []
            body += [f'<div lang="{language}" id="{language}">',
                     f'<p class="trail"><a href="overview.htm">{html.escape(self.interface.name)}</a> &gt; '
                     f'{html.escape(topic.page.title_in(language))}'
                     + ''.join(f' <span class="language">{link}</span>' for link in other) + '</p>',
                     *renderer.topic_body(topic), '</div>']
        return '\n'.join([
            '<!DOCTYPE html>',
            f'<html lang="{parts[0][0]}">',
            '<head>',
            f'<meta http-equiv="Content-Type" content="text/html; charset={CHARSET}">',
            f'<title>{html.escape(title)}</title>',
            '<link rel="stylesheet" href="reference.css">',
            '</head>',
            '<body>',
            *body,
            '</body>',
            '</html>',
            ''])

    def header(self, topic, helpstring, syntax_line, facts, signatures):
        out = [f'<h1>{html.escape(self.title(topic))}</h1>']
        if helpstring:
            out.append(f'<p class="helpstring">{html.escape(helpstring)}</p>')
        if syntax_line:
            out.append(f'<pre class="syntax">{html.escape(syntax_line)}</pre>')
        if signatures:
            out.append('<pre class="cpp">' + html.escape('\n'.join(signatures)) + '</pre>')
        if facts:
            out.append(f'<p class="facts">{" &middot; ".join(facts)}</p>')
        return out

    def subheading(self, title):
        return [f'<h2>{html.escape(title)}</h2>']

    def code_block(self, language, lines):
        label = self.words['output'] if language == 'output' else LANGUAGES.get(language)
        out = [f'<p class="label">{label}</p>'] if label else []
        return out + [f'<pre class="{language or "text"}">' + html.escape('\n'.join(lines)) + '</pre>']

    def table(self, header, rows, anchor_topic, header_inline=html.escape):
        out = ['<table>', '<tr>' + ''.join(f'<th>{header_inline(h)}</th>' for h in header) + '</tr>']
        # The first language's rows hold the anchors that the index and the links name.
        anchored = self.language == 'ja' or anchor_topic not in self.reference.topics or \
            self.reference.topics[anchor_topic].ja_lines is None
        for row in rows:
            anchor = f' id="{row[0]}"' if anchor_topic and anchored else ''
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


def write_topics(reference, out_dir, style_sheet):
    renderer = HtmlRenderer(reference)
    out_dir.mkdir(parents=True, exist_ok=True)
    for topic in reference.topics.values():
        (out_dir / topic.html_file).write_bytes(encode(renderer.page(topic)))
    (out_dir / 'reference.css').write_text(style_sheet.read_text(encoding='utf-8'), encoding='utf-8')
