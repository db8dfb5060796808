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
        for stmts in gen.statement_lists(self.program):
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
        for owner in [self.program] + gen.all_routines(self.program):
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
            slots = gen.expression_slots(self.program)
            if k >= len(slots):
                return changed
            get, put = slots[k]
            old = get()
            k += 1
            if isinstance(old, gen.Lit) or (isinstance(old, gen.SetOf) and not old.members):
                continue
            if gen.constant_for(old) is None:
                continue
            if self.attempt(lambda: put(gen.constant_for(old)), lambda: put(old)):
                changed = True

    def run(self):
        while time.time() < self.deadline:
            changed = self.delete_statements()
            changed |= self.delete_routines()
            changed |= self.simplify_expressions()
            if not changed:
                break
        return self.program.text()
