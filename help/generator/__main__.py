import argparse
import pathlib
import sys

from interface_model import ModelError, load

from . import __doc__ as usage
from .checks import check
from .examples import write_examples
from .html_topics import write_topics
from .markdown import write_markdown
from .project import write_project
from .prose import ProseError, Reference

STYLE_SHEET = pathlib.Path(__file__).resolve().parents[1] / 'reference.css'


def main():
    parser = argparse.ArgumentParser(prog='generator', description=usage,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('idl', type=pathlib.Path)
    parser.add_argument('topics', type=pathlib.Path)
    parser.add_argument('--html', type=pathlib.Path)
    parser.add_argument('--markdown', type=pathlib.Path)
    parser.add_argument('--examples', type=pathlib.Path)
    parser.add_argument('--languages', action='store_true')
    args = parser.parse_args()
    try:
        reference = Reference(load(args.idl), args.topics)
        check(reference)
        if args.html:
            write_topics(reference, args.html, STYLE_SHEET)
            write_project(reference, args.html)
        if args.markdown:
            write_markdown(reference, args.markdown)
        if args.examples:
            write_examples(reference, args.examples)
        if args.languages:
            for finding in reference.missing_languages():
                print(f'generator: {finding}', file=sys.stderr)
            if reference.missing_languages():
                return 1
    except (ModelError, ProseError) as error:
        print(f'generator: {error}', file=sys.stderr)
        return 1
    return 0


sys.exit(main())
