#!/usr/bin/env python3
"""Compile time of pascal-en beside Free Pascal (ISO mode, assembly only) on
the generated programs of gen_program.py, from a few hundred lines up to the
largest program the label numbering allows.

Both compilers run on one processor, one after the other, on the same source,
RUNS times each; the table gives the minimum and median wall time, lines per
second, peak memory, and the ratio of Free Pascal's time to ours. The growth
is shown as time per thousand lines and as the exponent b of time = c *
lines^b fitted over the sizes of 2000 lines and more (b = 1 is linear).

Before timing, each program is compiled by both and run (ours with run86,
Free Pascal's natively); both must print the same checksum.
"""
import argparse
import math
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_program  # noqa: E402
import timing  # noqa: E402

LABEL_OVERFLOW_STATUS = 12   # fatal error 11 "label index overflow", plus 1
RUN86_REFUSED = 3            # the loader refused the assembly text


def compile_ours_command(compiler, source, work):
    return [compiler, source, os.path.join(work, "ours.asm"),
            os.path.join(work, "ours.lst")]


def compile_ours(compiler, source, work):
    command = compile_ours_command(compiler, source, work)
    return timing.run(command), command[2]


def fpc_command(fpc, source, work, assembly_only=True):
    command = [fpc, "-Miso", "-FE" + work, "-FU" + work, "-o" +
               os.path.join(work, "native")]
    if assembly_only:
        command += ["-s", "-Aas"]
    return command + [source]


def largest_routines(compiler, work, depth):
    """The most routines whose program still gets label numbers."""
    def fits(routines):
        source = write_program(work, routines, depth)
        status = compile_ours(compiler, source, work)[0].status
        if status not in (0, LABEL_OVERFLOW_STATUS):
            sys.exit("compile_bench: pascal-en failed with status %d on %d "
                     "routines (%s)" % (status, routines, source))
        return status == 0
    low, high = 1, 2
    while fits(high):
        low, high = high, high * 2
    while high - low > 1:
        middle = (low + high) // 2
        if fits(middle):
            low = middle
        else:
            high = middle
    return low


def write_program(work, routines, depth):
    path = os.path.join(work, "big%d_%d.pas" % (routines, depth))
    if not os.path.exists(path):
        with open(path, "w") as out:
            out.write(gen_program.program(routines, 1, True, depth))
    return path


def check_same_result(args, source, work):
    """Both compiled programs print the same checksum. A program of more
    instructions than run86's 16-bit code addresses can number is only
    compiled; the answer says which."""
    result, asm = compile_ours(args.compiler, source, work)
    ours = timing.run([args.run86, asm])
    built = timing.run(fpc_command(args.fpc, source, work, False))
    if built.status != 0:
        sys.exit("compile_bench: Free Pascal failed on %s:\n%s"
                 % (source, built.stdout.decode(errors="replace")))
    native = timing.run([os.path.join(work, "native")])
    checksum = native.stdout.decode().strip()
    if ours.status == RUN86_REFUSED and b"too many instructions" in \
            ours.stderr:
        return "Free Pascal's build prints %s; too large for run86" % checksum
    if ours.status != 0 or ours.stdout.split() != native.stdout.split():
        sys.exit("compile_bench: %s prints %r under run86 (status %d), %r "
                 "natively" % (source, ours.stdout, ours.status,
                               native.stdout))
    return "both print " + checksum


def count_lines(path):
    with open(path, "rb") as text:
        return sum(1 for _ in text)


def warm_run(command, name, source):
    """One timed run of command, after an untimed one: a run of a few
    milliseconds that follows the other compiler's run, or any pause of a
    few tens of milliseconds, starts on cold caches and takes up to twice as
    long as the next one, whatever the program."""
    for _ in range(2):
        result = timing.run(command)
        if result.status != 0:
            sys.exit("compile_bench: %s failed on %s" % (name, source))
    return result


def measure(args, source, work):
    """RUNS timed compilations by each compiler, taken in turns."""
    ours, theirs = [], []
    for _ in range(args.runs):
        ours.append(warm_run(compile_ours_command(args.compiler, source,
                                                  work), "pascal-en", source))
        theirs.append(warm_run(fpc_command(args.fpc, source, work),
                               "fpc -s", source))
    return ours, theirs


def row(lines, ours, theirs, our_kb, fpc_kb):
    our_min, our_med = timing.summary([r.wall for r in ours])
    fpc_min, fpc_med = timing.summary([r.wall for r in theirs])
    return {
        "lines": lines,
        "our_min": our_min, "our_med": our_med,
        "fpc_min": fpc_min, "fpc_med": fpc_med,
        "our_kb": our_kb,
        "fpc_kb": fpc_kb,
    }


def fitted_exponent(rows):
    points = [(math.log(r["lines"]), math.log(r["our_min"]))
              for r in rows if r["lines"] >= 2000]
    if len(points) < 2:
        return float("nan")
    mean_x = sum(x for x, _ in points) / len(points)
    mean_y = sum(y for _, y in points) / len(points)
    return sum((x - mean_x) * (y - mean_y) for x, y in points) / \
        sum((x - mean_x) ** 2 for x, _ in points)


def print_table(rows):
    print("| lines | pascal-en min / median ms | lines/s (min) | peak KB "
          "| fpc -s min / median ms | lines/s (min) | peak KB "
          "| ratio fpc/ours (min, median) | ours us per 1000 lines |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rows:
        print("| %d | %.2f / %.2f | %.0f | %d | %.1f / %.1f | %.0f | %d "
              "| %.0f, %.0f | %.0f |" % (
                  r["lines"], r["our_min"] * 1e3, r["our_med"] * 1e3,
                  r["lines"] / r["our_min"], r["our_kb"],
                  r["fpc_min"] * 1e3, r["fpc_med"] * 1e3,
                  r["lines"] / r["fpc_min"], r["fpc_kb"],
                  r["fpc_min"] / r["our_min"], r["fpc_med"] / r["our_med"],
                  r["our_min"] * 1e6 * 1000 / r["lines"]))
    print()
    print("growth: time ~ lines^%.2f (fitted on the minimum times of the "
          "programs of 2000 lines and more)" % fitted_exponent(rows))


def series(args, work, depth):
    """The table of one expression depth, from a few hundred lines to the
    largest program."""
    most = largest_routines(args.compiler, work, depth)
    sizes = sorted({4, max(1, most // 64), max(1, most // 16),
                    max(1, most // 4), max(1, most // 2), most})
    print()
    print("expression depth %d; the largest program has %d routines"
          % (depth, most), flush=True)
    rows = []
    for routines in sizes:
        source = write_program(work, routines, depth)
        checksum = check_same_result(args, source, work)
        ours, theirs = measure(args, source, work)
        our_kb = timing.peak_kb(compile_ours_command(args.compiler, source,
                                                     work))
        fpc_kb = timing.peak_kb(fpc_command(args.fpc, source, work))
        rows.append(row(count_lines(source), ours, theirs, our_kb, fpc_kb))
        print("  %d routines, %d lines: %s"
              % (routines, rows[-1]["lines"], checksum), flush=True)
    print()
    print_table(rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, "..", "build")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--compiler", default=os.path.join(build, "pascal-en"))
    parser.add_argument("--run86", default=os.path.join(build, "run86"))
    parser.add_argument("--fpc", default="fpc")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=None)
    parser.add_argument("--depths", default="4,1",
                        help="expression depths of the series (default 4,1)")
    parser.add_argument("--keep", help="directory to keep the programs in")
    args = parser.parse_args()
    for tool in (args.compiler, args.run86):
        if not os.access(tool, os.X_OK):
            sys.exit("compile_bench: no %s (build it first)" % tool)
    if not shutil.which(args.fpc):
        sys.exit("compile_bench: no Free Pascal (apt-get install fpc)")
    cpu = timing.pin_to_one_cpu(args.cpu)
    work = args.keep or tempfile.mkdtemp(prefix="compile_bench.")
    os.makedirs(work, exist_ok=True)
    print("pinned to processor %d; %d runs each" % (cpu, args.runs))
    for depth in [int(d) for d in args.depths.split(",")]:
        series(args, work, depth)
    if not args.keep:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
