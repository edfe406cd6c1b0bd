"""Unit tests of object/direct_calls.py on a small IDL: the table it writes, and the parameter types it
refuses, failing with the member's name, rather than leaving a member out of the late-bound calls."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / 'object' / 'direct_calls.py'

IDL = textwrap.dedent('''\
    library SampleLib
    {
        typedef enum qrvColourConst { qrvRed = 1, qrvGreen = 2 } qrvColourConst;
        interface ISample : IDispatch
        {
            [propget, id(0)]
            HRESULT Value([out, retval] VARIANT* pVal);
            [propput, id(0)]
            HRESULT Value([in] VARIANT);
            [id(1)]
            HRESULT Paint([in, optional] VARIANT Date, [in, defaultvalue(1)] qrvColourConst Colour,
                          [in] short Times, [in] long Days, [in] VARIANT_BOOL Wet, [in] BSTR Pattern,
                          [out] VARIANT* List, [out, retval] BSTR* pVal);
            [id(2)]
            HRESULT Sample(%s);
        };
    };
''')


def run(parameters):
    with tempfile.TemporaryDirectory() as folder:
        idl = pathlib.Path(folder) / 'sample.idl'
        idl.write_text(IDL % parameters, encoding='utf-8')
        output = pathlib.Path(folder) / 'direct_calls.inc'
        done = subprocess.run([sys.executable, str(SCRIPT), str(idl), str(output)], capture_output=True, text=True)
        return done.returncode, done.stderr, output.read_text(encoding='utf-8') if output.exists() else ''


class DirectCallsTest(unittest.TestCase):
    def test_every_member_of_types_it_makes_gets_an_entry_in_slot_order(self):
        code, errors, table = run('[in, defaultvalue(-1)] long Count, [out, retval] qrvColourConst* pVal')
        self.assertEqual((code, errors), (0, ''))
        self.assertIn('MakeDirectCall<&ISample::get_Value>(L"Value", INVOKE_PROPERTYGET, 7)', table)
        self.assertIn('MakeDirectCall<&ISample::put_Value>(L"Value", INVOKE_PROPERTYPUT, 8)', table)
        self.assertIn('MakeDirectCall<&ISample::Paint>(L"Paint", INVOKE_FUNC, 9)', table)
        self.assertIn('MakeDirectCall<&ISample::Sample>(L"Sample", INVOKE_FUNC, 10)', table)

    def test_a_parameter_it_cannot_make_fails_the_build_with_the_members_name(self):
        refused = {
            '[in] DATE When': 'a parameter of type DATE',
            '[in] short* Count': 'a parameter of type short*',
            '[out] long* Count': 'an [out] long*',
            '[in, out] VARIANT* Both': '[in, out] VARIANT*',
            '[in, optional] short Count': 'an optional short without a default',
            '[in, defaultvalue(0)] VARIANT Date': 'a default for a VARIANT',
            '[in, defaultvalue("x")] BSTR Text': 'a default for a BSTR',
            '[out, retval] DATE* pVal': 'a DATE* result',
        }
        for parameters, fault in refused.items():
            with self.subTest(parameters):
                code, errors, table = run(parameters)
                self.assertNotEqual(code, 0)
                self.assertIn(f'ISample::Sample: the direct calls cannot make {fault}', errors)
                self.assertEqual(table, '')


if __name__ == '__main__':
    unittest.main()
