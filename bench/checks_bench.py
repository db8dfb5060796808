#!/usr/bin/env python3
"""The cost of the run-time checks of -r: each program of bench/programs
compiled by pascal-en without and with -r, run by run86 (processor time)
and, made into an .EXE by asm86, under DOSBox through `pascal dos` (wall
time less that of the empty program, DOSBox's start-up); both builds must
print the program's expected output. Prints one row a program: the
instructions run86 counts, the minimum times, and checked over unchecked.

usage: checks_bench.py [--build DIR] [--runs N] [--no-dos] [PROGRAM...]
"""
import argparse
import os
import shutil
import sys
import tempfile

import timing

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "programs")
EMPTY = os.path.join(HERE, "dos", "empty.pas")
STEP_LIMIT = "100000000000"


def fail(message):
    sys.exit("checks_bench: " + message)


class BUILD:
    """One program compiled one way (checked or not): its assembly and .EXE."""

    def __init__(self, tools, source, work, checked):
        self.tools = tools
        stem = os.path.join(work, ("C" if checked else "U") + os.path.basename(source)[:-4].upper()[:7])
        self.asm, self.exe = stem + ".ASM", stem + ".EXE"
        switches = ["-r"] if checked else []
        made = timing.run([tools["pascal-en"]] + switches + [source, self.asm, stem + ".LST"])
        if made.status != 0:
            fail("pascal-en %s%s: status %d" % (" ".join(switches), source, made.status))
        if timing.run([tools["asm86"], self.asm, "-o", self.exe]).status != 0:
            fail("asm86 refuses " + self.asm)

    def run86(self):
        result = timing.run([self.tools["run86"], "--stats", "-s", STEP_LIMIT, self.asm])
        steps = int(result.stderr.decode().split("run86: ")[-1].split()[0])
        return result, result.cpu, steps

    def dosbox(self):
        result = timing.run([self.tools["pascal"], "dos", "--raw", "--exe", self.exe])
        return result, result.wall, 0


def minimum(build, way, runs, expected):
    """The least time of `runs` runs, and run86's instruction count."""
    times = []
    for _ in range(runs):
        result, seconds, steps = way(build)
        printed = result.stdout.decode("latin-1")
        if result.status != 0 or (expected is not None and printed.split() != expected.split()):
            fail("%s: status %d, printed %r" % (build.asm, result.status, printed[:200]))
        times.append(seconds)
    return min(times), steps


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("programs", nargs="*", help="names in bench/programs (default: all)")
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-dos", action="store_true", help="run86 only")
    args = parser.parse_args()
    tools = {name: os.path.join(args.build, name) for name in ("pascal-en", "asm86", "run86", "pascal")}
    for path in tools.values():
        if not os.access(path, os.X_OK):
            fail("no %s (build it first)" % path)
    dos = not args.no_dos and shutil.which("dosbox") is not None
    cpu = timing.pin_to_one_cpu()
    work = tempfile.mkdtemp(prefix="checks_bench.")
    try:
        print("pinned to processor %d; minimum of %d runs; DOSBox %s" %
              (cpu, args.runs, "through pascal dos" if dos else "not run"))
        startup = 0.0
        if dos:
            startup, _ = minimum(BUILD(tools, EMPTY, work, False), BUILD.dosbox, args.runs, "")
            print("DOSBox start-up (the empty program): %.3f s" % startup)
        print()
        print("| program | instructions | checked instructions | run86 s | checked s | ratio | DOSBox s | checked s | ratio |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
        names = args.programs or sorted(n[:-4] for n in os.listdir(PROGRAMS) if n.endswith(".pas"))
        for name in names:
            source = os.path.join(PROGRAMS, name + ".pas")
            with open(os.path.join(PROGRAMS, name + ".out"), encoding="latin-1") as out:
                expected = out.read()
            plain, checked = (BUILD(tools, source, work, c) for c in (False, True))
            t_plain, n_plain = minimum(plain, BUILD.run86, args.runs, expected)
            t_checked, n_checked = minimum(checked, BUILD.run86, args.runs, expected)
            row = "| %s | %d | %d | %.3f | %.3f | %.2f |" % (
                name, n_plain, n_checked, t_plain, t_checked, t_checked / t_plain)
            if dos:
                d_plain, _ = minimum(plain, BUILD.dosbox, args.runs, expected)
                d_checked, _ = minimum(checked, BUILD.dosbox, args.runs, expected)
                d_plain, d_checked = d_plain - startup, d_checked - startup
                row += " %.2f | %.2f | %.2f |" % (d_plain, d_checked, d_checked / d_plain)
            else:
                row += " | | |"
            print(row, flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
