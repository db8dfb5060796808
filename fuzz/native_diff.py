#!/usr/bin/env python3
"""Differential fuzzing of run86's translation into C: every input is run
by run86 (the interpreter, the reference) and by the executable that
run86 -o builds from it, with the same step limit and again with two
random smaller ones, and any difference of standard output, standard
error or exit status (or a build that fails) is a finding.

    native_diff.py --run86 RUN86 --pascal PASCAL_EN --seconds N
                   [--jobs J] [--seed S] [--corpus DIR]... [--found DIR]

The inputs, in turn:
- random programs of the differential tester (tests/programs/difftest/
  gen.py), compiled by pascal-en;
- the compiled test programs, examples and benchmark programs, and the
  files of any --corpus folder (for example the run86 corpus that AFL++
  grew under fuzz/run), with one to four mutations of their instructions:
  an operand register, an immediate value, a displacement, a mnemonic of
  the same form or a condition changed, an instruction deleted, repeated or
  inserted from a pool of the instructions the translator treats apart
  (flag instructions, shifts, string instructions, pushes and pops, calls
  and jumps through registers, returns, segment loads, int);
- "soup": a frame of a compiled program whose main part is a random
  sequence of those instructions on random register values, the registers
  and the flags word written out every few instructions.

A mutated text that the loader refuses is refused by both alike and costs
no C compile. Each finding is kept in --found (default fuzz/found) as
native-HASH.asm with native-HASH.txt, the two runs' outputs. Exit status
0 when nothing was found, 1 after a finding, 2 when it could not run.
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GEN = os.path.join(ROOT, "tests", "programs", "difftest", "gen.py")
STEPS = "--steps=3000000"
LIMITS = 2  # the random step limits a loaded input is also run at

REGS16 = ["ax", "bx", "cx", "dx", "si", "di", "bp", "sp"]
REGS8 = ["al", "bl", "cl", "dl", "ah", "bh", "ch", "dh"]
ALU = ["add", "sub", "and", "or", "xor", "adc", "sbb", "cmp", "test", "mov"]
JCC = ["jo", "jno", "jb", "jae", "je", "jne", "jbe", "ja", "js", "jns", "jp", "jnp", "jl", "jge", "jle", "jg"]
POOL = ["pushf", "popf", "lahf", "sahf", "clc", "stc", "cmc", "cld", "std", "cbw", "cwd", "nop",
        "inc\tax", "dec\tcx", "neg\tdx", "not\tbx", "shl\tax,1", "shr\tdx,1", "sar\tbx,cl", "rol\tax,cl",
        "rcl\tdx,1", "rcr\tax,cl", "ror\tcx,1", "xchg\tax,bx", "xchg\tcx,dx", "mul\tcx", "imul\tbx", "div\tcx",
        "idiv\tbx", "mul\tcl", "div\tbl", "push\tax", "pop\tbx", "push\tsi", "pop\tdi", "push\tsp", "pop\tcx",
        "rep\tstosb", "rep\tmovsb", "repe\tcmpsb", "repne\tscasb", "lodsw", "stosw", "movsw", "cmpsw",
        "mov\tes,ax", "mov\tax,es", "push\tds", "pop\tes", "in\tal,dx", "out\tdx,al", "in\tax,dx",
        "sub\tsp,4", "add\tsp,2", "mov\tsi,bp", "lea\tbx,[bp-2]", "mov\tax,WORD PTR [bx]",
        "mov\tWORD PTR [bx+si],ax", "mov\tal,BYTE PTR [si]", "adc\tax,dx", "sbb\tcx,1",
        "inc\tWORD PTR [bp-2]", "jcxz\t$L_F1", "loop\t$L_F1", "loope\t$L_F1", "jmp\tax", "call\tbx",
        "int\t21h", "ret"]


def run(command, cwd, stdin=subprocess.DEVNULL, timeout=60):
    try:
        p = subprocess.run(command, cwd=cwd, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=timeout)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""


def mutate_line(line, rng):
    """One change of an instruction line, or None."""
    m = re.match(r"^(\t)([a-z]+)(\t?)(.*?)(\s*;.*)?$", line)
    if not m or not m.group(2):
        return None
    mnemonic, operands = m.group(2), m.group(4)
    choice = rng.randrange(6)
    if choice == 0 and re.search(r"\b-?\d+\b", operands):
        values = ["0", "1", "-1", "2", "255", "256", "32767", "-32768", "65535", str(rng.randrange(-40, 40))]
        operands = re.sub(r"\b\d+\b", rng.choice(values), operands, count=1)
    elif choice == 1 and re.search(r"\b(ax|bx|cx|dx|si|di|bp|sp)\b", operands):
        operands = re.sub(r"\b(ax|bx|cx|dx|si|di|bp|sp)\b", rng.choice(REGS16), operands, count=1)
    elif choice == 2 and mnemonic in ALU:
        mnemonic = rng.choice(ALU)
    elif choice == 3 and mnemonic in JCC:
        mnemonic = rng.choice(JCC)
    elif choice == 4 and re.search(r"\[bp[+-]\d+\]", operands):
        operands = re.sub(r"\[bp[+-]\d+\]", "[bp%+d]" % rng.choice([-6, -4, -2, 0, 2, 4, 6, 8]), operands, count=1)
    elif choice == 5 and re.search(r"\b(al|bl|cl|dl|ah|bh|ch|dh)\b", operands):
        operands = re.sub(r"\b(al|bl|cl|dl|ah|bh|ch|dh)\b", rng.choice(REGS8), operands, count=1)
    else:
        return None
    return "\t%s\t%s" % (mnemonic, operands) if operands else "\t" + mnemonic


def mutate(text, rng):
    """The assembly text with one to four changes of its code."""
    lines = text.split("\n")
    code = [i for i, line in enumerate(lines) if re.match(r"^\t[a-z]", line) and not re.match(
        r"^\t(extrn|assume|end|\.)", line) and not lines[i].startswith("\tdb") and not lines[i].startswith("\tdw")]
    if not code:
        return text
    labels = [line.split(":")[0] for line in lines if re.match(r"^\$L_\d+:", line)] or ["$L_F1"]
    for _ in range(rng.randint(1, 4)):
        at = rng.choice(code)
        kind = rng.randrange(4)
        if kind == 0:
            changed = mutate_line(lines[at], rng)
            if changed:
                lines[at] = changed
        elif kind == 1:
            lines[at] = "\tnop"
        elif kind == 2:
            lines.insert(at, lines[at])
        else:
            insn = rng.choice(POOL).replace("$L_F1", rng.choice(labels))
            lines.insert(at, "\t" + insn)
        code = [i for i, line in enumerate(lines) if re.match(r"^\t[a-z]", line) and "extrn" not in line]
    return "\n".join(lines)


SOUP_FRAME = """program soup(output);
var v: integer;
procedure show(x: integer);
begin
  writeln(x)
end;
begin
  v := 0;
  show(v)
end.
"""


def soup(frame_asm, rng):
    """A program whose main part is random instructions, the registers shown."""
    lines = frame_asm.split("\n")
    at = next(i for i, line in enumerate(lines) if line.startswith("; source line 8"))
    show = next(line for line in lines if re.match(r"^\tcall\t\$N_\d+\t;SHOW", line))
    body = ["$L_F1:"]
    for reg in REGS16[:6]:
        body.append("\tmov\t%s,%d" % (reg, rng.choice([0, 1, -1, 0x7FFF, -0x8000, rng.randrange(-300, 300)])))
    for _ in range(rng.randint(20, 120)):
        pick = rng.randrange(5)
        if pick == 0:
            body.append("\t%s\t%s,%s" % (rng.choice(ALU), rng.choice(REGS16[:6]),
                                         rng.choice(REGS16[:6] + [str(rng.randrange(-70000, 70000) % 65536)])))
        elif pick == 1:
            body.append("\t" + rng.choice(POOL).replace("$L_F1", "$L_F2"))
        elif pick == 2:
            body.append("\t%s\t$L_F2" % rng.choice(JCC))
        elif pick == 3:
            body += ["\tpush\tax", "\tpush\tbx", "\tpushf", "\tpop\tax", "\tpush\tax", "\tpush\tbp", show,
                     "\tpop\tbx", "\tpop\tax"]
        else:
            body += ["\tpush\tax", "\tpush\tbp", show]
    body.append("$L_F2:")
    body += ["\tpush\tax", "\tpush\tbp", show]
    return "\n".join(lines[:at] + body + lines[at:])


class FUZZER:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="native_diff.")
        self.cache = os.path.join(self.work, "cache")
        self.env = dict(os.environ, XDG_CACHE_HOME=self.cache)
        self.corpus = []
        self.frame = None

    def compile(self, source, directory):
        with open(os.path.join(directory, "p.pas"), "w") as f:
            f.write(source)
        status, _, _ = run([self.args.pascal, "p.pas", "p.asm", "p.lst"], directory)
        if status != 0:
            return None
        with open(os.path.join(directory, "p.asm"), encoding="latin-1") as f:
            return f.read()

    def load_corpus(self):
        d = tempfile.mkdtemp(dir=self.work)
        for top in ("tests/programs", "examples", "bench/programs"):
            for name in sorted(os.listdir(os.path.join(ROOT, top))):
                if name.endswith(".pas") and "utf8" not in name:
                    with open(os.path.join(ROOT, top, name), encoding="latin-1") as f:
                        text = self.compile(f.read(), d)
                    if text:
                        self.corpus.append(text)
        for folder in self.args.corpus:
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                if os.path.isfile(path) and os.path.getsize(path) < 200000:
                    with open(path, encoding="latin-1") as f:
                        self.corpus.append(f.read())
        self.frame = self.compile(SOUP_FRAME, d)

    def make_input(self, n):
        rng = random.Random(self.args.seed * 1000003 + n)
        kind = n % 3
        if kind == 0:
            d = tempfile.mkdtemp(dir=self.work)
            source = subprocess.run([sys.executable, GEN, str(self.args.seed * 100000 + n)],
                                    stdout=subprocess.PIPE, check=True).stdout.decode()
            text = self.compile(source, d)
            return "generated", text
        if kind == 1:
            return "mutated", mutate(rng.choice(self.corpus), rng)
        return "soup", soup(self.frame, rng)

    def one(self, n):
        kind, text = self.make_input(n)
        if text is None:
            return kind, "skipped", None
        rng = random.Random(self.args.seed * 7919 + n)
        d = tempfile.mkdtemp(dir=self.work)
        with open(os.path.join(d, "p.asm"), "w", encoding="latin-1") as f:
            f.write(text)
        try:
            return kind, *self.compare(text, d, rng)
        finally:
            subprocess.run(["rm", "-rf", d])

    def compare(self, text, d, rng):
        """The outcome and the finding (or None) of one loaded text: built
        once with -o, run at the common step limit and at LIMITS random
        ones (log-uniform from 1 to it), so that the stop at the limit is
        compared wherever it falls, within the library's work too."""
        interpreted = run([self.args.run86, STEPS, "p.asm"], d)
        if interpreted[0] == 3:  # refused by the loader: no C compile
            native = run([self.args.run86, "--native", "--no-cache", STEPS, "p.asm"], d)
            return ("refused", None) if native == interpreted else ("finding", (text, STEPS, interpreted, native))
        built = run([self.args.run86, "-o", "exe", "--no-cache", "p.asm"], d)
        if built[0] != 0:
            return "finding", (text, "-o", interpreted, built)
        limits = [STEPS] + ["--steps=%d" % int(10 ** rng.uniform(0, 6.4)) for _ in range(LIMITS)]
        for limit in limits:
            want = interpreted if limit == STEPS else run([self.args.run86, limit, "p.asm"], d)
            got = run(["./exe", limit], d)
            if got != want:
                return "finding", (text, limit, want, got)
        return "loaded", None

    def keep(self, finding):
        text, limit, interpreted, native = finding
        key = hashlib.sha1(text.encode("latin-1")).hexdigest()[:12]
        os.makedirs(self.args.found, exist_ok=True)
        base = os.path.join(self.args.found, "native-" + key)
        with open(base + ".asm", "w", encoding="latin-1") as f:
            f.write(text)
        with open(base + ".txt", "w", encoding="latin-1") as f:
            f.write("options: %s\n" % limit)
            for name, (status, out, err) in (("run86", interpreted), ("run86 --native", native)):
                f.write("%s: status %s\n--- stdout\n%s\n--- stderr\n%s\n" % (
                    name, status, out.decode("latin-1")[:4000], err.decode("latin-1")[:4000]))
        return base

    def fuzz(self):
        self.load_corpus()
        counts = {}
        findings = []
        end = time.time() + self.args.seconds
        n = 0
        with concurrent.futures.ThreadPoolExecutor(self.args.jobs) as pool:
            running = set()
            while time.time() < end or running:
                while time.time() < end and len(running) < self.args.jobs * 2:
                    running.add(pool.submit(self.one, n))
                    n += 1
                done, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    kind, outcome, finding = future.result()
                    counts[(kind, outcome)] = counts.get((kind, outcome), 0) + 1
                    if finding:
                        findings.append(self.keep(finding))
                        print("finding: " + findings[-1], flush=True)
        subprocess.run(["rm", "-rf", self.work])
        total = sum(counts.values())
        print("%d inputs in %d s (seed %d, %d jobs):" % (total, self.args.seconds, self.args.seed, self.args.jobs))
        for kind in ("generated", "mutated", "soup"):
            row = {o: counts.get((kind, o), 0) for o in ("loaded", "refused", "skipped", "finding")}
            print("  %-9s %6d run both ways, %6d refused by the loader alike, %4d not compiled, %d differences"
                  % (kind, row["loaded"], row["refused"], row["skipped"], row["finding"]))
        return 1 if findings else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--run86", required=True)
    parser.add_argument("--pascal", required=True)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--seed", type=int, default=int(time.time()) % 100000)
    parser.add_argument("--corpus", action="append", default=[])
    parser.add_argument("--found", default=os.path.join(ROOT, "fuzz", "found"))
    args = parser.parse_args()
    args.run86, args.pascal = os.path.abspath(args.run86), os.path.abspath(args.pascal)
    for tool in (args.run86, args.pascal):
        if not os.access(tool, os.X_OK):
            sys.exit("native_diff: %s cannot be run" % tool)
    sys.exit(FUZZER(args).fuzz())


if __name__ == "__main__":
    main()
