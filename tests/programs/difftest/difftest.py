#!/usr/bin/env python3
"""Differential test against Free Pascal: generates programs (gen.py), runs
each one compiled by pascal-en on run86 and compiled natively by fpc -Miso,
and keeps every disagreement, made small by reduce.py, as a reproducer.

    difftest.py --pascal PASCAL_EN --run86 RUN86 [--pascal-th PASCAL_TH]
                [--seed S] [--count N] [--keep DIR] [--jobs J] [--no-reduce]

Programs S to S+N-1 are tried. A disagreement is one of:
- rejects: pascal-en reports errors for a program that fpc compiles;
- editions: pascal-th writes other assembly than pascal-en;
- fails: the program ends with a run-time error or a step limit on run86
  but not natively;
- output: the two print different text.
Each is kept in DIR/SEED-KIND/ (default ./difftest-failures): program.pas
(reduced), original.pas, fpc.out, ours.out and ours.lst.

A program that fpc itself cannot compile or run is not counted (Free
Pascal has faults of its own). Exit status: 0 when every program agrees,
1 after a disagreement, 77 when fpc is not installed.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen      # noqa: E402
import reduce   # noqa: E402

STEPS = 200000000


def run(cmd, cwd, timeout=60, stdin=subprocess.DEVNULL):
    try:
        p = subprocess.run(cmd, cwd=cwd, stdin=stdin, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return 'timeout', b'', b''


class Judge:
    def __init__(self, args):
        self.args = args

    def fpc(self, text, work):
        """Free Pascal's output, or None when it cannot compile or run the program."""
        src = os.path.join(work, 'p.pas')
        with open(src, 'w') as f:
            f.write(text)
        status, out, _ = run([self.args.fpc, '-Miso', '-FE' + work, '-op', src], work)
        if status != 0:
            return None
        status, out, _ = run([os.path.join(work, 'p')], work, timeout=20)
        return out if status == 0 else None

    def ours(self, text, work):
        """(kind, detail, output, listing): kind is None when the program
        compiles and runs; detail tells one fault from another."""
        src = os.path.join(work, 'q.pas')
        with open(src, 'w') as f:
            f.write(text)
        asm, lst = os.path.join(work, 'q.asm'), os.path.join(work, 'q.lst')
        status, _, _ = run([self.args.pascal, src, asm, lst], work)
        listing = open(lst, 'rb').read() if os.path.exists(lst) else b''
        if status != 0:
            first = re.search(rb'\* error \* :line \d+ :column \d+ (.*)', listing)
            return 'rejects', first.group(1) if first else str(status).encode(), b'', listing
        if self.args.pascal_th:
            asm_th = os.path.join(work, 'q.th.asm')
            run([self.args.pascal_th, src, asm_th, os.path.join(work, 'q.th.lst')], work)
            if not os.path.exists(asm_th) or open(asm, 'rb').read() != open(asm_th, 'rb').read():
                return 'editions', b'', b'', listing
        status, out, err = run([self.args.run86, '--steps', str(STEPS), asm], work, timeout=120)
        if status != 0:
            return 'fails', str(status).encode(), out + err, listing
        return None, b'', out, listing

    def judge(self, text, work):
        """(verdict, detail, fpc output, our output, listing); verdict is
        'agree', 'skip' (fpc cannot take it) or a kind of disagreement."""
        expected = self.fpc(text, work)
        if expected is None:
            return 'skip', b'', b'', b'', b''
        kind, detail, got, listing = self.ours(text, work)
        if kind is None:
            kind = 'agree' if got == expected else 'output'
        return kind, detail, expected, got, listing


def check_seed(args, seed):
    """Runs one program; returns (seed, verdict, directory kept or None)."""
    judge = Judge(args)
    program = gen.generate(seed)
    original = program.text()
    with tempfile.TemporaryDirectory() as work:
        verdict, detail, expected, got, listing = judge.judge(original, work)
        if verdict in ('agree', 'skip'):
            return seed, verdict, None
        text = original
        if not args.no_reduce:
            def interesting(candidate):
                v, d, _, _, _ = judge.judge(candidate, work)
                return v == verdict and (verdict == 'output' or d == detail)
            text = reduce.Reducer(program, interesting, args.reduce_seconds).run()
            verdict, detail, expected, got, listing = judge.judge(text, work)
    keep = os.path.join(args.keep, '%d-%s' % (seed, verdict))
    os.makedirs(keep, exist_ok=True)
    for name, data in (('program.pas', text.encode()), ('original.pas', original.encode()),
                       ('fpc.out', expected), ('ours.out', got), ('ours.lst', listing)):
        with open(os.path.join(keep, name), 'wb') as f:
            f.write(data)
    return seed, verdict, keep


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.normpath(os.path.join(here, '..', '..', '..', 'build'))
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--pascal', default=os.path.join(build, 'pascal-en'))
    ap.add_argument('--pascal-th', default=None)
    ap.add_argument('--run86', default=os.path.join(build, 'run86'))
    ap.add_argument('--fpc', default='fpc')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--count', type=int, default=20)
    ap.add_argument('--keep', default='difftest-failures')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    ap.add_argument('--no-reduce', action='store_true')
    ap.add_argument('--reduce-seconds', type=int, default=120)
    args = ap.parse_args()
    if shutil.which(args.fpc) is None:
        print('difftest: %s not found, nothing compared' % args.fpc)
        return 77
    args.keep = os.path.abspath(args.keep)
    counts = {}
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(check_seed, args, s) for s in range(args.seed, args.seed + args.count)]
        for future in futures:
            seed, verdict, keep = future.result()
            counts[verdict] = counts.get(verdict, 0) + 1
            if keep:
                print('seed %d: %s, kept in %s' % (seed, verdict, keep))
            elif verdict == 'skip':
                print('seed %d: fpc cannot compile or run it, skipped' % seed)
    agree, skipped = counts.pop('agree', 0), counts.pop('skip', 0)
    failed = sum(counts.values())
    detail = ''.join(', %d %s' % (n, k) for k, n in sorted(counts.items()))
    print('difftest: %d programs from seed %d: %d agree, %d disagree%s, %d skipped'
          % (args.count, args.seed, agree, failed, detail, skipped))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
