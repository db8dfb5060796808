#!/usr/bin/env python3
"""The data of the web page, taken from the tree.

    site_data.py TOP_OF_TREE OUTDIR

words.json: the words the editor highlights, read from the compilers' own
tables: the reserved word table of the scanner (compiler/scanner/scanner.cpp)
and the standard identifiers and routines of level 0
(compiler/symtab/scope.cpp), each English word beside its Thai word:
{"reserved": [[english, thai], ...], "types": [...], "constants": [...],
"files": [...], "routines": [...]}. It fails when a table is not where or
what it was, so that the page never highlights from a stale copy.

examples/ and examples.json: the bundled examples with their inputs, each
with the edition and the description of examples/README.md's table:
[{"file", "input", "edition", "title"}, ...]."""
import json
import os
import re
import shutil
import sys

RESERVED_WORDS = 35
STANDARD_ROUTINES = 46

# The kinds of the standard names of level 0 that are no routines.
NAME_KINDS = {
    "INTEGER": "types", "REAL": "types", "BOOLEAN": "types", "CHAR": "types", "TEXT": "types",
    "MAXINT": "constants", "FALSE": "constants", "TRUE": "constants",
    "INPUT": "files", "OUTPUT": "files",
}


def table(text, start, end):
    """The text between the line that starts the table and its end."""
    begin = text.index(start)
    return text[begin:text.index(end, begin)]


def reserved_words(scanner):
    rows = re.findall(r'\{"([A-Z]+)", "([^"]+)", \d+\}', table(scanner, "rwtable[] = {", "};"))
    if len(rows) != RESERVED_WORDS:
        sys.exit(f"site_data.py: {len(rows)} reserved words in the scanner's table, not {RESERVED_WORDS}")
    return rows


def standard_names(scope):
    names = dict(re.findall(r'const char name_(\w+)\[\] = "[A-Z]+";\s+(?:static )?const char '
                            r'Thai_name_\1\[\] = "([^"]+)";', scope))
    words = {kind: [] for kind in set(NAME_KINDS.values())}
    for english, kind in NAME_KINDS.items():
        if english not in names:
            sys.exit(f"site_data.py: no name {english} in the standard identifiers")
        words[kind].append([english, names[english]])
    routines = []
    for english, thai in re.findall(r'\{(name_\w+|"[A-Z]+"), (Thai_name_\w+|"[^"]+"), STD_',
                                    table(scope, "std_routines[] = {", "};")):
        pair = [english.strip('"'), thai.strip('"')]
        if english.startswith("name_"):
            pair = [english[5:], names[english[5:]]]
        routines.append(pair)
    if len(routines) != STANDARD_ROUTINES:
        sys.exit(f"site_data.py: {len(routines)} standard routines, not {STANDARD_ROUTINES}")
    words["routines"] = routines
    return words


# A row of the README's table: | `FILE` | what it shows | `command` |
EXAMPLE_ROW = re.compile(r"^\| `([^`]+\.pas)` \| (.+?) \| `([^`]+)` \|$")


def examples(top, out):
    """Copies the examples and their inputs; their list, in the README's order."""
    listed = []
    os.makedirs(f"{out}/examples", exist_ok=True)
    with open(f"{top}/examples/README.md", encoding="utf-8") as f:
        for row in f:
            found = EXAMPLE_ROW.match(row.strip())
            if not found:
                continue
            name, title, command = found.groups()
            entry = {"file": name, "input": None, "title": title.replace("`", ""),
                     "edition": "th" if "--thai" in command else "en"}
            given = re.search(r"< examples/(\S+)", command)
            if given:
                entry["input"] = given.group(1)
            for copied in filter(None, [name, entry["input"]]):
                shutil.copy(f"{top}/examples/{copied}", f"{out}/examples/{copied}")
            listed.append(entry)
    if not listed:
        sys.exit("site_data.py: no examples in examples/README.md")
    return listed


def words(top):
    with open(f"{top}/compiler/scanner/scanner.cpp", encoding="utf-8") as f:
        scanner = f.read()
    with open(f"{top}/compiler/symtab/scope.cpp", encoding="utf-8") as f:
        scope = f.read()
    table_words = {"reserved": [list(row) for row in reserved_words(scanner)]}
    table_words.update(standard_names(scope))
    return table_words


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)


def main():
    top, out = sys.argv[1:3]
    write_json(f"{out}/words.json", words(top))
    write_json(f"{out}/examples.json", examples(top, out))


if __name__ == "__main__":
    main()
