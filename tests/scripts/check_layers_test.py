"""Unit tests of scripts/check_layers.py on small trees: each include across the rule is named, the
includes the rule allows pass."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'scripts'))
from check_layers import findings  # noqa: E402

ALLOWED = {
    'engine/civil.cpp': '#include "engine/calendar.h"\n#include <cstdint>\n',
    'engine/platform_windows.cpp': '#include <windows.h>\n',
    'object/value.cpp': '#include "engine/calendar.h"\n#include "com/owners.h"\n#include "iquorvel.h"\n'
                        '#include "direct_calls.inc"\n',
    'server/class_factory.cpp': '#include "object/quorvel.h"\n#include "about/about_resources.h"\n',
}


def tree_findings(extra):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {**ALLOWED, **extra}.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return findings(root)


class Layers(unittest.TestCase):
    def test_allowed_includes_pass(self):
        self.assertEqual(tree_findings({}), [])

    def test_includes_across_the_rule_are_named(self):
        cases = [
            ('engine/eras.cpp', '// engine\n#include "com/owners.h"\n',
             'engine/eras.cpp:2: engine/ includes com/owners.h, of the layer com/ (it may use no other layer)'),
            ('server/typeinfo_cache.cpp', '#  include "engine/calendar.h"\n',
             'server/typeinfo_cache.cpp:1: server/ includes engine/calendar.h, of the layer engine/ (it may use '
             'about, com, object)'),
            ('object/dispatch.cpp', '#include "server/server_module.h"\n',
             'object/dispatch.cpp:1: object/ includes server/server_module.h, of the layer server/'),
            ('com/owners.h', '#include "iquorvel.h"\n',
             'com/owners.h:1: com/ includes the generated iquorvel.h, which only object, server may use'),
            ('engine/clock.cpp', '#include <windows.h>\n',
             'engine/clock.cpp:1: engine/ includes the platform header <windows.h> outside the platform readers'),
        ]
        for name, text, expected in cases:
            with self.subTest(name=name):
                found = tree_findings({name: text})
                self.assertEqual(len(found), 1, found)
                self.assertIn(expected, found[0])


if __name__ == '__main__':
    unittest.main()
