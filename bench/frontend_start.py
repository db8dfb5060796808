#!/usr/bin/env python3
"""The start-up of `pascal run` on examples/primes.pas, and how much of it is
the front end's own. Three commands, taking turns, RUNS times each on one
processor, for every build directory given:

  pascal run      the front end: converting the source, the compiler in a
                  private directory, the listing, run86 with the program's
                  output relayed;
  compiler        pascal-en -b on the same source, into files;
  run86           run86 on the assembly the compiler wrote.

Each line gives the minimum and median wall time in milliseconds; the
minimum of `pascal run` less those of the compiler and run86 is what the
front end itself costs. With several build directories (a build from before
a change and one after it, say) the rows of each follow one another, and
their runs take turns too, so that the machine's load falls on all alike.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import timing  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "examples", "primes.pas")
EXPECTED = b"   2   3   5   7  11"


def commands(build, work):
    """The three commands of one build directory, by name."""
    own = os.path.join(work, os.path.basename(os.path.abspath(build)))
    os.makedirs(own, exist_ok=True)
    assembly = os.path.join(own, "primes.asm")
    compiler = [os.path.join(build, "pascal-en"), "-b", SOURCE, assembly, os.path.join(own, "primes.lst")]
    if timing.run(compiler).status != 0:
        sys.exit("%s: the compiler failed on %s" % (build, SOURCE))
    return [("pascal run", [os.path.join(build, "pascal"), "run", SOURCE]),
            ("compiler", compiler),
            ("run86", [os.path.join(build, "run86"), assembly])]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("builds", nargs="*", default=["build"], help="build directories (default: build)")
    parser.add_argument("--runs", type=int, default=300)
    args = parser.parse_args()
    cpu = timing.pin_to_one_cpu()
    with tempfile.TemporaryDirectory() as work:
        os.environ["TMPDIR"] = work
        table = [(build, commands(build, work)) for build in args.builds]
        walls = {(build, name): [] for build, rows in table for name, _ in rows}
        for _ in range(args.runs):
            for build, rows in table:
                for name, command in rows:
                    timing.run(command)  # untimed: the timed run follows one of its own
                    run = timing.run(command)
                    if run.status != 0 or (name != "compiler" and EXPECTED not in run.stdout):
                        sys.exit("%s: %s: status %d: %s" % (build, name, run.status, run.stderr.decode()))
                    walls[(build, name)].append(run.wall * 1000)
    print("processor %d, %d runs each; wall milliseconds" % (cpu, args.runs))
    print("%-28s %-12s %8s %8s" % ("build", "command", "min", "median"))
    for build, rows in table:
        for name, _ in rows:
            low, middle = timing.summary(walls[(build, name)])
            print("%-28s %-12s %8.2f %8.2f" % (build, name, low, middle))
        own = min(walls[(build, "pascal run")]) - min(walls[(build, "compiler")]) - min(walls[(build, "run86")])
        print("%-28s %-12s %8.2f" % (build, "front end", own))


if __name__ == "__main__":
    main()
