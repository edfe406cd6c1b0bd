#!/usr/bin/env python3
"""Writes a UTF-8 text file again as UTF-16 with a byte-order mark and CRLF line ends, the form in which
Scripting.FileSystemObject reads Unicode text.

Usage: utf16.py INPUT OUTPUT
"""
import sys

with open(sys.argv[1], encoding='utf-8') as source:
    text = source.read()
with open(sys.argv[2], 'wb') as target:
    target.write(text.replace('\n', '\r\n').encode('utf-16'))
