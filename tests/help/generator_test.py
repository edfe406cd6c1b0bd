"""Unit tests of the help generator (help/generator) on a small interface and small prose: what it reads
from the IDL, which prose it refuses, and what it writes for each format."""
import pathlib
import re
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'help'))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'server'))
from generator.checks import check  # noqa: E402
from generator.examples import examples, write_examples  # noqa: E402
from generator.html_topics import HtmlRenderer, write_topics  # noqa: E402
from generator.markdown import MarkdownRenderer  # noqa: E402
from generator.project import contents, index, project, write_project  # noqa: E402
from generator.prose import ProseError, Reference, join_lines  # noqa: E402
from interface_model import read  # noqa: E402

IDL = textwrap.dedent('''\
    [uuid(00000000-0000-0000-0000-000000000001), version(1.0), helpstring("Sample & Co 1.0"),
     helpfile("Sample.chm"), helpcontext(500)]
    library SampleLib
    {
        // A comment that names interface Fake : IDispatch { is no interface.
        typedef enum qrvColourConst { qrvRed = 1, qrvGreen = 2, qrvAll = -1 } qrvColourConst;
        [uuid(00000000-0000-0000-0000-000000000002), dual]
        interface ISample : IDispatch
        {
            [propget, id(0), helpstring("The value"), helpcontext(501)]
            HRESULT Value([out, retval] VARIANT* pVal);
            [propput, id(0)]
            HRESULT Value([in] VARIANT newVal);
            [propget, id(2), helpstring("A table"), helpcontext(502)]
            HRESULT Table([in] short nIndex, [out, retval] short* pVal);
            [id(3), helpstring("Paints"), helpcontext(503), hidden]
            HRESULT Paint([in, optional] VARIANT Date, [in, defaultvalue(2)] qrvColourConst Colour,
                          [in, defaultvalue(0)] VARIANT_BOOL Loud, [out, retval] long* Count);
            [id(4), helpcontext(504)]
            HRESULT Lists([in] VARIANT EndDate, [out] VARIANT* Array);
        };
        [uuid(00000000-0000-0000-0000-000000000003), dual]
        interface ISample2 : ISample
        {
            [propget, id(5), helpstring("Later"), helpcontext(505)]
            HRESULT Later([out, retval] VARIANT_BOOL* pVal);
        };
    };
''')

PROSE = {
    'main.md': '''\
        # Main <page> {order=1}

        ## Sample overview {#overview}

        About [[Value]] and [[colours|the colours]]; a < b & **bold** and `qrvRed`.

        ```vb
        WScript.Echo 1
        ```

        ```output
        1
        ```

        ```js
        WScript.Echo(1 < 2);
        ```

        ```cpp
        q->get_Value(&v);
        ```
        ''',
    'members.md': '''\
        # Members {order=2}

        ## Value

        The value; a | b.

        ## Table

        A table.

        ### Parameters

        - `nIndex`: the index,
          continued.

        ## Paint

        Paints.

        ### Parameters

        - `Date`: a date.
        - `Colour`: a [[qrvColourConst]].
        - `Loud`: loud.

        ## Lists

        ### Parameters

        - `EndDate`: the end.
        - `Array`: the dates.

        ## Later

        Later.

        ## qrvColourConst

        ### Constants

        - `qrvRed`: red.
        - `qrvGreen`: green.
        - `qrvAll`: all.

        ## Colours {#colours}

        {index: colour; paint's colour}

        | Name | Meaning |
        |---|---|
        | `qrvGreen` | see [[Paint]] |
        ''',
    # Table, Lists and Later have no Japanese text yet.
    'ja/main.md': '''\
        # 主な <ページ>

        ## サンプルの概要 {#overview}

        [[Value]] と [[colours|色]] について。a < b & **太字**、
        `qrvRed` です。

        ```vb
        WScript.Echo 1
        ```

        ```output
        1
        ```

        ```js
        WScript.Echo(1 < 2);
        ```

        ```cpp
        q->get_Value(&v);
        ```
        ''',
    'ja/members.md': '''\
        # メンバー

        ## Value

        値です。

        ## Paint

        {index: 塗り}

        塗ります。

        ### パラメーター

        - `Date`: 日付。
        - `Colour`: [[qrvColourConst]] で
          指定します。
        - `Loud`: 大きく。

        ## qrvColourConst

        ### 定数

        - `qrvRed`: 赤。
        - `qrvGreen`: 緑。
        - `qrvAll`: すべて。

        ## 色 {#colours}

        {index: 色}

        | 名前 | 意味 |
        |---|---|
        | `qrvGreen` | [[Paint]] を参照 |
        ''',
}


def reference(changes=None):
    """The checked reference of IDL and PROSE, with `changes` ({file: (old, new)}) made to the prose."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in PROSE.items():
            text = textwrap.dedent(text)
            old, new = (changes or {}).get(name, ('', ''))
            if old:
                if old not in text:
                    raise AssertionError(f'{old!r} is not in {name}')
                text = text.replace(old, new)
            pathlib.Path(folder, name).parent.mkdir(exist_ok=True)
            pathlib.Path(folder, name).write_text(text, encoding='utf-8')
        result = Reference(read(IDL), folder)
    check(result)
    return result


class InterfaceTest(unittest.TestCase):
    def test_reads_library_members_and_enumerations(self):
        interface = read(IDL)
        self.assertEqual((interface.name, interface.helpstring, interface.helpfile,
                          interface.helpcontext), ('SampleLib', 'Sample & Co 1.0', 'Sample.chm', 500))
        self.assertEqual([i.name for i in interface.interfaces], ['ISample', 'ISample2'])
        self.assertEqual(interface.default_interface.name, 'ISample2')
        self.assertEqual(list(interface.members), ['Value', 'Table', 'Paint', 'Lists', 'Later'])
        self.assertEqual(interface.enumerations['qrvColourConst'].constants,
                         [('qrvRed', 1), ('qrvGreen', 2), ('qrvAll', -1)])
        self.assertEqual(interface.constant('qrvAll')[1], -1)
        self.assertIsNone(interface.constant('qrvBlue'))

    def test_reads_accessors_and_parameters(self):
        members = read(IDL).members
        value = members['Value']
        self.assertEqual([a.kind for a in value.accessors], ['get', 'put'])
        self.assertTrue(value.is_property and value.writable)
        self.assertEqual((value.documented.dispid, value.documented.helpcontext), (0, 501))
        self.assertFalse(members['Table'].writable)
        paint = members['Paint']
        self.assertEqual((paint.is_property, paint.documented.hidden, paint.documented.helpstring),
                         (False, True, 'Paints'))
        rows = [(p.name, p.type_name, p.optional, p.default, p.out) for p in paint.described_parameters]
        self.assertEqual(rows, [('Date', 'VARIANT', True, None, False), ('Colour', 'qrvColourConst', True, 2, False),
                                ('Loud', 'VARIANT_BOOL', True, 0, False)])
        self.assertEqual((paint.result.name, paint.result.type_name), ('Count', 'long'))
        lists = members['Lists']
        self.assertIsNone(lists.result)
        self.assertEqual([(p.name, p.optional, p.out) for p in lists.described_parameters],
                         [('EndDate', False, False), ('Array', False, True)])
        self.assertIsNone(lists.documented.helpstring)


class ChecksTest(unittest.TestCase):
    REFUSED = [
        # (file, old text, new text, a word of the message)
        ('members.md', '## Later\n\nLater.\n', '', 'Later has no prose'),
        ('members.md', '- `qrvAll`: all.\n', '', 'qrvAll has no prose'),
        ('members.md', '- `Loud`: loud.\n', '- `Loud`: loud.\n- `Quiet`: quiet.\n', 'names Quiet'),
        ('members.md', '- `Loud`: loud.\n', '- `Loud`: loud.\n- `Loud`: again.\n', 'described twice'),
        ('members.md', '- `Loud`: loud.\n', 'Loud is loud.\n', 'only "- `Name`: text" items'),
        ('members.md', '## Lists\n', '## Repaint\n', '"Repaint" is no member'),
        ('members.md', '## Colours {#colours}', '## Value', 'a second topic for Value'),
        ('members.md', 'The value; a | b.', 'See [[Missing]].', '[[Missing]] names no topic'),
        ('members.md', 'Later.', 'Use `qrvBlue`.', '`qrvBlue` is no enumeration or constant'),
        ({'members.md': ('## Colours {#colours}', '## Colours {#paint}'), 'ja/members.md': ('{#colours}', '{#paint}')},
         None, None, 'share a file name'),
        ({'main.md': ('{#overview}', '{#start}'), 'ja/main.md': ('{#overview}', '{#start}')}, None, None,
         'no overview topic'),
        ('main.md', '# Main <page> {order=1}', '# Main', 'the first line must be'),
        ('main.md', '## Sample overview', 'Stray text.\n\n## Sample overview', 'text before the first topic'),
        ('ja/members.md', '- `Loud`: 大きく。\n', '', '(ja): the parameter Loud has no prose under "### パラメーター"'),
        ('ja/members.md', '- `qrvAll`: すべて。\n', '- `qrvAll`: すべて。\n- `qrvBlue`: 青。\n', '"### 定数" names qrvBlue'),
        ('ja/members.md', '## Value\n', '## Valve\n', '"Valve" is no topic of members.md'),
        ('ja/members.md', '## 色 {#colours}', '## 色 {#overview}', '"色 {#overview}" is no topic of members.md'),
        ('ja/members.md', '## 色 {#colours}', '## Paint', 'a second Japanese topic for Paint'),
        ('ja/members.md', '# メンバー', '# メンバー {order=2}', 'the order is the English page'),
        ('ja/members.md', '値です。', '[[Missing]] です。', '[[Missing]] names no topic'),
        ('ja/members.md', '{index: 塗り}', '{index: colour}', 'the index word colour is already one of Paint'),
        ('ja/members.md', '{index: 色}', '{index: 塗り}', 'the index word 塗り is already one of Paint'),
        ('members.md', "{index: colour; paint's colour}", '{index: colour & paint}', 'holds one of & < > "'),
    ]

    def test_accepts_the_fixture(self):
        self.assertEqual(len(reference().topics), 8)

    def test_a_japanese_page_needs_its_english_page(self):
        with self.assertRaises(ProseError) as caught:
            with tempfile.TemporaryDirectory() as folder:
                pathlib.Path(folder, 'ja').mkdir()
                pathlib.Path(folder, 'ja', 'extra.md').write_text('# 余分\n', encoding='utf-8')
                Reference(read(IDL), folder)
        self.assertIn('ja/extra.md: there is no English page extra.md', str(caught.exception))

    def test_lists_topics_not_in_both_languages(self):
        self.assertEqual(reference().missing_languages(),
                         [f'{name} (members.md) has no Japanese text in ja/members.md' for name in ('Table', 'Lists', 'Later')])
        for old, new in (('WScript.Echo 1\n', 'WScript.Echo 2\n'), ('```output\n1\n', '```output\n2\n'),
                         ('```cpp\nq->get_Value(&v);\n```\n', '')):
            with self.subTest(new):
                found = reference({'ja/main.md': (old, new)}).missing_languages()
                self.assertIn('overview: the code blocks of ja/main.md are not those of main.md (the same code, '
                              'output and order in both languages)', found)

    def test_japanese_lines_join_without_spaces(self):
        self.assertEqual(join_lines(['エラー 380 に', '  なります。', '`Form` の値、', '0100 から', 'and', 'more']),
                         'エラー 380 になります。`Form` の値、0100 から and more')

    def test_refuses_prose_that_does_not_fit_the_interface(self):
        for name, old, new, message in self.REFUSED:
            with self.subTest(message), self.assertRaises(ProseError) as caught:
                reference(name if isinstance(name, dict) else {name: (old, new)})
            self.assertIn(message, str(caught.exception))


class RenderTest(unittest.TestCase):
    def setUp(self):
        self.reference = reference()

    def test_html_topics(self):
        renderer = HtmlRenderer(self.reference)
        paint = renderer.page(self.reference.topics['Paint'])
        # The Japanese text first, then the English at the anchor "en", under one title.
        self.assertIn('<meta http-equiv="Content-Type" content="text/html; charset=shift_jis">\n'
                      '<title>Paint メソッド / Paint method</title>', paint)
        self.assertLess(paint.index('<div lang="ja" id="ja">'), paint.index('<div lang="en" id="en">'))
        japanese, english = paint.split('<div lang="en" id="en">')
        self.assertIn('<p class="trail"><a href="overview.htm">SampleLib</a> &gt; メンバー <span class="language">'
                      '<a href="#en">English</a></span></p>\n<h1>Paint メソッド</h1>', japanese)
        self.assertIn('<p class="facts">DISPID 3 &middot; ヘルプ コンテキスト 503 &middot; 非表示 &middot; 戻り値 Long</p>\n'
                      '<p>塗ります。</p>\n<h2>パラメーター</h2>', japanese)
        self.assertNotIn('helpstring', japanese)
        self.assertIn('<tr id="Colour"><td><code>Colour</code></td><td><a href="qrvColourConst.htm">qrvColourConst'
                      '</a></td><td><code>qrvGreen</code> (2)</td><td><a href="qrvColourConst.htm">qrvColourConst'
                      '</a> で指定します。</td></tr>', japanese)
        self.assertIn('<td>オブジェクトの <a href="Value.htm">Value</a></td>', japanese)
        self.assertIn('<h1>Paint method</h1>', english)
        self.assertIn('<pre class="syntax">Count = object.Paint([Date], [Colour], [Loud])</pre>', english)
        self.assertIn('<pre class="cpp">HRESULT Paint(VARIANT Date, qrvColourConst Colour, VARIANT_BOOL Loud, long* Count);'
                      '</pre>\n<p class="facts">DISPID 3 &middot; help context 503 &middot; hidden &middot; result Long</p>',
                      english)
        # The anchors are the Japanese rows'; the English rows repeat none of them.
        self.assertIn('<tr><td><code>Colour</code></td><td><a href="qrvColourConst.htm">qrvColourConst'
                      '</a></td><td><code>qrvGreen</code> (2)</td><td>a <a href="qrvColourConst.htm">qrvColourConst'
                      '</a>.</td></tr>', english)
        self.assertIn('<td>the object\'s <a href="Value.htm">Value</a></td>', english)
        self.assertIn('<td><code>False</code></td>', english)
        # A topic without its Japanese text shows the English alone, with the anchors.
        table = renderer.page(self.reference.topics['Table'])
        self.assertNotIn('lang="ja"', table)
        self.assertIn('<title>Table property</title>', table)
        self.assertIn('<pre class="cpp">HRESULT get_Table(short nIndex, short* pVal);</pre>', table)
        self.assertIn('<tr id="nIndex">', table)
        self.assertIn('<pre class="syntax">value = object.Table(nIndex)</pre>', table)
        self.assertIn('<pre class="syntax">object.Value [= value]</pre>', renderer.page(self.reference.topics['Value']))
        lists = renderer.page(self.reference.topics['Lists'])
        self.assertIn('<pre class="syntax">object.Lists(EndDate, Array)</pre>', lists)
        self.assertIn('<td>Variant (out)</td><td></td>', lists)
        self.assertIn('<td>Variant</td><td>required</td>', lists)
        overview = renderer.page(self.reference.topics['overview'])
        self.assertIn('<title>サンプルの概要 / Sample overview</title>', overview)
        self.assertIn('<p class="trail"><a href="overview.htm">SampleLib</a> &gt; Main &lt;page&gt;', overview)
        self.assertIn('<p class="trail"><a href="overview.htm">SampleLib</a> &gt; 主な &lt;ページ&gt;', overview)
        self.assertIn('<p>About <a href="Value.htm">Value</a> and <a href="colours.htm">the colours</a>; a &lt; b '
                      '&amp; <strong>bold</strong> and <code>qrvRed</code>.</p>', overview)
        self.assertIn('<p><a href="Value.htm">Value</a> と <a href="colours.htm">色</a> について。a &lt; b &amp; '
                      '<strong>太字</strong>、<code>qrvRed</code> です。</p>', overview)
        self.assertIn('<p class="label">VBScript</p>\n<pre class="vb">WScript.Echo 1</pre>', overview)
        self.assertIn('<p class="label">出力</p>\n<pre class="output">1</pre>', overview)
        self.assertIn('<p class="label">Output</p>\n<pre class="output">1</pre>', overview)
        self.assertIn('<p class="label">JScript</p>\n<pre class="js">WScript.Echo(1 &lt; 2);</pre>\n'
                      '<p class="label">C++</p>\n<pre class="cpp">q-&gt;get_Value(&amp;v);</pre>', overview)
        colours = renderer.page(self.reference.topics['colours'])
        self.assertIn('<tr><td><code>qrvGreen</code></td><td>see <a href="Paint.htm">Paint</a></td></tr>', colours)
        self.assertIn('<tr><td><code>qrvGreen</code></td><td><a href="Paint.htm">Paint</a> を参照</td></tr>', colours)
        self.assertNotIn('{index', colours)

    def test_html_files_are_shift_jis(self):
        with tempfile.TemporaryDirectory() as folder:
            style = pathlib.Path(folder, 'style.css')
            style.write_text('p {}', encoding='utf-8')
            write_topics(self.reference, pathlib.Path(folder, 'html'), style)
            paint = pathlib.Path(folder, 'html', 'Paint.htm').read_bytes()
        self.assertIn('<h1>Paint メソッド</h1>'.encode('cp932'), paint)

    def test_markdown_pages(self):
        english = MarkdownRenderer(self.reference)
        members = english.page(self.reference.pages[1])
        self.assertTrue(members.startswith('# Members\n\n<!-- Written by help/generator from '
                                           'help/topics/members.md and the IDL; edit those. -->\n\n'
                                           '[日本語](members.ja.md)\n\n'
                                           '[Main <page>](main.md) · [Members](members.md)\n\n<a id="Value"></a>\n'))
        self.assertIn('*The value*\n\n```\nobject.Value [= value]\n```\n\n```cpp\nHRESULT get_Value(VARIANT* pVal);\n'
                      'HRESULT put_Value(VARIANT newVal);\n```\n\nread-write · DISPID 0 · help context 501 · '
                      'result Variant\n\nThe value; a \\| b.\n', members)
        self.assertIn('| `nIndex` | Integer | required | the index, continued. |', members)
        self.assertIn('| `qrvAll` | -1 | all. |', members)
        self.assertIn('| `qrvGreen` | see [Paint](members.md#Paint) |', members)
        self.assertTrue(members.endswith('|\n') and not members.endswith('\n\n'))
        overview = english.page(self.reference.pages[0])
        self.assertIn('About [Value](members.md#Value) and [the colours](members.md#colours)', overview)
        self.assertIn('VBScript:\n\n```vb\nWScript.Echo 1\n```\n\nOutput:\n\n```text\n1\n```\n\nJScript:\n\n```js\n'
                      'WScript.Echo(1 < 2);\n```\n\nC++:\n\n```cpp\nq->get_Value(&v);\n```', overview)
        japanese = MarkdownRenderer(self.reference, 'ja')
        members = japanese.page(self.reference.pages[1])
        self.assertTrue(members.startswith('# メンバー\n\n<!-- Written by help/generator from '
                                           'help/topics/ja/members.md and the IDL; edit those. -->\n\n'
                                           '[English](members.md)\n\n'
                                           '[主な <ページ>](main.ja.md) · [メンバー](members.ja.md)\n\n<a id="Value"></a>\n'
                                           '\n## Value プロパティ\n'))
        self.assertIn('読み書き可能 · DISPID 0 · ヘルプ コンテキスト 501 · 戻り値 Variant\n\n値です。\n', members)
        self.assertIn('| `Colour` | [qrvColourConst](members.ja.md#qrvColourConst) | `qrvGreen` (2) | '
                      '[qrvColourConst](members.ja.md#qrvColourConst) で指定します。 |', members)
        # Until a topic has its Japanese text, the Japanese page shows the English one.
        self.assertIn('## Table プロパティ\n', members)
        self.assertIn('| `nIndex` | Integer | 必須 | the index, continued. |', members)
        self.assertIn('| `qrvGreen` | [Paint](members.ja.md#Paint) を参照 |', members)
        self.assertIn('出力:\n\n```text\n1\n```', japanese.page(self.reference.pages[0]))

    def test_contents_index_and_project(self):
        keywords = index(self.reference)
        entries = re.findall(r'<param name="Name" value="([^"]*)"><param name="Local" value="([^"]*)">', keywords)
        self.assertEqual(entries, [
            ('colour', 'colours.htm#en'), ('Colours', 'colours.htm#en'), ('Later', 'Later.htm'),
            ('Lists', 'Lists.htm'), ('Paint', 'Paint.htm'), ("paint's colour", 'colours.htm#en'),
            ('qrvAll', 'qrvColourConst.htm#qrvAll'), ('qrvColourConst', 'qrvColourConst.htm'),
            ('qrvGreen', 'qrvColourConst.htm#qrvGreen'), ('qrvRed', 'qrvColourConst.htm#qrvRed'),
            ('Sample overview', 'overview.htm#en'), ('Table', 'Table.htm'), ('Value', 'Value.htm'),
            ('サンプルの概要', 'overview.htm'), ('色', 'colours.htm'), ('塗り', 'Paint.htm')])
        toc = re.findall(r'<param name="Name" value="([^"]*)"><param name="Local" value="([^"]*)">|(</?UL>)',
                         contents(self.reference))
        shown = [name or mark for name, _, mark in toc]
        self.assertEqual(shown[:12], ['<UL>', '日本語', '<UL>', '主な &lt;ページ&gt;', '<UL>', 'サンプルの概要', '</UL>',
                                      'メンバー', '<UL>', 'Value プロパティ', 'Table プロパティ', 'Paint メソッド'])
        self.assertIn(('English', 'overview.htm#en', ''), toc)
        self.assertIn(('Paint method', 'Paint.htm#en', ''), toc)
        self.assertIn(('色', 'colours.htm', ''), toc)
        lines = project(self.reference).splitlines()
        self.assertIn('Compiled file=Sample.chm', lines)
        self.assertIn('Title=Sample & Co 1.0 リファレンス', lines)
        self.assertIn('Language=0x411 Japanese', lines)
        aliases = lines[lines.index('[ALIAS]') + 1:lines.index('[MAP]') - 1]
        self.assertEqual(aliases, ['IDH_OVERVIEW=overview.htm', 'IDH_VALUE=Value.htm', 'IDH_TABLE=Table.htm',
                                   'IDH_PAINT=Paint.htm', 'IDH_LISTS=Lists.htm', 'IDH_LATER=Later.htm'])
        self.assertEqual(lines[lines.index('[MAP]') + 1:], ['#define IDH_OVERVIEW 500', '#define IDH_VALUE 501',
                                                            '#define IDH_TABLE 502', '#define IDH_PAINT 503',
                                                            '#define IDH_LISTS 504', '#define IDH_LATER 505'])
        files = lines[lines.index('[FILES]') + 1:lines.index('[ALIAS]') - 1]
        self.assertEqual(files, sorted(t.html_file for t in self.reference.topics.values()) + ['reference.css'])

    def test_project_files_are_shift_jis(self):
        with tempfile.TemporaryDirectory() as folder:
            write_project(self.reference, pathlib.Path(folder))
            for name, word in (('Sample.hhc', '日本語'), ('Sample.hhk', '塗り'), ('Sample.hhp', 'リファレンス')):
                with self.subTest(name):
                    self.assertIn(word.encode('cp932'), pathlib.Path(folder, name).read_bytes())


class ExamplesTest(unittest.TestCase):
    def test_script_and_expected_output(self):
        with tempfile.TemporaryDirectory() as folder:
            write_examples(reference(), pathlib.Path(folder))
            script = pathlib.Path(folder, 'examples.vbs').read_bytes().decode()
            expected = pathlib.Path(folder, 'examples.expected').read_text()
        self.assertEqual(script.split('\r\n')[1:], ['Sub Example1', '    WScript.Echo 1', 'End Sub',
                                                    'WScript.Echo "=== example 1: overview"', 'Example1',
                                                    'WScript.Echo "=== end"', ''])
        self.assertEqual(expected, '=== example 1: overview\n1\n=== end\n')

    def test_an_example_needs_its_output(self):
        broken = reference({'main.md': ('```output\n1\n```\n', '')})
        with self.assertRaises(ProseError) as caught:
            examples(broken)
        self.assertIn('a VBScript example without its ```output block', str(caught.exception))


if __name__ == '__main__':
    unittest.main()
