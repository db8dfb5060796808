#!/usr/bin/env python3
"""The DOS library (runtime/*.asm) against the table of the run-time
routines (runtime/routines.def): its public procedures (those whose names do
not begin with _rt_, the helpers') must be exactly the table's routines, each
defined once, and every `ret` of a routine's own must remove the argument
words that the routine does not keep, 2 * (words - kept) bytes. (A routine
that leaves through a shared helper has no `ret` of its own.)

usage: library_routines_test.py ROUTINES_DEF RUNTIME_DIR
"""
import pathlib
import re
import sys

ROW = re.compile(r"^RUNTIME_(?:FRAME|ROUTINE)\((\w+), (\d+), (\d+)\)", re.M)
PROC = re.compile(r"^(\w+)\s+proc\b", re.I)
ENDP = re.compile(r"^(\w+)\s+endp\b", re.I)
RET = re.compile(r"^\s+ret\b\s*(\w*)\s*$", re.I)


def table(path):
    """{'_name': bytes removed by the routine} in the table's order."""
    rows = {}
    for name, words, kept in ROW.findall(path.read_text()):
        if "_" + name in rows:
            sys.exit(f"{path}: {name} twice in the table")
        rows["_" + name] = 2 * (int(words) - int(kept))
    return rows


def procedures(folder):
    """{'name': (file:line, [ret counts])} of every public procedure."""
    found = {}
    problems = []
    for path in sorted(folder.glob("*.asm")):
        inside = None
        for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
            code = line.split(";")[0]
            proc = PROC.match(code)
            if proc:
                inside = proc.group(1)
                if inside.startswith("_rt_"):
                    continue
                if inside in found:
                    problems.append(f"{path.name}:{number}: {inside} defined again")
                found[inside] = (f"{path.name}:{number}", [])
            elif ENDP.match(code):
                inside = None
            elif inside in found:
                ret = RET.match(code)
                if ret:
                    count = ret.group(1)
                    found[inside][1].append(int(count[:-1], 16) if count.lower().endswith("h")
                                            else int(count or "0"))
    return found, problems


def main():
    rows = table(pathlib.Path(sys.argv[1]))
    found, problems = procedures(pathlib.Path(sys.argv[2]))
    if len(rows) < 60:
        problems.append(f"only {len(rows)} rows read from the table")
    for name in rows:
        if name not in found:
            problems.append(f"{name}: in the table, but no procedure of the library")
    for name, (where, rets) in found.items():
        if name not in rows:
            problems.append(f"{where}: {name} is a public procedure, but not in the table")
            continue
        for count in rets:
            if count != rows[name]:
                problems.append(f"{where}: {name} returns with ret {count}, the table gives {rows[name]} bytes")
    for p in problems:
        print("FAIL:", p)
    print(f"{len(rows)} routines, {sum(len(r) for _, r in found.values())} returns checked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
