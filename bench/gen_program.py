#!/usr/bin/env python3
"""Writes a large valid Pascal program for the compile-time benchmark.

The program is made of groups: each group is a procedure at level 2 holding
GROUP_SIZE nested routines at level 3, each with its own constants, types and
variables and a long statement part. A routine's names and its parameters
are given back when its group ends, so the compiler's fixed tables (500
symbol nodes, 500 type nodes, 5000 name bytes) are reused again and again
however many routines there are; only the label numbering (up to 32767)
bounds the size.

Every value stays in 0..999 (each store is reduced with mod 1000), so the
program computes the same checksum under 16-bit and 32-bit integers and
under single and double precision reals. It runs in a few milliseconds and
ends with WRITELN of that checksum.

Usage: gen_program.py ROUTINES [--seed N] [--depth D] [--body full|empty]
  ROUTINES  number of nested routines (the size grows linearly with it)
  --depth D     depth of the expression trees of assignments (default 4)
  --body empty  routines with declarations only and empty statement parts
"""
import argparse
import random

GROUP_SIZE = 40
STATEMENTS_PER_ROUTINE = 14
EXPRESSION_DEPTH = 4
# The compiler's parse stack (150 entries) holds about 20 nested parentheses
# in a routine's loop; an open parenthesis takes about 6 entries, an open
# function call 13.
NESTING_BUDGET = 90
PAREN_COST = 6
CALL_COST = 13
REAL_STATEMENTS_MAX = 3        # each halves x once: keeps x exact in 24 bits

INTEGER_VARS = ["k", "m", "t"]  # data variables, always defined and in 0..999
LOOP_VARS = ["i", "j"]          # only read inside their own loops

HEAD = """program big(output);
const limit = 1000;
      width = 8;
type vec = array [1..width] of integer;
     small = set of 0..31;
     link = ^cell;
     cell = record v: integer; nx: link end;
     word4 = packed array [1..4] of char;
var total, i: integer;
    shared: vec;

function mix(a, b: integer): integer;
begin
  mix := (a * 7 + b * 3 + 1) mod limit
end;
"""


class Expressions:
    """Random integer expressions whose values provably stay in 0..32767."""

    def __init__(self, rng, depth):
        self.rng = rng
        self.depth = depth

    def leaf(self):
        r = self.rng.random()
        if r < 0.45:
            return self.rng.choice(INTEGER_VARS + ["n"]), 999
        if r < 0.65:
            return "a[%d]" % self.rng.randint(1, 8), 999
        if r < 0.75:
            return "p.lo", 999
        value = self.rng.randint(1, 99)
        return str(value), value

    def reduce(self, text, bound, limit):
        """Wraps text in a mod when its bound passes limit."""
        if bound <= limit:
            return text, bound
        divisor = self.rng.randint(7, 97)
        return "((%s) mod %d)" % (text, divisor), divisor - 1

    def make(self, depth):
        if depth == 0:
            return self.leaf()
        left, lbound = self.make(depth - 1)
        right, rbound = self.make(self.rng.randint(0, depth - 1))
        op = self.rng.choice(["+", "+", "*", "div", "mod", "mix"])
        if op == "+":
            left, lbound = self.reduce(left, lbound, 16000)
            right, rbound = self.reduce(right, rbound, 16000)
            return "(%s + %s)" % (left, right), lbound + rbound
        if op == "*":
            left, lbound = self.reduce(left, lbound, 180)
            right, rbound = self.reduce(right, rbound, 180)
            return "(%s * %s)" % (left, right), lbound * rbound
        if op == "mix":
            left, lbound = self.reduce(left, lbound, 999)
            right, rbound = self.reduce(right, rbound, 999)
            return "mix(%s, %s)" % (left, right), 999
        divisor = self.rng.randint(2, 13)
        if op == "div":
            return "(%s div %d)" % (left, divisor), lbound // divisor
        return "(%s mod %d)" % (left, divisor), divisor - 1

    def value(self):
        """An expression in 0..999 that the parse stack can hold."""
        while True:
            text = "(%s) mod limit" % self.make(self.depth)[0]
            if nesting_cost(text) <= NESTING_BUDGET:
                return text


def nesting_cost(text):
    """The deepest nesting of text, weighed by the parse-stack entries that
    an open parenthesis and an open call hold."""
    depth = deepest = 0
    opened = []
    for position, char in enumerate(text):
        if char == "(":
            cost = CALL_COST if text[:position].endswith("mix") else PAREN_COST
            opened.append(cost)
            depth += cost
            deepest = max(deepest, depth)
        elif char == ")":
            depth -= opened.pop()
    return deepest


class Routine:
    """One nested routine: a procedure or a function of n and acc."""

    def __init__(self, rng, name, is_function, depth):
        self.rng = rng
        self.name = name
        self.is_function = is_function
        self.expr = Expressions(rng, depth)
        self.reals = 0

    def assign(self, var, indent):
        return block(indent, "%s := %s" % (var, self.expr.value()))

    def st_assign(self, indent):
        return self.assign(self.rng.choice(INTEGER_VARS), indent)

    def st_array_loop(self, indent):
        return block(indent, "for i := 1 to width do",
                     "  a[i] := (a[i] * 3 + i + %s) mod limit"
                     % self.rng.choice(INTEGER_VARS))

    def st_nested_loops(self, indent):
        var = self.rng.choice(INTEGER_VARS)
        return block(indent, "for i := 1 to width do",
                     "  for j := i to width do",
                     "    %s := (%s + a[i] * j + shared[j]) mod limit"
                     % (var, var))

    def st_if(self, indent):
        var, other = self.rng.sample(INTEGER_VARS, 2)
        return block(indent, "if %s > %s then" % (var, other))\
            + self.assign(var, indent + "  ")\
            + block(indent, "else")\
            + self.assign(other, indent + "  ")

    def st_while(self, indent):
        return block(indent, "m := k + 500;",
                     "while m > 20 do",
                     "  m := m div 2")

    def st_repeat(self, indent):
        return block(indent, "repeat",
                     "  t := t + 37;",
                     "  k := (k + t) mod limit",
                     "until t > 900;",
                     "t := t mod 100")

    def st_case(self, indent):
        return block(indent, "case k mod 4 of",
                     "  0: t := (t + 1) mod limit;",
                     "  1, 2: t := (t + n) mod limit;",
                     "  3: begin m := (m + 3) mod limit; t := m end",
                     "end")

    def st_record(self, indent):
        return block(indent, "p.lo := k;",
                     "p.hi := t;",
                     "with p do",
                     "  m := (lo + hi) mod limit")

    def st_real(self, indent):
        if self.reals >= REAL_STATEMENTS_MAX:
            return self.st_assign(indent)
        self.reals += 1
        return block(indent, "x := x * 0.5 + k;",
                     "t := trunc(x) mod limit")

    def st_set(self, indent):
        return block(indent, "s := [k mod 32] + [1, 3, 5..9] + [t mod 32];",
                     "if (m mod 32) in s then",
                     "  m := (m + 1) mod limit;",
                     "if s <= [0..31] then",
                     "  k := (k + 2) mod limit")

    def st_string(self, indent):
        return block(indent, "w := 'pasc';",
                     "if w < 'past' then",
                     "  t := (t + 5) mod limit")

    def st_pointer(self, indent):
        return block(indent, "new(q);",
                     "q^.v := k;",
                     "q^.nx := nil;",
                     "m := (q^.v + m) mod limit;",
                     "dispose(q)")

    def st_compound(self, indent):
        return block(indent, "begin")\
            + join_statements([self.st_assign(indent + "  "),
                               self.st_array_loop(indent + "  ")])\
            + block(indent, "end")

    KINDS = ["st_assign", "st_assign", "st_array_loop", "st_nested_loops",
             "st_if", "st_while", "st_repeat", "st_case", "st_record",
             "st_real", "st_set", "st_string", "st_pointer", "st_compound"]

    def heading(self):
        if self.is_function:
            return "  function %s(n: integer): integer;" % self.name
        return "  procedure %s(n: integer; var acc: integer);" % self.name

    def declarations(self):
        return ["  const step = %d;" % self.rng.randint(1, 9),
                "  type pair = record lo, hi: integer end;",
                "  var i, j, k, m, t: integer;",
                "      a: vec;",
                "      p: pair;",
                "      x: real;",
                "      s: small;",
                "      w: word4;",
                "      q: link;"]

    def body(self, full):
        if not full:
            return ["  begin", "  end;"]
        indent = "    "
        start = [block(indent, line) for line in (
            "k := (n * step) mod limit",
            "m := (n + step) mod limit",
            "t := 0",
            "x := n",
            "p.lo := step",
            "for i := 1 to width do a[i] := (i * n) mod limit")]
        middle = [getattr(self, self.rng.choice(self.KINDS))(indent)
                  for _ in range(STATEMENTS_PER_ROUTINE)]
        if self.is_function:
            end = [block(indent, "%s := (k + m + t + a[%d]) mod limit"
                         % (self.name, self.rng.randint(1, 8)))]
        else:
            end = [block(indent, "acc := (acc + k + m + t + a[%d]) mod limit"
                         % self.rng.randint(1, 8))]
        return ["  begin"] + join_statements(start + middle + end) + ["  end;"]

    def lines(self, full):
        return [self.heading()] + self.declarations() + self.body(full)

    def call(self, number):
        if self.is_function:
            return "  acc := (acc + %s(%d)) mod limit" % (self.name, number)
        return "  %s(%d, acc)" % (self.name, number)


def block(indent, *lines):
    """Lines of one statement, indented."""
    return [indent + line for line in lines]


def join_statements(statements):
    """Joins statements (each a list of lines) with semicolons."""
    lines = []
    for index, statement in enumerate(statements):
        statement = list(statement)
        if index + 1 < len(statements) and not statement[-1].endswith(";"):
            statement[-1] += ";"
        lines += statement
    return lines


def group(rng, number, count, full, depth):
    lines = ["procedure g%d(var acc: integer);" % number]
    calls = []
    for index in range(count):
        routine = Routine(rng, "r%d_%d" % (number, index),
                          is_function=(index % 4 == 3), depth=depth)
        lines += routine.lines(full)
        calls.append([routine.call(index + 1)])
    lines += ["begin"] + join_statements(calls) + ["end;", ""]
    return lines


def program(routines, seed=1, full=True, depth=EXPRESSION_DEPTH):
    rng = random.Random(seed)
    lines = HEAD.split("\n")
    groups = (routines + GROUP_SIZE - 1) // GROUP_SIZE
    for number in range(groups):
        count = min(GROUP_SIZE, routines - number * GROUP_SIZE)
        lines += group(rng, number, count, full, depth)
    main = [["  total := 0"],
            ["  for i := 1 to width do shared[i] := (i * i) mod limit"]]
    main += [["  g%d(total)" % number] for number in range(groups)]
    main += [["  writeln(total)"]]
    lines += ["begin"] + join_statements(main) + ["end."]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("routines", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--body", choices=["full", "empty"], default="full")
    parser.add_argument("--depth", type=int, default=EXPRESSION_DEPTH)
    args = parser.parse_args()
    print(program(args.routines, args.seed, args.body == "full", args.depth),
          end="")


if __name__ == "__main__":
    main()
