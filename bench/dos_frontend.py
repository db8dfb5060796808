#!/usr/bin/env python3
"""What `pascal dos` adds to DOSBox's own start-up. Four ways of running
examples/hello.pas, taking turns, RUNS times each on one processor:

  dosbox exit   DOSBox with the front end's configuration whose [autoexec]
                is only "exit": the start-up and the end of DOSBox alone;
  dosbox        DOSBox with the configuration and the D: drive exactly as
                `pascal dos` makes them (caught once by a stand-in DOSBox),
                running the DOS helper and the program;
  pascal dos --exe   the front end on the program made by `pascal exe`;
  pascal dos FILE    the front end compiling and assembling it first.

Each line gives the minimum and median wall time; the differences of the
minimums are what the front end adds (copying the files, writing the
configuration, starting DOSBox, reading what the program left) and what
compiling and assembling add.
"""
import argparse
import os
import re
import shutil
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import timing  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "examples", "hello.pas")
EXPECTED = b"Hello, world!\n"

CATCHER = """#!/bin/sh
# A stand-in DOSBox: keeps the configuration and the D: drive it is given.
cp "$2" "{keep}/dosbox.conf"
cp "$(sed -n 's/^mount d "\\(.*\\)"$/\\1/p' "$2")"/* "{keep}/d/"
echo 0 > "$(sed -n 's/^mount d "\\(.*\\)"$/\\1/p' "$2")/STATUS.TXT"
"""


def catch_configuration(pascal, work):
    """The configuration and the D: drive of `pascal dos`, made to run
    from work/d with DOSBox itself."""
    keep = os.path.join(work, "caught")
    os.makedirs(os.path.join(keep, "d"))
    catcher = os.path.join(work, "catcher.sh")
    with open(catcher, "w") as f:
        f.write(CATCHER.format(keep=keep))
    os.chmod(catcher, os.stat(catcher).st_mode | stat.S_IXUSR)
    caught = timing.run([pascal, "dos", "--dosbox=" + catcher, SOURCE])
    if caught.status != 0:
        sys.exit("pascal dos with the stand-in DOSBox: status %d: %s" % (caught.status, caught.stderr.decode()))
    with open(os.path.join(keep, "dosbox.conf")) as f:
        conf = f.read()
    conf = re.sub(r'^mount d ".*"$', 'mount d "%s"' % os.path.join(keep, "d"), conf, flags=re.M)
    whole = os.path.join(work, "whole.conf")
    with open(whole, "w") as f:
        f.write(conf)
    exit_only = os.path.join(work, "exit.conf")
    with open(exit_only, "w") as f:
        f.write(conf[:conf.index("[autoexec]")] + "[autoexec]\nexit\n")
    return exit_only, whole, os.path.join(keep, "d", "OUT.TXT")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    pascal = os.path.abspath(os.path.join(args.build, "pascal"))
    dosbox = shutil.which("dosbox")
    if not dosbox:
        sys.exit("dosbox is not installed (Debian package dosbox)")
    cpu = timing.pin_to_one_cpu()
    work = tempfile.mkdtemp()
    try:
        os.chdir(work)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        exit_only, whole, out_txt = catch_configuration(pascal, work)
        made = timing.run([pascal, "exe", SOURCE, "-o", "hello.exe"])
        if made.status != 0:
            sys.exit("pascal exe: %s" % made.stderr.decode())
        ways = [("dosbox exit", [dosbox, "-conf", exit_only], env, None),
                ("dosbox", [dosbox, "-conf", whole], env, out_txt),
                ("pascal dos --exe", [pascal, "dos", "--exe", "hello.exe"], None, None),
                ("pascal dos FILE", [pascal, "dos", SOURCE], None, None)]
        times = {name: [] for name, _, _, _ in ways}
        for _ in range(args.runs):
            for name, command, environment, output in ways:
                done = timing.run(command, env=environment)
                printed = open(output, "rb").read() if output else done.stdout
                if done.status != 0 or (name != "dosbox exit" and printed != EXPECTED):
                    sys.exit("%s: status %d, printed %r" % (name, done.status, printed))
                times[name].append(done.wall * 1000)
        print("examples/hello.pas, %d runs each on processor %d; wall ms" % (args.runs, cpu))
        print("| way | min | median | min over dosbox's |")
        print("|---|---:|---:|---:|")
        floor = min(times["dosbox"])
        for name, _, _, _ in ways:
            low, middle = timing.summary(times[name])
            print("| %s | %.1f | %.1f | %+.1f |" % (name, low, middle, low - floor))
    finally:
        os.chdir(HERE)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
