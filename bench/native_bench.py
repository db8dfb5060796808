#!/usr/bin/env python3
"""Native runs against run86 and Free Pascal: each CPU-bound program of
bench/programs compiled by pascal-en and run by run86 (interpreted), by
the executable that run86 --native builds from it, and compiled natively by
Free Pascal (-Miso -O2, x86-64).

The build of the native executable is measured apart: the translation into
C (run86 --emit-c, which loads the program and writes the C) and the
whole build (run86 -o --no-cache: the translation, the C compiler and the
link), each the minimum of RUNS builds in wall time; "cc" is their
difference. The runs are timed as run_bench.py times them: processor time
(user and system) of the process, pinned to one processor, every way of
running taken in turns RUNS times, the time of the empty program
(dos/empty.pas) run the same way taken off. Every run is checked against
the program's expected output.

    native_bench.py [--runs N] [--compiler PASCAL_EN] [--run86 RUN86] [NAME...]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import timing  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "programs")
STEPS = "--steps=100000000000"


def fail(message):
    sys.exit("native_bench: " + message)


def wall(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


class Program:
    def __init__(self, name, source, expected, args, work):
        self.name, self.source, self.expected, self.args = name, source, expected, args
        self.work = os.path.join(work, name)
        os.makedirs(self.work, exist_ok=True)
        self.asm = os.path.join(self.work, name + ".asm")
        self.native = os.path.join(self.work, name + "_native")
        self.fpc = os.path.join(self.work, name + "_fpc")

    def build(self, runs):
        """(translation s, whole build s), minima of RUNS builds."""
        if subprocess.run([self.args.compiler, self.source, self.asm, self.asm[:-4] + ".lst"],
                          stderr=subprocess.DEVNULL).returncode != 0:
            fail("pascal-en failed on " + self.source)
        subprocess.run([self.args.fpc, "-Miso", "-O2", "-FE" + self.work, "-FU" + self.work,
                        "-o" + self.fpc, self.source], stdout=subprocess.DEVNULL, check=True)
        c_file = os.path.join(self.work, self.name + ".c")
        translate = min(wall([self.args.run86, "--emit-c=" + c_file, self.asm]) for _ in range(runs))
        whole = min(wall([self.args.run86, "--no-cache", "-o", self.native, self.asm]) for _ in range(runs))
        return translate, whole

    def check(self, way, result):
        if result.status != 0:
            fail("%s ended %s with status %d" % (way, self.name, result.status))
        if self.expected is not None and result.stdout.decode("latin-1").split() != self.expected.split():
            fail("%s printed %r for %s" % (way, result.stdout[:200], self.name))

    def times(self):
        """One run of each way: run86, native, fpc (processor seconds)."""
        got = {}
        for way, command in (("run86", [self.args.run86, STEPS, self.asm]),
                             ("native", [self.native, STEPS]), ("fpc", [self.fpc])):
            result = timing.run(command)
            self.check(way, result)
            got[way] = result.cpu
        return got


def measure(program, runs):
    times = {"run86": [], "native": [], "fpc": []}
    for _ in range(runs):
        for way, seconds in program.times().items():
            times[way].append(seconds)
    return times


def main():
    build = os.path.join(HERE, "..", "build")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("programs", nargs="*", help="names in bench/programs (default: all)")
    parser.add_argument("--compiler", default=os.path.join(build, "pascal-en"))
    parser.add_argument("--run86", default=os.path.join(build, "run86"))
    parser.add_argument("--fpc", default="fpc")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--keep", help="directory to keep the builds in")
    args = parser.parse_args()
    for tool in (args.compiler, args.run86):
        if not os.access(tool, os.X_OK):
            fail("no %s (build it first)" % tool)
    if not shutil.which(args.fpc):
        fail("no Free Pascal (%s); apt-get install fpc" % args.fpc)
    cpu = timing.pin_to_one_cpu()
    work = args.keep or tempfile.mkdtemp(prefix="native_bench.")
    print("pinned to processor %d; %d runs each; C compiler %s" % (cpu, args.runs, os.environ.get("CC", "cc")),
          flush=True)
    empty = Program("empty", os.path.join(HERE, "dos", "empty.pas"), None, args, work)
    empty.build(1)
    startup = {way: min(t) for way, t in measure(empty, args.runs).items()}
    names = args.programs or sorted(n[:-4] for n in os.listdir(PROGRAMS) if n.endswith(".pas"))
    rows = []
    for name in names:
        with open(os.path.join(PROGRAMS, name + ".out"), encoding="latin-1") as out:
            program = Program(name, os.path.join(PROGRAMS, name + ".pas"), out.read(), args, work)
        translate, whole = program.build(args.runs)
        t = {way: timing.summary(v) for way, v in measure(program, args.runs).items()}
        t = {way: (low - startup[way], middle - startup[way]) for way, (low, middle) in t.items()}
        rows.append((name, translate, whole, t))
        print("  %s" % name, flush=True)
    print()
    print("start-up taken off (minimum of %d runs of the empty program): run86 %.1f ms, native %.1f ms, "
          "fpc %.1f ms" % (args.runs, startup["run86"] * 1e3, startup["native"] * 1e3, startup["fpc"] * 1e3))
    print()
    print("| program | translation ms | cc ms | build ms | run86 s (min / median) | native s (min / median) "
          "| fpc -O2 s (min / median) | run86 / native | native / fpc |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name, translate, whole, t in rows:
        def pair(way):
            return "%.4f / %.4f" % t[way]

        def ratio(a, b):
            return "%.1f / %.1f" % (t[a][0] / t[b][0], t[a][1] / t[b][1])
        print("| %s | %.1f | %.1f | %.1f | %s | %s | %s | %s | %s |" % (
            name, translate * 1e3, (whole - translate) * 1e3, whole * 1e3, pair("run86"), pair("native"),
            pair("fpc"), ratio("run86", "native"), ratio("native", "fpc")))
    print()
    print("Build times are wall milliseconds (minimum of %d); run times processor seconds less the "
          "start-up; ratios of the minima and of the medians." % args.runs)
    if not args.keep:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
