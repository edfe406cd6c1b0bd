"""Unit tests of the interface model (server/interface_model) on small IDLs: what it reads, and each rule it
refuses an IDL by, with the member and the rule named."""
import json
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SERVER = pathlib.Path(__file__).resolve().parents[2] / 'server'
sys.path.insert(0, str(SERVER))
from interface_model import ModelError, check, read  # noqa: E402
from interface_model.released import released_changes, snapshot  # noqa: E402
from interface_model.typelib_rows import rendered_parameters  # noqa: E402

LIBRARY = '''\
[uuid(00000000-0000-0000-0000-000000000001), version(1.0), helpstring("Sample 1.0"), helpfile("Sample.chm"),
 helpcontext(500)]
library SampleLib
{{
    importlib("stdole2.tlb");
    typedef enum qrvColourConst {{ qrvRed = 1, qrvGreen, qrvAll = -1, qrvMask = 0x10 }} qrvColourConst;
    [object, uuid(00000000-0000-0000-0000-000000000002), dual, helpstring("ISample Interface")]
    interface ISample : IDispatch
    {{
        [propget, id(0), helpstring("The value"), helpcontext(501)]
        HRESULT Value([out, retval] VARIANT* pVal);
        [propput, id(0)]
        HRESULT Value([in] VARIANT);
        [id(2), helpstring("Paints"), helpcontext(502), hidden]
        HRESULT Paint([in, optional] VARIANT Date, [in, defaultvalue(2)] qrvColourConst Colour,
                      [in, defaultvalue(0)] VARIANT_BOOL Loud, [out] VARIANT* Array, [out, retval] long* Count);
{first}
    }};
    [object, uuid(00000000-0000-0000-0000-000000000003), dual, helpstring("ISample2 Interface")]
    interface ISample2 : ISample
    {{
        [propget, id(100), helpstring("Later"), helpcontext(600)]
        HRESULT Later([in] BSTR Text, [out, retval] short* pVal);
{second}
    }};
    [uuid(00000000-0000-0000-0000-000000000004), helpstring("Sample class")]
    coclass Sample
    {{
        [default] interface ISample2;
    }};
}};
'''


def idl(first='', second=''):
    return LIBRARY.format(first=textwrap.indent(first, ' ' * 8), second=textwrap.indent(second, ' ' * 8))


def refusal(text, **options):
    """The message of the ModelError that checking the IDL raises, or None."""
    try:
        check(read(text, 'sample.idl'), **options)
    except ModelError as error:
        return str(error)
    return None


class Reading(unittest.TestCase):
    def test_library_interfaces_and_slots(self):
        library = read(idl(), 'sample.idl')
        self.assertEqual((library.name, library.helpstring, library.helpfile, library.helpcontext),
                         ('SampleLib', 'Sample 1.0', 'Sample.chm', 500))
        self.assertEqual([(i.name, i.base, i.uuid, i.helpstring, i.first_slot) for i in library.interfaces],
                         [('ISample', 'IDispatch', '00000000-0000-0000-0000-000000000002', 'ISample Interface', 7),
                          ('ISample2', 'ISample', '00000000-0000-0000-0000-000000000003', 'ISample2 Interface', 10)])
        rows = [(a.interface.name, a.name, a.kind, a.dispid, a.slot, a.helpcontext) for a in library.accessors]
        self.assertEqual(rows,
                         [('ISample', 'Value', 'get', 0, 7, 501), ('ISample', 'Value', 'put', 0, 8, None),
                          ('ISample', 'Paint', 'method', 2, 9, 502), ('ISample2', 'Later', 'get', 100, 10, 600)])
        self.assertEqual(library.default_interface.name, 'ISample2')
        self.assertEqual(library.types, [('qrvColourConst', 'enum'), ('ISample', 'interface'),
                                         ('ISample2', 'interface'), ('Sample', 'coclass')])
        self.assertEqual(list(library.members), ['Value', 'Paint', 'Later'])
        self.assertTrue(library.members['Value'].writable)

    def test_parameters_and_enumerations(self):
        library = read(idl(), 'sample.idl')
        paint = library.members['Paint'].documented
        self.assertTrue(paint.hidden)
        self.assertEqual([(p.name, p.type_name, p.pointers, p.is_in, p.out, p.retval, p.optional, p.default)
                          for p in paint.parameters],
                         [('Date', 'VARIANT', 0, True, False, False, True, None),
                          ('Colour', 'qrvColourConst', 0, True, False, False, True, 2),
                          ('Loud', 'VARIANT_BOOL', 0, True, False, False, True, 0),
                          ('Array', 'VARIANT', 1, False, True, False, False, None),
                          ('Count', 'long', 1, False, True, True, False, None)])
        self.assertEqual(library.members['Value'].accessors[1].parameters[0].declaration(), '[in] VARIANT')
        self.assertEqual(library.enumerations['qrvColourConst'].constants,
                         [('qrvRed', 1), ('qrvGreen', 2), ('qrvAll', -1), ('qrvMask', 16)])
        self.assertEqual(library.constant('qrvAll')[1], -1)

    def test_comments_never_eat_quoted_text(self):
        text = idl(first='// A comment with "a quote and interface Fake : IDispatch {\n'
                         '/* a block comment with [id(7)] */\n'
                         '[id(3), helpstring("See https://www.velmora.example/a//b /* not a comment */"), '
                         'helpcontext(503)] HRESULT Web();\n'
                         '[id(4), helpstring("Escaped \\" quote // still text"), helpcontext(504)] '
                         'HRESULT Quoted(); // trailing\n')
        library = read(text, 'sample.idl')
        self.assertEqual([a.name for a in library.interfaces[0].accessors],
                         ['Value', 'Value', 'Paint', 'Web', 'Quoted'])
        self.assertEqual(library.members['Web'].documented.helpstring,
                         'See https://www.velmora.example/a//b /* not a comment */')
        self.assertEqual(library.members['Quoted'].documented.helpstring, 'Escaped " quote // still text')
        self.assertEqual(library.members['Quoted'].documented.line, 20)

    def test_unreadable_idls_name_the_place(self):
        cases = [
            (idl(first='[id(3), helpstring("open]\nHRESULT Broken();'), 'sample.idl:17: an unterminated string'),
            (idl(first='/* never closed'), 'sample.idl:17: an unterminated comment'),
            (idl(first='[helpcontext(503)] HRESULT NoId();'), 'ISample.NoId has no numeric id'),
            (idl(first='[id(3)] long Plain();'), 'ISample.Plain returns long'),
            (idl().replace('typedef enum qrvColourConst {', 'typedef enum {'), 'an enumeration without a tag'),
            (idl().replace('ISample2 : ISample', 'ISample2 : IMissing'), 'derives from IMissing'),
        ]
        for text, expected in cases:
            with self.subTest(expected=expected), self.assertRaises(ModelError) as caught:
                read(text, 'sample.idl')
            self.assertIn(expected, str(caught.exception))


class Rules(unittest.TestCase):
    def test_a_sound_idl_passes(self):
        self.assertIsNone(refusal(idl()))

    def test_duplicate_dispids_within_an_interface_chain(self):
        cases = [
            ('', '[id(2), helpcontext(601)] HRESULT Again();',
             'sample.idl:24: ISample2.Again (method): DISPID 2 is already ISample.Paint (method) at line 14; '
             'a DISPID belongs to one member of an interface and its bases'),
            ('[id(2), helpcontext(503)] HRESULT Twin();', '',
             'sample.idl:17: ISample.Twin (method): DISPID 2 is already ISample.Paint (method)'),
            ('[propput, id(0)] HRESULT Value([in] VARIANT);', '',
             'ISample.Value (put): DISPID 0 is already ISample.Value (put)'),
            ('', '[propput, id(101)] HRESULT Later([in] short);',
             'ISample2.Later (put): DISPID 101, where ISample2.Later (get) at line 22 has 100; a name has one DISPID'),
        ]
        for first, second, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, refusal(idl(first, second)) or '')

    def test_dispids_repeat_across_unrelated_interfaces(self):
        text = idl().replace('ISample2 : ISample', 'ISample2 : IDispatch').replace('id(100)', 'id(2)')
        self.assertIsNone(refusal(text))

    def test_duplicate_help_contexts(self):
        cases = [
            ('', '[id(101), helpcontext(502)] HRESULT Shared();',
             'sample.idl:24: ISample2.Shared (method): help context 502 is already that of ISample.Paint (method) '
             'at line 14; each member has a help context of its own'),
            ('[id(3), helpcontext(500)] HRESULT Library();', '',
             'ISample.Library (method): help context 500 is already that of the library SampleLib'),
            ('[id(3), helpstring("No context")] HRESULT Unhelped();', '',
             'sample.idl:17: ISample.Unhelped (method): no help context; each member has a help context of its own'),
        ]
        for first, second, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, refusal(idl(first, second)) or '')

    def test_parameter_types_the_direct_calls_cannot_make(self):
        cases = [
            ('[id(3), helpcontext(503)] HRESULT Dated([in] DATE When, [out, retval] VARIANT* pDate);',
             'sample.idl:17: ISample.Dated (method): the parameter When is DATE: the direct calls make BSTR, VARIANT, '
             'VARIANT_BOOL, long, short, an enumeration, [out] VARIANT*, a default only for an integer and an '
             'optional parameter without one only for a VARIANT; change the declaration'),
            ('[id(3), helpcontext(503)] HRESULT Counts([out] short* Count);', 'the [out] parameter Count is short*'),
            ('[id(3), helpcontext(503)] HRESULT Both([in, out] VARIANT* Value);',
             'the [out] parameter Value is VARIANT*'),
            ('[id(3), helpcontext(503)] HRESULT Doubled([out, retval] double* pVal);', 'the result pVal is double*'),
            ('[id(3), helpcontext(503)] HRESULT ByRef([in] long* Days);', 'the parameter Days is long*'),
            ('[id(3), helpcontext(503)] HRESULT Maybe([in, optional] short Count);',
             'the parameter Count is an optional short without a default'),
            ('[id(3), helpcontext(503)] HRESULT Given([in, defaultvalue(0)] VARIANT Date);',
             'the parameter Date is a VARIANT with a default'),
            ('[id(3), helpcontext(503)] HRESULT Named([in, defaultvalue("x")] BSTR Text);',
             'the parameter Text is a BSTR with a default'),
        ]
        for first, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, refusal(idl(first)) or '')


class Released(unittest.TestCase):
    """ISample is the released interface; ISample2 is still open."""

    def released(self):
        return json.loads(snapshot(read(idl(), 'sample.idl'), {'ISample': '1.0'}))

    def changes(self, text):
        return released_changes(read(text, 'sample.idl'), self.released())

    def test_the_snapshot_holds_the_released_interface(self):
        self.assertEqual(self.changes(idl()), [])
        self.assertEqual(self.changes(idl(second='[id(101), helpcontext(601)] HRESULT Open();')), [])
        self.assertEqual([i['name'] for i in self.released()['interfaces']], ['ISample'])
        self.assertIsNone(refusal(idl(), released=self.released()))

    def test_changes_to_a_released_interface(self):
        frozen = 'the interface released in 1.0 is frozen (server/released_interfaces.json)'
        cases = [
            (idl().replace('id(2), helpstring("Paints")', 'id(5), helpstring("Paints")'),
             f'sample.idl:14: ISample.Paint (method): DISPID 5, released as 2; {frozen}'),
            (idl().replace('helpcontext(502)', 'helpcontext(505)'),
             f'ISample.Paint (method): help context 505, released as 502; {frozen}'),
            (idl().replace('defaultvalue(2)', 'defaultvalue(1)'),
             'ISample.Paint (method): parameters "[in, optional] VARIANT Date; [in, defaultvalue(1)] qrvColourConst '
             'Colour; [in, defaultvalue(0)] VARIANT_BOOL Loud; [out] VARIANT* Array; [out, retval] long* Count", '
             'released as "[in, optional] VARIANT Date; [in, defaultvalue(2)] qrvColourConst Colour;'),
            (idl().replace('[propput, id(0)]\n        HRESULT Value([in] VARIANT);\n', ''),
             'ISample.Paint (method): slot 8 holds it where the release has ISample.Value (put) at slot 8'),
            (idl(first='[id(3), helpcontext(503)] HRESULT Added();'),
             f'sample.idl:17: ISample.Added (method): a new accessor at slot 10; {frozen}: new members go into a new '
             'interface'),
            (idl().replace('000000000002', '0000000000F2'),
             'ISample has the IID 00000000-0000-0000-0000-0000000000F2, released as '
             '00000000-0000-0000-0000-000000000002'),
            (idl().replace('ISample : IDispatch', 'ISample : IUnknown'), 'ISample derives from IUnknown, released from '
                                                                         'IDispatch'),
        ]
        for text, expected in cases:
            with self.subTest(expected=expected):
                found = '\n'.join(self.changes(text))
                self.assertIn(expected, found)

    def test_a_removed_member_and_interface(self):
        removed = idl().replace('[id(2), helpstring("Paints")', '[id(2), restricted').replace(
            'HRESULT Paint(', 'HRESULT Paint2(')
        self.assertIn('slot 9 holds it where the release has ISample.Paint (method)', '\n'.join(self.changes(removed)))
        renamed = idl().replace('ISample : IDispatch', 'IOther : IDispatch').replace('ISample2 : ISample',
                                                                                    'ISample2 : IOther')
        self.assertIn('sample.idl: ISample is gone', '\n'.join(self.changes(renamed)))


class Rows(unittest.TestCase):
    def test_parameters_as_the_typelib_test_renders_them(self):
        library = read(idl(), 'sample.idl')
        self.assertEqual([rendered_parameters(a) for a in library.accessors],
                         ['[out, retval] VARIANT pVal', '[in] VARIANT',
                          '[in, optional] VARIANT Date; [in, default 2] qrvColourConst Colour; '
                          '[in, default false] VARIANT_BOOL Loud; [out] VARIANT Array; [out, retval] long Count',
                          '[in] BSTR Text; [out, retval] short pVal'])


class Program(unittest.TestCase):
    def run_model(self, text, *command):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder, 'sample.idl')
            path.write_text(text)
            return subprocess.run([sys.executable, '-m', 'interface_model', command[0], str(path), *command[1:]],
                                  cwd=SERVER, capture_output=True, text=True)

    def test_check_fails_with_the_rule(self):
        # The released snapshot names IQuorvel, which the sample lacks: both refusals are listed.
        done = self.run_model(idl(second='[id(101), helpcontext(502)] HRESULT Shared();'), 'check')
        self.assertEqual(done.returncode, 1)
        self.assertIn('interface_model: sample.idl:24: ISample2.Shared (method): help context 502', done.stderr)
        self.assertIn('interface_model: sample.idl: IQuorvel is gone', done.stderr)


if __name__ == '__main__':
    unittest.main()
