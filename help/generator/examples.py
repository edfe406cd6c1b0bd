"""The reference's VBScript examples, each followed by the ```output block it promises, gathered into one
script that the tests run under cscript and compare with those outputs."""
from .prose import ProseError, fenced_blocks


def examples(reference):
    """Each VBScript example with its documented output: (topic, code lines, output lines)."""
    found = []
    for topic in reference.topics.values():
        blocks = fenced_blocks(topic.lines)
        for index, (language, code) in enumerate(blocks):
            if language != 'vb':
                continue
            if index + 1 >= len(blocks) or blocks[index + 1][0] != 'output':
                raise ProseError(f'{topic.key}: a VBScript example without its ```output block')
            found.append((topic, code, blocks[index + 1][1]))
    return found


def write_examples(reference, out_dir):
    """One VBScript that runs every example in a procedure of its own, and the output the prose promises."""
    out_dir.mkdir(parents=True, exist_ok=True)
    script = ['\' Every example of the reference, each in its own procedure so that its On Error stays its own.']
    expected = []
    for number, (topic, code, output) in enumerate(examples(reference), start=1):
        marker = f'=== example {number}: {topic.key}'
        script += [f'Sub Example{number}', *('    ' + line for line in code), 'End Sub',
                   f'WScript.Echo "{marker}"', f'Example{number}']
        expected += [marker, *output]
    script.append('WScript.Echo "=== end"')
    expected.append('=== end')
    (out_dir / 'examples.vbs').write_text('\r\n'.join(script) + '\r\n', encoding='utf-8')
    (out_dir / 'examples.expected').write_text('\n'.join(expected) + '\n', encoding='utf-8')
