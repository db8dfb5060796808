"""Makes a disagreeing program small: deletes statements and routines and
replaces expressions by constants for as long as the program still shows
the same disagreement.

Every step keeps the generator's rules (gen.py): a deleted statement is
never one that gives a variable its first value, an IF may be replaced by
one of its branches, and an expression is replaced by a constant inside its
known bounds (its lower bound), which is again a valid divisor, index, set
element or MOD operand wherever the expression stood.
"""
import re
import time

import gen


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
        return gen.Lit(e.lo)
    if e.kind == 'bool':
        return gen.Lit(False, 'bool')
    if e.kind == 'char':
        return gen.Lit('a', 'char')
    if e.kind == 'enum':
        return gen.Lit(0, 'enum')
    if e.kind == 'real':
        return gen.Lit(e.lo, 'real') if e.lo == e.hi else gen.Lit(0.0, 'real')
    if e.kind == 'word':
        return gen.Lit('a' * gen.WORD_LEN, 'word')
    if e.kind in ('set', 'eset'):
        return gen.SetOf([])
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
            if isinstance(s, gen.Assign):
                holder(s, 'expr')
            elif isinstance(s, gen.Text):
                for k in range(len(s.exprs)):
                    item(s.exprs, k)
            elif isinstance(s, gen.If):
                holder(s, 'cond')
            elif isinstance(s, (gen.While, gen.Repeat)) and s.cond is not None:
                holder(s, 'cond')
            elif isinstance(s, gen.Case):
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
        if isinstance(e, gen.Call):
            for j in range(len(e.args)):
                item(e.args, j)
        if isinstance(e, gen.Elem):
            for j in range(len(e.indexes)):
                item(e.indexes, j)
        if isinstance(e, gen.SetOf):
            for j, m in enumerate(e.members):
                if isinstance(m, (tuple, list)):
                    e.members[j] = list(m)
                    item(e.members[j], 0)
                    item(e.members[j], 1)
                else:
                    item(e.members, j)
    return slots


class Reducer:
    """interesting(text) tells whether a candidate shows the disagreement."""

    def __init__(self, program, interesting, seconds=120):
        self.program, self.interesting = program, interesting
        self.deadline = time.time() + seconds
        self.checks = 0

    def attempt(self, change, undo):
        """Makes the change and keeps it if the program text changed and
        still shows the disagreement; otherwise undoes it."""
        if time.time() > self.deadline:
            return False
        before = self.program.text()
        change()
        after = self.program.text()
        if after != before:
            self.checks += 1
            if self.interesting(after):
                return True
        undo()
        return False

    def delete_statements(self):
        changed = False
        for stmts in statement_lists(self.program):
            for k in range(len(stmts) - 1, -1, -1):
                s = stmts[k]
                if s.keep:
                    continue
                if self.attempt(lambda: stmts.pop(k), lambda: stmts.insert(k, s)):
                    changed = True
                    continue
                for branch in s.bodies() if isinstance(s, gen.If) else []:
                    if self.attempt(lambda: stmts.__setitem__(slice(k, k + 1), branch),
                                    lambda: stmts.__setitem__(slice(k, k + len(branch)), [s])):
                        changed = True
                        break
        return changed

    def delete_routines(self):
        changed = False
        for owner in [self.program] + all_routines(self.program):
            routines = owner.routines if owner is self.program else owner.nested
            for k in range(len(routines) - 1, -1, -1):
                r = routines.pop(k)
                others = self.program.text()
                routines.insert(k, r)
                if re.search(r'\b%s\b' % r.name, others, re.IGNORECASE):
                    continue
                if self.attempt(lambda: routines.pop(k), lambda: routines.insert(k, r)):
                    changed = True
        return changed

    def simplify_expressions(self):
        changed = False
        k = 0
        while True:
            slots = expression_slots(self.program)
            if k >= len(slots):
                return changed
            get, put = slots[k]
            old = get()
            k += 1
            if isinstance(old, gen.Lit) or (isinstance(old, gen.SetOf) and not old.members):
                continue
            if constant_for(old) is None:
                continue
            if self.attempt(lambda: put(constant_for(old)), lambda: put(old)):
                changed = True

    def run(self):
        while time.time() < self.deadline:
            changed = self.delete_statements()
            changed |= self.delete_routines()
            changed |= self.simplify_expressions()
            if not changed:
                break
        return self.program.text()
