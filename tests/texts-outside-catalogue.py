#!/usr/bin/env python3
"""Lists the texts of the sources that the catalogue never sees.

The sources write every text the user reads in Japanese; lupdate finds those
passed to a translation call. A string literal with characters outside ASCII
anywhere else (built with a plain conversion, say) would reach an English user
untranslated: each is listed as FILE:LINE: "TEXT", and the exit status is 1.
    texts-outside-catalogue.py FILE_OR_FOLDER...
"""
import os
import re
import sys

# The calls lupdate reads (with the alias the build gives it for Tr).
TRANSLATING = {"Tr", "tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3"}
SUFFIXES = (".cpp", ".h", ".hpp", ".cc")

TOKEN = re.compile(
    r"""(?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
      | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
      | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
      | (?P<number>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
      | (?P<name>[A-Za-z_][A-Za-z_0-9]*)
      | (?P<other>\S)""",
    re.S | re.X,
)


def tokens(text):
    """(kind, value, line) of each token, comments left out."""
    for match in TOKEN.finditer(text):
        kind = next(group for group in ("comment", "raw", "string", "char", "number", "name", "other")
                    if match.group(group) is not None)
        if kind == "comment":
            continue
        line = text.count("\n", 0, match.start()) + 1
        if kind == "raw":
            yield "string", match.group("rawbody"), line
        elif kind == "string":
            yield "string", match.group("body"), line
        else:
            yield kind, match.group(0), line


def untranslated(text):
    """(line, text) of each literal outside ASCII not handed to a translation call."""
    found = []
    # One entry per open parenthesis: whether it is a translation call's.
    calls = []
    previous = None
    for kind, value, line in tokens(text):
        if kind == "other" and value == "(":
            calls.append(previous is not None and previous[0] == "name" and previous[1] in TRANSLATING)
        elif kind == "other" and value == ")":
            if calls:
                calls.pop()
        elif kind == "string" and not value.isascii():
            if not (calls and calls[-1]):
                found.append((line, value))
        previous = (kind, value)
    return found


def sources(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, files in sorted(os.walk(path)):
                for name in sorted(files):
                    if name.endswith(SUFFIXES):
                        yield os.path.join(folder, name)
        elif path.endswith(SUFFIXES):
            yield path


def main(paths):
    status = 0
    for path in sources(paths):
        with open(path, encoding="utf-8") as source:
            for line, text in untranslated(source.read()):
                print(f'{path}:{line}: "{text}"')
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
