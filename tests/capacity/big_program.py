#!/usr/bin/env python3
"""Writes the programs that try the compiler's capacities.

Each KIND below is a valid Pascal program that needs one capacity of the
compiler to be large, scaled by N; it prints a number that follows from N,
so that a run shows it was compiled right. With the DOS compiler's
capacities (no -b) each stops at the fatal error (or the parse driver's
"Syntax Stack Overflow") named beside it; with -b each compiles.

  lines N      a program of exactly N lines, within the DOS capacities:
               groups of routines with many local declarations; prints
               N mod 1000
  globals N    N global variables (fatal error 5, symbol table overflow)
  routines N   N procedures of two parameters (fatal error 5)
  nesting N    routines nested N deep (fatal error 8, nesting too deep)
  elseif N     a chain of N ELSE IFs (fatal error 15, label stack too depth)
  parens N     N nested parentheses (Syntax Stack Overflow)
  fors N       N nested FOR statements (fatal error 17, for too depth)
  ifs N        N IF statements, two labels each (fatal error 11, label
               index overflow, past 16383)
  fields N     a record type of N fields, whose names take N numbers, then a
               loop: its labels are numbered above N (fatal error 5)
  types N      a record of N fields of set types (fatal error 6, type
               table overflow)
  names N      N global variables of 40-letter names (fatal error 7, string
               table overflow)
  big N        all of them together in exactly N lines (100000 for the
               programs of 100,000 lines): 3,000 routines, 5,000 globals,
               routines, statements and expressions nested 200 deep

usage: big_program.py KIND N
"""
import sys

PRELUDE = ["program big(output);"]


def globals_part(n, width=10, prefix="g"):
    """VAR lines declaring prefix1 .. prefixN as integers."""
    lines = ["var"]
    for first in range(1, n + 1, width):
        names = ", ".join("%s%d" % (prefix, k) for k in range(first, min(first + width, n + 1)))
        lines.append("  %s: integer;" % names)
    return lines


def program(declarations, statements):
    return PRELUDE + declarations + ["begin"] + join(statements) + ["end."]


def join(statements):
    """Statements (each a list of lines) joined by semicolons."""
    lines = []
    for index, statement in enumerate(statements):
        statement = list(statement)
        if index + 1 < len(statements):
            statement[-1] += ";"
        lines += statement
    return lines


def globals_program(n):
    statements = [["g%d := %d" % (k, k)] for k in (1, n // 2, n)]
    statements.append(["writeln(g1 + g%d + g%d)" % (n // 2, n)])
    return program(globals_part(n), statements)


def routine(name, body):
    return ["procedure %s(a, b: integer);" % name, "begin", "  " + body, "end;"]


def routines_program(n):
    lines = globals_part(1, prefix="total")
    for k in range(1, n + 1):
        lines += routine("r%d" % k, "total1 := (total1 + a * b) mod 1000")
    calls = [["total1 := 0"]] + [["r%d(%d, 3)" % (k, k)] for k in (1, n // 2, n)]
    return program(lines, calls + [["writeln(total1)"]])


def nesting_lines(n):
    """Procedures p1 .. pn, each inside the one before; the innermost adds
    its depth to depth1, each calls the one it holds."""
    lines = []
    for k in range(1, n + 1):
        lines.append("%sprocedure p%d;" % (" " * (k - 1), k))
    for k in range(n, 0, -1):
        indent = " " * (k - 1)
        body = "depth1 := depth1 + %d" % n if k == n else "p%d" % (k + 1)
        lines += [indent + "begin", indent + "  " + body, indent + "end;"]
    return lines


def nesting_program(n):
    lines = globals_part(1, prefix="depth") + nesting_lines(n)
    return program(lines, [["depth1 := 0"], ["p1"], ["writeln(depth1)"]])


def elseif_lines(n, var="k"):
    """A chain of n ELSE IFs on var; the last one holds."""
    lines = ["if %s = 0 then %s := -1" % (var, var)]
    for value in range(1, n + 1):
        lines.append("else if %s = %d then %s := %d" % (var, value, var, value * 2))
    return lines


def elseif_program(n):
    return program(globals_part(1, prefix="k"),
                   [["k1 := %d" % n], elseif_lines(n, "k1"), ["writeln(k1)"]])


def parens_expression(n):
    return "(" * n + "1" + " + 1)" * n


def parens_program(n):
    return program(globals_part(1, prefix="v"),
                   [["v1 := " + parens_expression(n)], ["writeln(v1)"]])


def fors_lines(n, counter):
    """n nested FOR statements on f1 .. fn, the outer eight of two passes
    and the others of one, counting the passes of the innermost body."""
    lines = []
    for k in range(1, n + 1):
        lines.append(" " * (k - 1) + "for f%d := 1 to %d do" % (k, 2 if k <= 8 else 1))
    lines.append(" " * n + "%s := (%s + 1) mod 1000" % (counter, counter))
    return lines


def fors_program(n):
    declarations = globals_part(n, prefix="f") + ["  c1: integer;"]
    return program(declarations, [["c1 := 0"], fors_lines(n, "c1"), ["writeln(c1)"]])


def ifs_program(n):
    statements = [["k1 := %d" % n]]
    statements += [["if k1 > 0 then k1 := k1 - 1"] for _ in range(n)]
    return program(globals_part(1, prefix="k"), statements + [["writeln(k1)"]])


def fields_program(n):
    lines = ["type wide = record"]
    for first in range(1, n + 1, 10):
        names = ", ".join("f%d" % k for k in range(first, min(first + 10, n + 1)))
        lines.append("  %s: char;" % names)
    lines += ["end;"] + globals_part(1, prefix="i") + ["  w: wide;"]
    loop = ["for i1 := 1 to 3 do", "  w.f%d := chr(ord('a') + i1)" % n]
    return program(lines, [loop, ["writeln(w.f%d, w.f1 = chr(0))" % n]])


def types_program(n):
    """A record of N fields, each of a set type of its own (two type nodes
    and one symbol node a field)."""
    lines = ["var r: record"] + ["  f%d: set of 0..%d;" % (k, k % 200 + 1) for k in range(1, n + 1)]
    lines[-1] = lines[-1][:-1]
    lines += ["end;"]
    return program(lines, [["r.f%d := [1]" % n], ["writeln(1 in r.f%d)" % n]])


def long_name(k):
    return ("n%d_" % k).ljust(40, "x")


def names_program(n):
    lines = ["var"] + ["  %s: integer;" % long_name(k) for k in range(1, n + 1)]
    return program(lines, [["%s := %d" % (long_name(n), n)], ["writeln(%s)" % long_name(n)]])


# ---- A program of exactly N lines within the DOS capacities ----------------------
#
# Groups of routines: a group is a procedure at level 1 holding routines of
# its own, each with its local constants, so that every routine's names are
# given back when its group ends and the symbol table holds at most one
# group's routines at a time.

ROUTINE_LINES = 100   # lines of each routine of the lines program
GROUP_ROUTINES = 20


def counting_routine(name, count):
    """Procedure NAME of exactly `count` lines (at least 6): local constants,
    then a statement that adds its number of lines to lines1."""
    head = ["procedure %s;" % name, "const"]
    tail = ["begin", "  lines1 := (lines1 + c1 * %d) mod 1000" % count, "end;"]
    constants = ["  c%d = %d;" % (j, 1 if j == 1 else j) for j in range(1, count - len(head) - len(tail) + 1)]
    return head + constants + tail


def counting_group(number, sizes):
    """Group procedure g<number> holding one routine of each size; its own
    lines (heading, begin, calls, end) count too."""
    lines = ["procedure g%d;" % number]
    for k, size in enumerate(sizes, 1):
        lines += counting_routine("q%d" % k, size)
    calls = ["  q%d;" % k for k in range(1, len(sizes) + 1)]
    calls[-1] = calls[-1][:-1]
    own = 4 + len(calls)
    lines += ["begin", "  lines1 := (lines1 + %d) mod 1000;" % own] + calls + ["end;"]
    return lines


def lines_program(n):
    top = PRELUDE + ["var lines1: integer;"]
    fixed = len(top) + 4    # begin, lines1 := 0, writeln, end.
    groups, rest, number = [], n - fixed, 0
    while True:
        sizes = []
        room = rest - 5     # the group's own lines and its call
        while len(sizes) < GROUP_ROUTINES and room - 1 >= 6:
            size = min(ROUTINE_LINES, room - 1)
            sizes.append(size)
            room -= size + 1
        if not sizes:
            break
        number += 1
        group = counting_group(number, sizes)
        groups.append(group)
        rest -= len(group) + 1
    body = ["  lines1 := 0;"] + ["  g%d;" % j for j in range(1, number + 1)]
    body += ["  { a line of its own }"] * rest
    counted = sum(len(g) for g in groups)
    body += ["  writeln((lines1 + %d) mod 1000)" % ((n - counted) % 1000)]
    lines = top + [line for g in groups for line in g] + ["begin"] + body + ["end."]
    assert len(lines) == n, (len(lines), n)
    return lines


# ---- All of them together in exactly N lines ---------------------------------------

def big_program(n):
    declarations = globals_part(5000) + ["  k1, c1, depth1: integer;"]
    declarations += ["  f%d: integer;" % k for k in range(1, 201)]
    for k in range(1, 3001):
        declarations += routine("r%d" % k, "g%d := (a + b) mod 1000" % (k % 5000 + 1))
    declarations += nesting_lines(200)
    statements = [["k1 := 200"], elseif_lines(200, "k1"),
                  ["g1 := " + parens_expression(200)],
                  ["c1 := 0"], fors_lines(200, "c1"),
                  ["depth1 := 0"], ["p1"]]
    statements += [["r%d(%d, %d)" % (k, k, k)] for k in range(1, 3001, 7)]
    lines = PRELUDE + declarations + ["begin"] + join(statements)
    filler = n - len(lines) - 2
    if filler < 0:
        sys.exit("big: %d lines are too few" % n)
    lines[-1] += ";"
    lines += ["  k1 := (k1 + 1) mod 1000;"] * filler
    lines += ["  writeln(k1 + c1 + depth1 + g1)", "end."]
    return lines


KINDS = {
    "lines": lines_program, "globals": globals_program, "routines": routines_program,
    "nesting": nesting_program, "elseif": elseif_program, "parens": parens_program,
    "fors": fors_program, "ifs": ifs_program, "fields": fields_program,
    "types": types_program, "names": names_program, "big": big_program,
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in KINDS or not sys.argv[2].isdigit():
        sys.exit(__doc__)
    lines = KINDS[sys.argv[1]](int(sys.argv[2]))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
