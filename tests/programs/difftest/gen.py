#!/usr/bin/env python3
"""Random valid Pascal programs for differential testing, in the manner of
Csmith: every program is deterministic, stays inside what both compilers
accept and computes the same on both, so any difference in its output is a
fault of one of them.

    gen.py SEED        prints the program made from SEED

The rules that keep a program meaningful on both sides:
- every integer variable holds a value in -1000..1000 (a subrange variable
  in -50..50) and every intermediate value of an expression stays inside
  16 bits: the generator knows the bounds of each expression and reduces
  a value that could leave the range (DIV by a constant, or a call of
  WRAP) before it is stored;
- divisors are never zero, MOD only takes non-negative dividends and
  positive divisors, array indexes stay inside the bounds, set elements
  inside 0..31, characters in 'a'..'z';
- functions have no side effects (they read globals but change only their
  locals), so the order in which operands are evaluated does not matter,
  nor whether AND and OR are evaluated in full;
- loops are bounded by counters that their bodies never change, and FOR
  limits are constants or the control variables of enclosing loops;
- every variable is given a value before it is read.

The program is a tree of statements and expressions (the classes below),
printed with the fewest parentheses that Pascal's precedence allows, so
that the reducer (reduce.py) can delete statements and replace
expressions by constants without breaking these rules.
"""
import random
import sys

RANGE = 1000          # every integer variable holds a value in -RANGE..RANGE
SUB = 50              # the subrange variable: -SUB..SUB
WORD = 32767          # every intermediate value stays in -WORD..WORD
MAX_NEST = 2          # index expressions inside index expressions...: the parser's
                      # stack of 150 symbols holds about nine levels of them
MAX_DEPTH = 8         # brackets and parentheses inside one expression
ARRAY_LEN = 8
WORD_LEN = 4
REAL_RANGE = 1024     # real variables: multiples of 1/8 in -REAL_RANGE..REAL_RANGE,
REAL_LIMIT = 8192     # and every real expression within -REAL_LIMIT..REAL_LIMIT: exact in 24 bits
SET_MAX = 31
COLOURS = ['red', 'green', 'blue', 'grey']

# Precedence levels of Pascal: relations, adding operators (and the sign of
# a simple expression), multiplying operators, factors.
REL, ADD, MUL, FACTOR = 0, 1, 2, 3
LEVEL = {'<': REL, '<=': REL, '=': REL, '<>': REL, '>': REL, '>=': REL, 'in': REL,
         '+': ADD, '-': ADD, 'or': ADD,
         '*': MUL, '/': MUL, 'div': MUL, 'mod': MUL, 'and': MUL}


# ---- expressions ------------------------------------------------------------

class Expr:
    """kind: 'int', 'bool', 'char', 'enum' or 'set'; lo and hi bound an
    integer's value (for the other kinds they are unused)."""
    prec = FACTOR
    kind = 'int'
    lo = hi = 0

    def children(self):
        return []

    def show(self, need):
        text = self.text()
        return '(' + text + ')' if self.prec < need else text


class Lit(Expr):
    def __init__(self, value, kind='int'):
        self.value, self.kind = value, kind
        if kind in ('int', 'real'):
            self.lo = self.hi = value
            self.prec = ADD if value < 0 else FACTOR

    def text(self):
        if self.kind == 'bool':
            return 'true' if self.value else 'false'
        if self.kind in ('char', 'word'):
            return "'" + self.value + "'"
        if self.kind == 'enum':
            return COLOURS[self.value]
        if self.kind == 'real':
            return '%.3f' % self.value
        return str(self.value)


class Name(Expr):
    """A variable, field, array element or any other fixed text."""
    def __init__(self, text, kind='int', lo=0, hi=0, index=None, tail=''):
        self.name, self.kind, self.lo, self.hi = text, kind, lo, hi
        self.index, self.tail = index, tail

    def children(self):
        return [self.index] if self.index else []

    def text(self):
        if self.index is None:
            return self.name
        return '%s[%s]%s' % (self.name, self.index.show(REL), self.tail)


class Elem(Expr):
    """An element of an array of several dimensions: name[i, j] or name[i][j]."""
    def __init__(self, name, indexes, kind='int', lo=0, hi=0, apart=False):
        self.name, self.indexes, self.kind, self.lo, self.hi = name, indexes, kind, lo, hi
        self.apart = apart

    def children(self):
        return list(self.indexes)

    def text(self):
        parts = [i.show(REL) for i in self.indexes]
        if self.apart:
            return self.name + ''.join('[%s]' % p for p in parts)
        return '%s[%s]' % (self.name, ', '.join(parts))


class Neg(Expr):
    prec = ADD

    def __init__(self, x):
        self.x, self.lo, self.hi = x, -x.hi, -x.lo

    def children(self):
        return [self.x]

    def text(self):
        # The sign applies to a whole term; a term that starts with MOD
        # is kept in parentheses all the same, so that no reader can take
        # the sign for part of the dividend.
        need = FACTOR if isinstance(self.x, Bin) and self.x.op == 'mod' else MUL
        return '-' + self.x.show(need)


class Not(Expr):
    kind = 'bool'

    def __init__(self, x):
        self.x = x

    def children(self):
        return [self.x]

    def text(self):
        return 'not ' + self.x.show(FACTOR)


class Bin(Expr):
    def __init__(self, op, a, b, kind, lo=0, hi=0):
        self.op, self.a, self.b, self.kind, self.lo, self.hi = op, a, b, kind, lo, hi
        self.prec = LEVEL[op]

    def children(self):
        return [self.a, self.b]

    def text(self):
        # adding and multiplying operators group to the left; a relation
        # has simple expressions on both sides
        left = self.prec + 1 if self.prec == REL else self.prec
        return '%s %s %s' % (self.a.show(left), self.op, self.b.show(self.prec + 1))


class Call(Expr):
    """A call of a standard or generated function."""
    def __init__(self, name, args, kind='int', lo=0, hi=0):
        self.name, self.args, self.kind, self.lo, self.hi = name, args, kind, lo, hi

    def children(self):
        return list(self.args)

    def text(self):
        return '%s(%s)' % (self.name, ', '.join(a.show(REL) for a in self.args))


class Ord(Expr):
    """ORD of a char, boolean or enumeration, written (0 + ord(x)): Free
    Pascal 3.2 compares the sum or product of two ORDs of chars or
    booleans with a negative number wrongly, but not once an integer is
    added to each."""
    def __init__(self, x, lo, hi):
        self.x, self.lo, self.hi = x, lo, hi

    def children(self):
        return [self.x]

    def text(self):
        return '(0 + ord(%s))' % self.x.show(REL)


class SetOf(Expr):
    """A set constructor; each member is an expression or a (low, high) pair."""
    kind = 'set'

    def __init__(self, members):
        self.members = members

    def children(self):
        out = []
        for m in self.members:
            out.extend(m if isinstance(m, (tuple, list)) else [m])
        return out

    def text(self):
        parts = []
        for m in self.members:
            if isinstance(m, (tuple, list)):
                parts.append('%s..%s' % (m[0].show(REL), m[1].show(REL)))
            else:
                parts.append(m.show(REL))
        return '[' + ', '.join(parts) + ']'


# ---- statements ---------------------------------------------------------------

class Stmt:
    keep = False        # the reducer may not delete it (it gives a variable its first value)

    def bodies(self):
        return []


class Assign(Stmt):
    def __init__(self, target, expr, keep=False):
        self.target, self.expr, self.keep = target, expr, keep

    def lines(self, ind):
        return [ind + '%s := %s' % (self.target, self.expr.show(REL))]


class Text(Stmt):
    """A statement of fixed text (calls of the dump, labels)."""
    def __init__(self, text, keep=False, exprs=()):
        self.text, self.keep, self.exprs = text, keep, list(exprs)

    def lines(self, ind):
        return [ind + self.text.format(*[e.show(REL) for e in self.exprs])]


def block(stmts, ind):
    out = [ind + 'begin']
    for k, s in enumerate(stmts):
        lines = s.lines(ind + '  ')
        if k < len(stmts) - 1:
            lines[-1] += ';'
        out.extend(lines)
    return out + [ind + 'end']


class If(Stmt):
    def __init__(self, cond, then, other):
        self.cond, self.then, self.other = cond, then, other

    def bodies(self):
        return [self.then] + ([self.other] if self.other is not None else [])

    def lines(self, ind):
        out = [ind + 'if %s then' % self.cond.show(REL)] + block(self.then, ind + '  ')
        if self.other is not None:
            out += [ind + 'else'] + block(self.other, ind + '  ')
        return out


class CountedLoop(Stmt):
    """A loop that a counter, which the body never changes, stops after
    limit passes; cond may stop it earlier."""
    def __init__(self, counter, limit, cond, body):
        self.counter, self.limit, self.cond, self.body = counter, limit, cond, body

    def bodies(self):
        return [self.body]

    def test(self, relation, connective):
        text = '%s %s %d' % (self.counter, relation, self.limit)
        if self.cond is None:
            return text
        return '(%s) %s %s' % (text, connective, self.cond.show(FACTOR))


class While(CountedLoop):
    """counter := 0; while (counter < limit) and cond do begin body; counter := counter + 1 end"""
    def lines(self, ind):
        step = Assign(self.counter, Name(self.counter + ' + 1'))
        return ([ind + '%s := 0;' % self.counter, ind + 'while %s do' % self.test('<', 'and')] +
                block(self.body + [step], ind + '  '))


class Repeat(CountedLoop):
    """counter := 0; repeat body; counter := counter + 1 until (counter >= limit) or cond"""
    def lines(self, ind):
        out = [ind + '%s := 0;' % self.counter, ind + 'repeat']
        for s in self.body:
            out += s.lines(ind + '  ')
            out[-1] += ';'
        return out + [ind + '  %s := %s + 1' % (self.counter, self.counter),
                      ind + 'until ' + self.test('>=', 'or')]


class For(Stmt):
    def __init__(self, var, first, last, down, body):
        self.var, self.first, self.last, self.down, self.body = var, first, last, down, body

    def bodies(self):
        return [self.body]

    def lines(self, ind):
        way = 'downto' if self.down else 'to'
        return ([ind + 'for %s := %s %s %s do' % (self.var, self.first, way, self.last)] +
                block(self.body, ind + '  '))


class Case(Stmt):
    def __init__(self, selector, arms):
        self.selector, self.arms = selector, arms      # arms: (labels text, body)

    def bodies(self):
        return [body for _, body in self.arms]

    def lines(self, ind):
        out = [ind + 'case %s of' % self.selector.show(REL)]
        for k, (labels, body) in enumerate(self.arms):
            out += [ind + '  %s:' % labels] + block(body, ind + '    ')
            if k < len(self.arms) - 1:
                out[-1] += ';'
        return out + [ind + 'end']


class With(Stmt):
    def __init__(self, record, body):
        self.record, self.body = record, body

    def bodies(self):
        return [self.body]

    def lines(self, ind):
        return [ind + 'with %s do' % self.record] + block(self.body, ind + '  ')


def kept(stmts):
    """Marks statements, and the statements inside them, as not to be deleted."""
    for s in stmts:
        s.keep = True
        for body in s.bodies():
            kept(body)
    return stmts


def statement_exprs(s):
    """The expressions directly held by a statement."""
    if isinstance(s, Assign):
        return [s.expr]
    if isinstance(s, Text):
        return s.exprs
    if isinstance(s, (If,)):
        return [s.cond]
    if isinstance(s, (While, Repeat)):
        return [s.cond] if s.cond is not None else []
    if isinstance(s, Case):
        return [s.selector]
    return []


# ---- walks over the tree ------------------------------------------------------

def statement_lists(program):
    """Every list of statements in the program, outermost first."""
    lists = [program.body]
    for r in all_routines(program):
        lists.append(r.body)
    k = 0
    while k < len(lists):
        for s in lists[k]:
            lists.extend(s.bodies())
        k += 1
    return lists


def all_routines(program):
    out, todo = [], list(program.routines)
    while todo:
        r = todo.pop(0)
        out.append(r)
        todo.extend(r.nested)
    return out


def constant_for(e):
    if e.kind == 'int':
        return Lit(e.lo)
    if e.kind == 'bool':
        return Lit(False, 'bool')
    if e.kind == 'char':
        return Lit('a', 'char')
    if e.kind == 'enum':
        return Lit(0, 'enum')
    if e.kind == 'real':
        return Lit(e.lo, 'real') if e.lo == e.hi else Lit(0.0, 'real')
    if e.kind == 'word':
        return Lit('a' * WORD_LEN, 'word')
    if e.kind in ('set', 'eset'):
        return SetOf([])
    return None


def expression_slots(program):
    """(get, put) pairs for every expression in the program, outermost first."""
    slots = []

    def holder(obj, attr):
        slots.append((lambda: getattr(obj, attr), lambda v: setattr(obj, attr, v)))

    def item(seq, k):
        slots.append((lambda: seq[k], lambda v: seq.__setitem__(k, v)))

    for stmts in statement_lists(program):
        for s in stmts:
            if isinstance(s, Assign):
                holder(s, 'expr')
            elif isinstance(s, Text):
                for k in range(len(s.exprs)):
                    item(s.exprs, k)
            elif isinstance(s, If):
                holder(s, 'cond')
            elif isinstance(s, (While, Repeat)) and s.cond is not None:
                holder(s, 'cond')
            elif isinstance(s, Case):
                holder(s, 'selector')
    for r in all_routines(program):
        if r.result is not None:
            holder(r, 'result')
    k = 0
    while k < len(slots):
        e = slots[k][0]()
        k += 1
        for attr in ('a', 'b', 'x', 'index'):
            if getattr(e, attr, None) is not None:
                holder(e, attr)
        if isinstance(e, Call):
            for j in range(len(e.args)):
                item(e.args, j)
        if isinstance(e, Elem):
            for j in range(len(e.indexes)):
                item(e.indexes, j)
        if isinstance(e, SetOf):
            for j, m in enumerate(e.members):
                if isinstance(m, (tuple, list)):
                    e.members[j] = list(m)
                    item(e.members[j], 0)
                    item(e.members[j], 1)
                else:
                    item(e.members, j)
    return slots



# ---- routines and the program -------------------------------------------------

class Routine:
    def __init__(self, heading, decls, body, nested=(), result=None, labels=()):
        self.heading, self.decls, self.body = heading, decls, body
        self.nested, self.result, self.labels = list(nested), result, list(labels)
        self.name = heading.split()[1].split('(')[0].rstrip(';:')

    def lines(self, ind=''):
        out = [ind + self.heading]
        if self.labels:
            out.append(ind + 'label ' + ', '.join(self.labels) + ';')
        if self.decls:
            out.append(ind + 'var ' + ('\n' + ind + '    ').join(self.decls))
        for r in self.nested:
            out += r.lines(ind + '  ')
            out[-1] += ';'
        body = list(self.body)
        if self.result is not None:
            body.append(Assign(self.name, self.result))
        return out + block(body, ind)


class Program:
    def __init__(self, name, head, routines, body):
        self.name, self.head, self.routines, self.body = name, head, routines, body

    def text(self):
        out = ['program %s(output);' % self.name] + self.head
        for r in self.routines:
            out += r.lines()
            out[-1] += ';'
        out += block(self.body, '')
        out[-1] += '.'
        return '\n'.join(out) + '\n'


# ---- the generator -----------------------------------------------------------

def fits(lo, hi, limit=WORD):
    return -limit <= lo and hi <= limit


class Context:
    """What the statements being generated may read and change."""
    def __init__(self, reads, writes, pure, loops, calls, depth_budget):
        self.reads = reads            # (text, lo, hi) of the integer leaves
        self.writes = writes          # (text, lo, hi) of the integer targets
        self.pure = pure              # a function: no globals changed, no output
        self.loops = loops            # loop variables of this block; None while in use
        self.all_loops = list(loops)
        self.calls = calls            # procedures that may be called: (name, signature)
        self.budget = depth_budget
        self.bools = []               # boolean leaves
        self.bool_writes = []
        self.chars = []
        self.char_writes = []
        self.enums = []
        self.enum_writes = []
        self.sets = []
        self.set_writes = []
        self.words = []               # packed array [1..4] of char
        self.reals = []               # real variables: multiples of 1/8 in -REAL_RANGE..REAL_RANGE
        self.real_writes = []
        self.esets = []               # set of colour
        self.enum_loop = None         # the enumeration and char loop variables, None while in use
        self.char_loop = None
        self.labels = []              # labels of this block that a goto may reach
        self.with_fields = None


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.seed = seed
        self.functions = []           # (name, arity, kind)
        self.nest = 0                 # index, divisor and argument expressions being made
        self.counter_no = 0

    def chance(self, p):
        return self.r.random() < p

    # -- integer expressions
    def leaf(self, ctx):
        r = self.r
        roll = r.random()
        if self.nest >= MAX_NEST and roll < 0.55:
            roll = 0
        if roll < 0.3 or not ctx.reads:
            v = r.randint(-20, 20) if r.random() < 0.8 else r.randint(-RANGE, RANGE)
            return Lit(v)
        if roll < 0.4 and not ctx.with_fields:
            return Name('arr', lo=-RANGE, hi=RANGE, index=self.index(ctx))
        if roll < 0.45 and not ctx.with_fields:
            return self.matrix_element(ctx)
        if roll < 0.55 and ctx.with_fields:
            return Name(r.choice(ctx.with_fields), lo=-RANGE, hi=RANGE)
        text, lo, hi = r.choice(ctx.reads)
        return Name(text, lo=lo, hi=hi)

    def matrix_element(self, ctx):
        """An element of mat: array [-2..2, 'a'..'c'] of integer."""
        if self.nest >= MAX_NEST:
            row, col = Lit(self.r.randint(-2, 2)), Lit(self.r.choice('abc'), 'char')
        else:
            self.nest += 1
            row = Bin('+', Lit(-2), self.nonneg_mod(self.int_expr(ctx, 1), 5), 'int', -2, 2)
            col = Call('chr', [Bin('+', Lit(97), self.nonneg_mod(self.int_expr(ctx, 1), 3), 'int', 97, 99)],
                       'char')
            self.nest -= 1
        return Elem('mat', [row, col], 'int', -RANGE, RANGE, apart=self.chance(0.3))

    def index(self, ctx):
        """An expression whose value is in 1..ARRAY_LEN."""
        if self.chance(0.4) or self.nest >= MAX_NEST:
            return Lit(self.r.randint(1, ARRAY_LEN))
        self.nest += 1
        inner = self.int_expr(ctx, 1)
        self.nest -= 1
        return Bin('+', Lit(1), self.nonneg_mod(inner, ARRAY_LEN), 'int', 1, ARRAY_LEN)

    def nonneg_mod(self, e, m):
        """abs(e) mod m, or e mod m when e is never negative: 0..m-1."""
        if e.lo < 0:
            e = Call('abs', [e], 'int', 0 if e.hi >= 0 else -e.hi, max(-e.lo, e.hi))
        if e.lo == e.hi:
            return Bin('mod', e, Lit(m), 'int', e.lo % m, e.lo % m)
        return Bin('mod', e, Lit(m), 'int', 0, min(e.hi, m - 1))

    def divisor(self, ctx, depth):
        """A non-zero expression."""
        if self.chance(0.5) or self.nest >= MAX_NEST:
            return Lit(self.r.choice([-7, -3, -2, 2, 3, 4, 5, 9, 10, 16]))
        self.nest += 1
        e = self.int_expr(ctx, depth)
        self.nest -= 1
        if e.lo > 0 or e.hi < 0:
            return e
        m = self.r.randint(2, 12)
        return Bin('+', self.nonneg_mod(e, m), Lit(1), 'int', 1, m)

    def int_expr(self, ctx, depth):
        r = self.r
        if depth <= 0 or self.chance(0.25):
            return self.leaf(ctx)
        roll = r.random()
        if roll < 0.45:
            op = r.choice(['+', '-', '*', '+', '-'])
            a, b = self.int_expr(ctx, depth - 1), self.int_expr(ctx, depth - 1)
            if op == '*':
                corners = [a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi]
                lo, hi = min(corners), max(corners)
            elif op == '+':
                lo, hi = a.lo + b.lo, a.hi + b.hi
            else:
                lo, hi = a.lo - b.hi, a.hi - b.lo
            if not fits(lo, hi):
                return self.reduce(a, RANGE)
            return Bin(op, a, b, 'int', lo, hi)
        if roll < 0.6:
            a, b = self.int_expr(ctx, depth - 1), self.divisor(ctx, depth - 1)
            corners = [int(x / y) for x in (a.lo, a.hi) for y in (b.lo, b.hi)]
            return Bin('div', a, b, 'int', min(corners), max(corners))
        if roll < 0.68:
            return self.nonneg_mod(self.int_expr(ctx, depth - 1), r.randint(2, 50))
        if roll < 0.74:
            e = self.int_expr(ctx, depth - 1)
            return Neg(e)
        if roll < 0.8:
            e = self.int_expr(ctx, depth - 1)
            if r.random() < 0.5:
                return Call('abs', [e], 'int', 0 if e.lo <= 0 <= e.hi else min(abs(e.lo), abs(e.hi)),
                            max(abs(e.lo), abs(e.hi)))
            if max(abs(e.lo), abs(e.hi)) <= 181:
                m = max(abs(e.lo), abs(e.hi))
                return Call('sqr', [e], 'int', 0, m * m)
            return Call(r.choice(['succ', 'pred']), [e], 'int', e.lo - 1, e.hi + 1)
        if roll < 0.81 and self.functions_ready and self.chance(0.3):
            return Name('top', 'int', -RANGE, RANGE)
        if roll < 0.83 and self.functions_ready and self.chance(0.5):
            if self.chance(0.5) or not self.unary_functions():
                target = Name('rec', 'record') if self.chance(0.5) else Name('recs', 'record', index=self.index(ctx))
                return Call('isum', [target], 'int', -RANGE, RANGE)
            self.nest += 1
            arg = self.reduce(self.int_expr(ctx, depth - 1), RANGE)
            self.nest -= 1
            return Call('twice', [Name(r.choice(self.unary_functions())), arg], 'int', -RANGE, RANGE)
        if roll < 0.86 and self.functions:
            name, arity, kind = r.choice(self.functions)
            if kind == 'int':
                return Call(name, self.arguments(ctx, depth - 1, name, arity), 'int', -RANGE, RANGE)
        if roll < 0.88 and ctx.reals:
            e = self.real_expr(ctx, depth - 1)
            if self.chance(0.5):
                return Call('trunc', [e], 'int', int(e.lo), int(e.hi))
            half = Bin('/', e, Lit(2), 'real', e.lo / 2, e.hi / 2)
            return Call('round', [half], 'int', int(e.lo / 2) - 1, int(e.hi / 2) + 1)
        if roll < 0.9:
            if ctx.chars and self.chance(0.5):
                return Ord(self.char_expr(ctx), 96, 123)
            if ctx.enums:
                return Ord(self.enum_expr(ctx), 0, len(COLOURS) - 1)
        if roll < 0.95:
            return Ord(self.bool_expr(ctx, depth - 1), 0, 1)
        return self.leaf(ctx)

    def unary_functions(self):
        return [name for name, arity, kind in self.functions if arity == 1 and kind == 'int']

    def arguments(self, ctx, depth, name, arity):
        self.nest += 1
        args = [self.reduce(self.int_expr(ctx, depth), RANGE) for _ in range(arity)]
        self.nest -= 1
        if name == 'deep':
            # the depth of the recursion: 0..6
            args[0] = self.nonneg_mod(args[0], 7)
        return args

    def reduce(self, e, limit):
        """e brought into -limit..limit (unchanged when it is already)."""
        if fits(e.lo, e.hi, limit):
            return e
        r = self.r.random()
        if r < 0.4 and self.functions_ready:
            return Call('wrap', [e], 'int', -RANGE, RANGE) if limit == RANGE else self.reduce_div(e, limit)
        if r < 0.7:
            return self.reduce_div(e, limit)
        return self.nonneg_mod(e, limit + 1)

    def reduce_div(self, e, limit):
        m = max(abs(e.lo), abs(e.hi))
        k = -(-m // limit)
        corners = [int(e.lo / k), int(e.hi / k)]
        return Bin('div', e, Lit(k), 'int', min(corners), max(corners))

    # -- other kinds
    def char_expr(self, ctx):
        r = self.r.random()
        if r < 0.3 or not ctx.chars:
            return Lit(self.r.choice('abcxyz'), 'char')
        if r < 0.4 and ctx.words:
            return Name(ctx.words[0], 'char', index=Lit(self.r.randint(1, WORD_LEN)))
        if r < 0.8:
            return Name(self.r.choice(ctx.chars), 'char')
        return Call(self.r.choice(['succ', 'pred']), [Name(self.r.choice(ctx.chars), 'char')], 'char')

    def char_value(self, ctx):
        """A character in 'a'..'z'."""
        if self.chance(0.5) or not ctx.chars:
            if self.chance(0.5):
                return Lit(self.r.choice('abcdefghijklmnopqrstuvwxyz'), 'char')
            return Call('chr', [Bin('+', Lit(97), self.nonneg_mod(self.int_expr(ctx, 2), 26),
                                    'int', 97, 122)], 'char')
        return Name(self.r.choice(ctx.chars), 'char')

    def enum_expr(self, ctx):
        if self.chance(0.4) or not ctx.enums:
            return Lit(self.r.randrange(len(COLOURS)), 'enum')
        return Name(self.r.choice(ctx.enums), 'enum')

    def set_value(self, ctx):
        # At most one range, and first: Free Pascal refuses a range after
        # an element that is not a constant.
        # It also refuses a constant element twice (after folding), so a
        # constant that is already in the set is left out.
        members, taken = [], set()
        if self.chance(0.3):
            low, high = self.set_element(ctx), self.set_element(ctx)
            members.append((low, high))
            if low.lo == low.hi and high.lo == high.hi:
                taken.update(range(low.lo, high.lo + 1))
        for _ in range(self.r.randint(0, 2)):
            e = self.set_element(ctx) if self.chance(0.7) else Lit(self.r.randint(0, SET_MAX))
            if e.lo == e.hi:
                if e.lo in taken:
                    continue
                taken.add(e.lo)
            members.append(e)
        return SetOf(members)

    def real_expr(self, ctx, depth):
        """A real expression whose value is a multiple of 1/8 of magnitude at
        most REAL_LIMIT: computed exactly in single and in double precision."""
        r = self.r
        roll = r.random()
        if depth <= 0 or roll < 0.3:
            if ctx.reals and self.chance(0.6):
                return Name(r.choice(ctx.reals), 'real', -REAL_RANGE, REAL_RANGE)
            return Lit(r.randint(-80, 80) / 8, 'real')
        if roll < 0.45:
            # an integer divided by 1, 2, 4 or 8: always of type real
            e = self.reduce(self.int_expr(ctx, depth - 1), RANGE)
            d = r.choice([1, 2, 4, 8])
            return Bin('/', e, Lit(d), 'real', e.lo / d, e.hi / d)
        if roll < 0.7:
            a, b = self.real_expr(ctx, depth - 1), self.real_expr(ctx, depth - 1)
            op = r.choice(['+', '-'])
            lo, hi = (a.lo + b.lo, a.hi + b.hi) if op == '+' else (a.lo - b.hi, a.hi - b.lo)
            if max(-lo, hi) > REAL_LIMIT:
                return a
            return Bin(op, a, b, 'real', lo, hi)
        if roll < 0.8:
            a, k = self.real_expr(ctx, depth - 1), r.randint(0, 3)
            if max(-a.lo, a.hi) * k > REAL_LIMIT:
                return a
            return Bin('*', a, Lit(k), 'real', min(a.lo * k, a.hi * k), max(a.lo * k, a.hi * k))
        if roll < 0.87:
            return Neg(self.real_expr(ctx, depth - 1))
        if roll < 0.93:
            a = self.real_expr(ctx, depth - 1)
            return Call('abs', [a], 'real', 0, max(-a.lo, a.hi))
        return Call('wrapr', [self.real_expr(ctx, depth - 1)], 'real', -REAL_RANGE, REAL_RANGE)

    def real_value(self, ctx):
        """A real for a real variable: in -REAL_RANGE..REAL_RANGE."""
        e = self.real_expr(ctx, 2)
        if max(-e.lo, e.hi) > REAL_RANGE:
            return Call('wrapr', [e], 'real', -REAL_RANGE, REAL_RANGE)
        return e

    def word_literal(self):
        return ''.join(self.r.choice('abcxyz') for _ in range(WORD_LEN))

    def eset_value(self, ctx):
        # as set_value: a range only first, no constant twice
        members, taken = [], set()
        if self.chance(0.2):
            high = self.enum_expr(ctx)
            members.append((Lit(0, 'enum'), high))
            if isinstance(high, Lit):
                taken.update(range(0, high.value + 1))
        for _ in range(self.r.randint(0, 2)):
            e = self.enum_expr(ctx)
            if isinstance(e, Lit):
                if e.value in taken:
                    continue
                taken.add(e.value)
            members.append(e)
        return SetOf(members)

    def eset_expr(self, ctx):
        if self.chance(0.4):
            return self.eset_value(ctx)
        left = Name(ctx.esets[0], 'eset')
        if self.chance(0.4):
            return left
        return Bin(self.r.choice(['+', '-', '*']), left, self.eset_value(ctx), 'eset')

    def set_element(self, ctx):
        # an element may itself test membership of a set, or call a
        # function that does
        return self.nonneg_mod(self.int_expr(ctx, self.r.randint(1, 3)), SET_MAX + 1)

    def set_expr(self, ctx):
        if not ctx.sets or self.chance(0.3):
            return self.set_value(ctx)
        left = Name(self.r.choice(ctx.sets), 'set')
        if self.chance(0.4):
            return left
        return Bin(self.r.choice(['+', '-', '*']), left, self.set_value(ctx), 'set')

    def bool_expr(self, ctx, depth):
        r = self.r
        roll = r.random()
        if depth <= 0 or roll < 0.15:
            if ctx.bools and r.random() < 0.15:
                return Elem('flags', [self.enum_expr(ctx)], 'bool')
            if ctx.bools and r.random() < 0.7:
                return Name(r.choice(ctx.bools), 'bool')
            return Lit(r.random() < 0.5, 'bool')
        if roll < 0.45:
            op = r.choice(['<', '<=', '=', '<>', '>', '>='])
            return Bin(op, self.int_expr(ctx, depth - 1), self.int_expr(ctx, depth - 1), 'bool')
        if roll < 0.5 and ctx.reals:
            op = r.choice(['<', '<=', '=', '<>', '>', '>='])
            right = self.real_expr(ctx, depth - 1) if self.chance(0.7) else self.int_expr(ctx, depth - 1)
            return Bin(op, self.real_expr(ctx, depth - 1), right, 'bool')
        if roll < 0.6:
            op = r.choice(['and', 'or'])
            return Bin(op, self.bool_expr(ctx, depth - 1), self.bool_expr(ctx, depth - 1), 'bool')
        if roll < 0.67:
            return Not(self.bool_expr(ctx, depth - 1))
        if roll < 0.72:
            return Call('odd', [self.int_expr(ctx, depth - 1)], 'bool')
        if roll < 0.77 and ctx.chars:
            return Bin(r.choice(['<', '=', '<>', '>=']), self.char_expr(ctx), self.char_expr(ctx), 'bool')
        if roll < 0.82 and ctx.enums:
            return Bin(r.choice(['<', '=', '<>', '<=']), self.enum_expr(ctx), self.enum_expr(ctx), 'bool')
        if roll < 0.84 and ctx.words:
            return Bin(r.choice(['<', '=', '<>', '>', '<=', '>=']), Name(ctx.words[0], 'word'),
                       Lit(self.word_literal(), 'word') if self.chance(0.7) else Name(ctx.words[0], 'word'), 'bool')
        if roll < 0.86 and ctx.esets and not ctx.pure:
            if self.chance(0.6):
                return Bin('in', self.enum_expr(ctx), self.eset_expr(ctx), 'bool')
            return Bin(r.choice(['=', '<>', '<=', '>=']), Name(ctx.esets[0], 'eset'), self.eset_value(ctx), 'bool')
        if roll < 0.87 and ctx.bools:
            return Bin(r.choice(['=', '<>', '<', '>=']), self.bool_expr(ctx, depth - 1),
                       self.bool_expr(ctx, depth - 1), 'bool')
        if roll < 0.95 and ctx.sets:
            element = self.set_element(ctx)
            if r.random() < 0.7:
                return Bin('in', element, self.set_expr(ctx), 'bool')
            return Bin(r.choice(['=', '<>', '<=', '>=']), Name(r.choice(ctx.sets), 'set'), self.set_value(ctx), 'bool')
        if roll < 1.0:
            name = [f for f in self.functions if f[2] == 'bool']
            if name:
                n, arity, _ = r.choice(name)
                return Call(n, self.arguments(ctx, depth - 1, n, arity), 'bool')
        return Lit(r.random() < 0.5, 'bool')

    # -- statements
    def assignment(self, ctx):
        r = self.r
        if not ctx.pure and self.chance(0.06):
            return self.list_statement(ctx)
        roll = r.random()
        if roll < 0.12 and ctx.bool_writes:
            return Assign(r.choice(ctx.bool_writes), self.bool_expr(ctx, 2))
        if roll < 0.2 and ctx.char_writes:
            return Assign(r.choice(ctx.char_writes), self.char_value(ctx))
        if roll < 0.26 and ctx.enum_writes:
            v = r.choice(ctx.enum_writes)
            if self.chance(0.5):
                return Assign(v, self.enum_expr(ctx))
            step, edge, other = (('succ', COLOURS[-1], COLOURS[0]) if self.chance(0.5)
                                 else ('pred', COLOURS[0], COLOURS[-1]))
            return If(Bin('<>', Name(v, 'enum'), Lit(COLOURS.index(edge), 'enum'), 'bool'),
                      [Assign(v, Call(step, [Name(v, 'enum')], 'enum'))], [Assign(v, Name(other, 'enum'))])
        if roll < 0.3 and ctx.real_writes:
            return Assign(r.choice(ctx.real_writes), self.real_value(ctx))
        if roll < 0.34 and ctx.set_writes:
            return Assign(r.choice(ctx.set_writes), self.set_expr(ctx))
        if roll < 0.36 and ctx.words and not ctx.pure:
            if self.chance(0.5):
                return Assign(ctx.words[0], Lit(self.word_literal(), 'word'))
            return Assign('%s[%d]' % (ctx.words[0], r.randint(1, WORD_LEN)), self.char_value(ctx))
        if roll < 0.38 and ctx.esets and not ctx.pure:
            return Assign(ctx.esets[0], self.eset_expr(ctx))
        if roll < 0.39 and not ctx.pure:
            if self.chance(0.7):
                return Assign(self.matrix_element(ctx).show(REL), self.reduce(self.int_expr(ctx, 3), RANGE))
            return Assign(Elem('flags', [self.enum_expr(ctx)]).show(REL), self.bool_expr(ctx, 2))
        if roll < 0.40 and not ctx.with_fields and not ctx.pure:
            if self.chance(0.5):
                return Assign('rec', Name('recs', 'record', index=self.index(ctx)))
            return Assign('recs[%s]' % self.index(ctx).show(REL), Name('rec', 'record'))
        if roll < 0.42 and not ctx.with_fields and not ctx.pure:
            return Assign('arr[%s]' % self.index(ctx).show(REL),
                          self.reduce(self.int_expr(ctx, 3), RANGE))
        if roll < 0.48 and ctx.with_fields:
            return Assign(r.choice(ctx.with_fields), self.reduce(self.int_expr(ctx, 3), RANGE))
        target, lo, hi = r.choice(ctx.writes)
        return Assign(target, self.reduce(self.int_expr(ctx, 3), min(-lo, hi)))

    def list_statement(self, ctx):
        """A change of the linked list at head (at most 12 nodes long)."""
        roll = self.r.random()
        value = self.reduce(self.int_expr(ctx, 2), RANGE)
        if roll < 0.4:
            return Text('if len < 12 then begin new(tmp); tmp^.val := {0}; tmp^.next := head; '
                        'head := tmp; len := len + 1 end', exprs=[value])
        if roll < 0.65:
            return Text('if head <> nil then begin tmp := head; head := head^.next; dispose(tmp); '
                        'len := len - 1 end')
        if roll < 0.85:
            return Text('if head <> nil then head^.val := {0}', exprs=[value])
        return Text('if head <> nil then with head^ do if next <> nil then next^.val := val')

    def new_counter(self, ctx):
        for k, v in enumerate(ctx.loops):
            if v is not None:
                ctx.loops[k] = None
                return k, v
        return None, None

    def release(self, ctx, k, v):
        ctx.loops[k] = v

    def statement(self, ctx, depth):
        r = self.r
        if depth <= 0 or ctx.budget <= 0:
            return self.assignment(ctx)
        ctx.budget -= 1
        roll = r.random()
        if roll < 0.35:
            return self.assignment(ctx)
        if roll < 0.5:
            other = self.statements(ctx, depth - 1, 1, 3) if self.chance(0.6) else None
            return If(self.bool_expr(ctx, 3), self.statements(ctx, depth - 1, 1, 3), other)
        if roll < 0.68:
            k, v = self.new_counter(ctx)
            if v is None:
                return self.assignment(ctx)
            if self.chance(0.6):
                first = str(r.randint(-3, 3))
                outer = [n for n in ctx.all_loops if n != v and n not in ctx.loops]
                last = r.choice(outer) if outer and self.chance(0.3) else str(int(first) + r.randint(-1, 5))
                down = self.chance(0.3)
                if down:
                    first, last = last, first
                ctx.reads.append((v, -5, 8))
                body = self.statements(ctx, depth - 1, 1, 3)
                ctx.reads.pop()
                stmt = For(v, first, last, down, body)
            else:
                limit = r.randint(0, 4)
                cond = self.bool_expr(ctx, 2) if self.chance(0.4) else None
                ctx.reads.append((v, 0, 5))
                body = self.statements(ctx, depth - 1, 1, 3)
                ctx.reads.pop()
                cls = While if self.chance(0.5) else Repeat
                stmt = cls(v, limit, cond, body)
            self.release(ctx, k, v)
            return stmt
        if roll < 0.72 and not ctx.pure:
            return self.case_of_kind(ctx, depth)
        if roll < 0.74 and (ctx.enum_loop or ctx.char_loop):
            return self.ordinal_for(ctx, depth)
        if roll < 0.76:
            m = r.randint(2, 4)
            sel = self.nonneg_mod(self.int_expr(ctx, 2), m)
            values = list(range(m))
            r.shuffle(values)
            arms = []
            while values:
                take = r.randint(1, len(values))
                labels = ', '.join(str(v) for v in sorted(values[:take]))
                values = values[take:]
                arms.append((labels, self.statements(ctx, depth - 1, 1, 2)))
            return Case(sel, arms)
        if roll < 0.84 and ctx.calls:
            name, params = r.choice(ctx.calls)
            args = []
            for p in params:
                if p == 'var':
                    args.append(r.choice([w[0] for w in ctx.writes if w[1] == -RANGE]))
                else:
                    args.append(self.reduce(self.int_expr(ctx, 2), RANGE).show(REL))
            if params == ['var', 'val'] and self.chance(0.3):
                # the procedure passed to HOP, which calls it twice
                return Text('hop(%s, %s)' % (name, ', '.join(args)))
            return Text('%s(%s)' % (name, ', '.join(args)))
        if roll < 0.9 and not ctx.pure and not ctx.with_fields:
            ctx.with_fields = ['f1', 'f2']
            body = self.statements(ctx, depth - 1, 1, 3)
            ctx.with_fields = None
            roll = r.random()
            if roll < 0.4:
                return With('rec', body)
            if roll < 0.8:
                return With('recs[%s]' % self.index(ctx).show(REL), body)
            # two records with the same fields: the last one named wins
            return With('rec, recs[%s]' % self.index(ctx).show(REL), body)
        if roll < 0.95 and ctx.labels:
            return If(self.bool_expr(ctx, 2), [Text('goto %s' % r.choice(ctx.labels))], None)
        return self.assignment(ctx)

    def case_of_kind(self, ctx, depth):
        """CASE over a character (some letters have no case: nothing is
        done for them) or over an enumeration (every value has a case)."""
        r = self.r
        arms = []
        if self.chance(0.5):
            letters = r.sample('abcdefghijklmnopqrstuvwxyz', r.randint(2, 8))
            while letters:
                take = r.randint(1, len(letters))
                arms.append((', '.join("'%s'" % c for c in letters[:take]), self.statements(ctx, depth - 1, 1, 2)))
                letters = letters[take:]
            return Case(self.char_expr(ctx), arms)
        values = list(COLOURS)
        r.shuffle(values)
        while values:
            take = r.randint(1, len(values))
            arms.append((', '.join(values[:take]), self.statements(ctx, depth - 1, 1, 2)))
            values = values[take:]
        return Case(self.enum_expr(ctx), arms)

    def ordinal_for(self, ctx, depth):
        r = self.r
        if ctx.enum_loop and (self.chance(0.5) or not ctx.char_loop):
            var, kind = ctx.enum_loop, 'enum'
            a, b = sorted(r.sample(range(len(COLOURS)), 2))
            first, last = COLOURS[a], COLOURS[b]
            ctx.enum_loop = None
            ctx.enums.append(var)
        else:
            var, kind = ctx.char_loop, 'char'
            a, b = sorted(r.sample('abcdefghijklmnopqrstuvwxyz', 2))
            first, last = "'%s'" % a, "'%s'" % chr(min(ord(b), ord(a) + 6))
            ctx.char_loop = None
            ctx.chars.append(var)
        down = self.chance(0.3)
        if down:
            first, last = last, first
        body = self.statements(ctx, depth - 1, 1, 3)
        if kind == 'enum':
            ctx.enums.pop()
            ctx.enum_loop = var
        else:
            ctx.chars.pop()
            ctx.char_loop = var
        return For(var, first, last, down, body)

    def statements(self, ctx, depth, least, most):
        return [self.statement(ctx, depth) for _ in range(self.r.randint(least, most))]

    # -- routines
    def function(self, k):
        name = 'fn%d' % k
        kind = 'bool' if self.chance(0.25) else 'int'
        arity = self.r.randint(1, 3)
        params = ['p%d' % i for i in range(arity)]
        reads = [(p, -RANGE, RANGE) for p in params] + [('l0', -RANGE, RANGE), ('l1', -RANGE, RANGE)]
        reads += [(g, -RANGE, RANGE) for g in GLOBAL_INTS]
        writes = [('l0', -RANGE, RANGE), ('l1', -RANGE, RANGE)] + [(p, -RANGE, RANGE) for p in params]
        ctx = Context(reads, writes, True, ['j0'], [], 6)
        ctx.bools, ctx.chars, ctx.enums = ['bg'], ['cg'], ['eg']
        ctx.sets = ['sg']
        ctx.reals = ['rg0']
        init = [Assign('l0', self.first_value(ctx, 'l0'), keep=True),
                Assign('l1', Lit(self.r.randint(-9, 9)), keep=True)]
        body = init + self.statements(ctx, 2, 1, 4)
        if kind == 'bool':
            result = self.bool_expr(ctx, 3)
        else:
            result = self.reduce(self.int_expr(ctx, 3), RANGE)
        heading = 'function %s(%s: integer): %s;' % (name, ', '.join(params),
                                                       'boolean' if kind == 'bool' else 'integer')
        routine = Routine(heading, ['l0, l1, j0: integer;'], body, result=result)
        self.functions.append((name, arity, kind))
        return routine

    def first_value(self, ctx, local):
        """An expression for the first value of a local variable, which
        reads no local variable (none has a value yet)."""
        reads = ctx.reads
        ctx.reads = [v for v in reads if not v[0].startswith('l')]
        e = self.reduce(self.int_expr(ctx, 2), RANGE)
        ctx.reads = reads
        return e

    def recursive(self):
        """A function that calls itself n levels deep."""
        ctx = Context([('n', 0, 6), ('a', -RANGE, RANGE)] + [(g, -RANGE, RANGE) for g in GLOBAL_INTS],
                      [], True, [], [], 0)
        step = self.reduce(self.int_expr(ctx, 2), RANGE)
        inner = Call('deep', [Bin('-', Name('n', lo=0, hi=6), Lit(1), 'int', -1, 5), step], 'int', -RANGE, RANGE)
        combine = self.reduce(Bin('+', inner, self.leaf(ctx), 'int', -2 * RANGE, 2 * RANGE), RANGE)
        body = kept([If(Bin('<=', Name('n', lo=0, hi=6), Lit(0), 'bool'),
                        [Assign('deep', Name('a', lo=-RANGE, hi=RANGE))], [Assign('deep', combine)])])
        self.functions.append(('deep', 2, 'int'))
        return Routine('function deep(n, a: integer): integer;', [], body)

    def procedure(self, k, calls):
        name = 'pr%d' % k
        params = ['var x: integer', 'y: integer']
        sig = ['var', 'val']
        reads = [('x', -RANGE, RANGE), ('y', -RANGE, RANGE), ('l0', -RANGE, RANGE)]
        reads += [(g, -RANGE, RANGE) for g in GLOBAL_INTS] + [('sv', -SUB, SUB)]
        writes = [('x', -RANGE, RANGE), ('y', -RANGE, RANGE), ('l0', -RANGE, RANGE)]
        writes += [(g, -RANGE, RANGE) for g in GLOBAL_INTS] + [('sv', -SUB, SUB)]
        ctx = Context(reads, writes, False, ['j0', 'j1'], list(calls), 8)
        self.fill_globals(ctx)
        ctx.enum_loop, ctx.char_loop = 'je', 'jc'
        labels = ['9'] if self.chance(0.4) else []
        ctx.labels = list(labels)
        nested = []
        if self.chance(0.4):
            # a nested procedure reaching its enclosing procedure's variables,
            # and leaving it by a GOTO to the enclosing procedure's label
            inner_ctx = Context(list(reads), list(writes), False, ['k0'], list(calls), 4)
            self.fill_globals(inner_ctx)
            inner_ctx.labels = list(labels)
            inner_body = self.statements(inner_ctx, 2, 1, 3)
            nested.append(Routine('procedure inner%d(z: integer);' % k, ['k0: integer;'], inner_body))
            ctx.calls.append(('inner%d' % k, ['val']))
        body = [Assign('l0', self.first_value(ctx, 'l0'), keep=True)]
        body += self.statements(ctx, 3, 2, 5)
        if labels:
            body.append(Text('9: ', keep=True))
        routine = Routine('procedure %s(%s);' % (name, '; '.join(params)),
                          ['l0, j0, j1: integer;', 'je: colour;', 'jc: char;'], body, nested, labels=labels)
        return routine, (name, sig)

    def fill_globals(self, ctx):
        ctx.bools, ctx.bool_writes = ['bg', 'bh'], ['bg', 'bh']
        ctx.chars, ctx.char_writes = ['cg', 'ch'], ['cg', 'ch']
        ctx.enums, ctx.enum_writes = ['eg'], ['eg']
        ctx.sets, ctx.set_writes = ['sg'], ['sg']
        ctx.words, ctx.esets = ['wd'], ['se']
        ctx.reals, ctx.real_writes = ['rg0', 'rg1'], ['rg0', 'rg1']

    def program(self):
        self.functions_ready = False
        head = ['type colour = (%s);' % ', '.join(COLOURS),
                '     small = %d..%d;' % (-SUB, SUB),
                '     item = record f1, f2: integer end;',
                '     link = ^node;',
                '     node = record val: integer; next: link end;',
                'var %s: integer;' % ', '.join(GLOBAL_INTS),
                '    sv: small;',
                '    bg, bh: boolean;',
                '    cg, ch: char;',
                '    eg: colour;',
                '    sg: set of 0..%d;' % SET_MAX,
                '    arr: array [1..%d] of integer;' % ARRAY_LEN,
                '    rec: item;',
                '    recs: array [1..%d] of item;' % ARRAY_LEN,
                '    wd: packed array [1..%d] of char;' % WORD_LEN,
                '    rg0, rg1: real;',
                "    mat: array [-2..2, 'a'..'c'] of integer;",
                '    flags: array [colour] of boolean;',
                '    head, tmp: link;',
                '    len: integer;',
                '    se: set of colour;',
                '    %s: integer;' % ', '.join(LOOP_NAMES),
                '    me: colour;',
                '    mc: char;']
        wrap = Routine('function wrap(v: integer): integer;', [], kept([
            If(Bin('>', Name('v'), Lit(RANGE), 'bool'), [Assign('wrap', Name('v mod %d' % RANGE))],
               [If(Bin('<', Name('v'), Lit(-RANGE), 'bool'), [Assign('wrap', Name('-((-v) mod %d)' % RANGE))],
                   [Assign('wrap', Name('v'))])])]))
        wrapr = Routine('function wrapr(x: real): real;', [], kept([
            Text('while x > %d do x := x - %d' % (REAL_RANGE, 2 * REAL_RANGE)),
            Text('while x < %d do x := x + %d' % (-REAL_RANGE, 2 * REAL_RANGE))]),
            result=Name('x', 'real', -REAL_RANGE, REAL_RANGE))
        isum = Routine('function isum(r: item): integer;', [], [],
                       result=Call('wrap', [Name('r.f1 + r.f2 * 2')], 'int', -RANGE, RANGE))
        twice = Routine('function twice(function f(p0: integer): integer; v: integer): integer;', [], [],
                        result=Call('wrap', [Name('f(v) + f(wrap(v * 2))')], 'int', -RANGE, RANGE))
        hop = Routine('procedure hop(procedure q(var x: integer; y: integer); var t: integer; v: integer);',
                      [], kept([Text('q(t, v)'), Text('q(t, v div 2 + 1)')]))
        dump = self.dump()
        self.functions_ready = True
        top = Routine('function top: integer;', [], kept([
            Text('if head = nil then top := 0 else top := head^.val')]))
        routines = [wrap, wrapr, isum, twice, hop, top, dump]
        for k in range(self.r.randint(1, 3)):
            routines.append(self.function(k))
        if self.chance(0.5):
            routines.append(self.recursive())
        calls = []
        for k in range(self.r.randint(1, 3)):
            routine, call = self.procedure(k, calls)
            routines.append(routine)
            calls.append(call)
        reads = [(g, -RANGE, RANGE) for g in GLOBAL_INTS] + [('sv', -SUB, SUB)]
        ctx = Context(reads, list(reads), False, list(LOOP_NAMES), calls, 30)
        self.fill_globals(ctx)
        ctx.enum_loop, ctx.char_loop = 'me', 'mc'
        body = self.initial()
        for _ in range(self.r.randint(2, 4)):
            body += self.statements(ctx, 3, 2, 5)
            body.append(Text('dump'))
        program = Program('dt%d' % self.seed, head, routines, body)
        flatten(program)
        return program

    def initial(self):
        r = self.r
        out = [Assign(g, Lit(r.randint(-50, 50)), keep=True) for g in GLOBAL_INTS]
        out += [Assign('sv', Lit(r.randint(-SUB, SUB)), keep=True),
                Assign('bg', Lit(r.random() < 0.5, 'bool'), keep=True),
                Assign('bh', Lit(r.random() < 0.5, 'bool'), keep=True),
                Assign('cg', Lit(r.choice('abcdefghijklmnopqrstuvwxyz'), 'char'), keep=True),
                Assign('ch', Lit(r.choice('abcdefghijklmnopqrstuvwxyz'), 'char'), keep=True),
                Assign('eg', Lit(r.randrange(len(COLOURS)), 'enum'), keep=True),
                Assign('sg', SetOf([Lit(v) for v in sorted(r.sample(range(SET_MAX + 1), 3))]), keep=True),
                Assign('wd', Lit(self.word_literal(), 'word')),
                Assign('rg0', Lit(r.randint(-80, 80) / 8, 'real')),
                Assign('rg1', Lit(r.randint(-80, 80) / 8, 'real')),
                Assign('se', SetOf([Lit(v, 'enum') for v in sorted(r.sample(range(len(COLOURS)), 2))])),
                Assign('head', Name('nil', 'pointer')),
                Assign('len', Lit(0)),
                Assign('rec.f1', Lit(r.randint(-9, 9)), keep=True),
                Assign('rec.f2', Lit(r.randint(-9, 9)), keep=True)]
        out.append(For('m0', '1', str(ARRAY_LEN), False, [
            Assign('arr[m0]', Name('m0 * %d - 20' % r.randint(1, 9))),
            Assign('recs[m0].f1', Name('m0 * m0')),
            Assign('recs[m0].f2', Name('-m0'))]))
        for s in out:
            s.keep = True
        return out

    def dump(self):
        """The procedure that writes every global variable on two lines."""
        ints = ', '.join('%s:7' % g for g in GLOBAL_INTS)
        body = [Text('write(%s, sv:4, ord(bg):2, ord(bh):2, \' \', cg, ch, ord(eg):2, rec.f1:6, rec.f2:6)' % ints),
                # + 0 turns a negative zero into zero, which the two compilers
                # write differently
                Text("write(' ', wd, ' ', rg0 + 0:10:3, rg1 + 0:10:3, ' ')"),
                For('de', 'red', COLOURS[-1], False, [Text("if de in se then write('1') else write('0')")]),
                Text("write(' ')"),
                For('de', 'red', COLOURS[-1], False, [Text("write(ord(flags[de]):1)")]),
                For('d', '-2', '2', False, [For('dc', "'a'", "'c'", False, [Text('write(mat[d, dc]:5)')])]),
                Text("write(' ', len:2, ':')"),
                Text('q := head'),
                Text('while q <> nil do begin write(q^.val:5); q := q^.next end'),
                Text('writeln'),
                For('d', '1', str(ARRAY_LEN), False, [Text('write(arr[d]:6, recs[d].f1:6, recs[d].f2:6)')]),
                Text("write(' ')"),
                For('d', '0', str(SET_MAX), False, [Text("if d in sg then write('1') else write('0')")]),
                Text('writeln')]
        return Routine('procedure dump;', ['d: integer;', 'de: colour;', 'dc: char;', 'q: link;'], kept(body))


GLOBAL_INTS = ['g0', 'g1', 'g2', 'g3']
LOOP_NAMES = ['m0', 'm1', 'm2', 'm3']


def depth_of(text):
    """How deep brackets and parentheses nest in text."""
    depth = deepest = 0
    for c in text:
        if c in '([':
            depth += 1
            deepest = max(deepest, depth)
        elif c in ')]':
            depth -= 1
    return deepest


def flatten(program):
    """Replaces every expression nested more than MAX_DEPTH deep by a
    constant of its kind: the parser's stack of 150 symbols holds a limited
    number of open expressions."""
    # innermost first, so that only the part that is too deep is replaced
    for get, put in reversed(expression_slots(program)):
        e = get()
        if depth_of(e.show(REL)) > MAX_DEPTH and constant_for(e) is not None:
            put(constant_for(e))


def generate(seed):
    return Generator(seed).program()


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: gen.py SEED')
    sys.stdout.write(generate(int(sys.argv[1])).text())
