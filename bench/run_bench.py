#!/usr/bin/env python3
"""Run time of the CPU-bound programs of bench/programs: compiled by pascal-en
and run with run86, compiled natively by Free Pascal, and, translated line
for line into NASM .COM programs, run under DOSBox with its normal and its
dynamic core.

Every run is checked against the program's expected output (NAME.out). Each
way of running a program is timed RUNS times on one processor, as the
processor time (user and system) of its process, which on a shared machine
does not count the time spent waiting for the processor; its start-up, the
time of the empty program (dos/empty.pas) run the same way, is taken off. The table gives the minimum and median of those net times, the
instructions run86 counts and its rate, the ratio of run86 to native code,
and the ratio of each DOSBox core to run86 with the rate it stands for (the
instructions that run86 counts, over DOSBox's time).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import timing  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "programs")
DOS = os.path.join(HERE, "dos")
STEP_LIMIT = "100000000000"
DOSBOX_CORES = ("normal", "dynamic")

DOSBOX_CONF = """[sdl]
fullscreen=false
output=surface
[dosbox]
memsize=16
[render]
frameskip=10
[cpu]
core={core}
cputype=auto
cycles=fixed {cycles}
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=false
ems=false
umb=false
"""


def fail(message):
    sys.exit("run_bench: " + message)


def same_output(printed, expected):
    """Both print the same numbers and words; field widths and line ends
    differ between the libraries."""
    return printed.split() == expected.split()


class Program:
    """One benchmark program and the three ways it is run."""

    def __init__(self, name, source, expected, args, work):
        self.name = name
        self.source = source
        self.expected = expected
        self.args = args
        self.work = os.path.join(work, name)
        os.makedirs(self.work, exist_ok=True)
        self.asm = os.path.join(self.work, name + ".asm")
        self.native = os.path.join(self.work, name + "_native")
        self.com = os.path.join(self.work, name.upper()[:8] + ".COM")

    def build(self):
        status = subprocess.run(
            [self.args.compiler, self.source, self.asm,
             os.path.join(self.work, self.name + ".lst")],
            stderr=subprocess.DEVNULL).returncode
        if status != 0:
            fail("pascal-en failed (status %d) on %s" % (status, self.source))
        subprocess.run([self.args.fpc, "-Miso", "-O2", "-FE" + self.work,
                        "-FU" + self.work, "-o" + self.native, self.source],
                       stdout=subprocess.DEVNULL, check=True)
        nasm_source = os.path.join(self.work, self.name + "_nasm.asm")
        subprocess.run([sys.executable, os.path.join(DOS, "masm2nasm.py"),
                        self.asm, nasm_source], check=True)
        subprocess.run(["nasm", "-f", "bin", "-i", DOS + "/", "-o", self.com,
                        nasm_source], check=True)

    def check(self, way, printed):
        if self.expected is not None and not same_output(printed,
                                                         self.expected):
            fail("%s under %s printed %r, not %r"
                 % (self.name, way, printed, self.expected))

    def run86(self):
        result = timing.run([self.args.run86, "--stats", "-s", STEP_LIMIT,
                             self.asm])
        if result.status != 0:
            fail("run86 ended %s with status %d" % (self.name, result.status))
        self.check("run86", result.stdout.decode("latin-1"))
        steps = int(result.stderr.decode().split("run86: ")[1].split()[0])
        return result.cpu, steps

    def run_native(self):
        result = timing.run([self.native])
        self.check("native code", result.stdout.decode("latin-1"))
        return result.cpu

    def run_dosbox(self, core):
        conf = os.path.join(self.work, "dosbox_%s.conf" % core)
        with open(conf, "w") as out:
            out.write(DOSBOX_CONF.format(core=core, cycles=self.args.cycles))
        output = os.path.join(self.work, "OUT.TXT")
        if os.path.exists(output):
            os.remove(output)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy", HOME=self.work)
        result = timing.run(
            ["dosbox", "-conf", conf, "-c", "mount c " + self.work, "-c",
             "c:", "-c", os.path.basename(self.com) + " > OUT.TXT", "-c",
             "exit"], env=env)
        if result.status != 0 or not os.path.exists(output):
            fail("DOSBox failed on " + self.name)
        with open(output, encoding="latin-1") as text:
            self.check("DOSBox " + core, text.read())
        return result.cpu


def measure(program, runs):
    """RUNS timings of each way, taken in turns: lists of seconds."""
    times = {"run86": [], "native": []}
    times.update({core: [] for core in DOSBOX_CORES})
    steps = 0
    for _ in range(runs):
        seconds, steps = program.run86()
        times["run86"].append(seconds)
        times["native"].append(program.run_native())
        for core in DOSBOX_CORES:
            times[core].append(program.run_dosbox(core))
    return times, steps


def net(times, startup):
    """(minimum, median) with the start-up taken off."""
    low, middle = timing.summary(times)
    return low - startup, middle - startup


def report(rows, startups, runs, cycles):
    print("start-up taken off (minimum of %d runs of the empty program): "
          "run86 %.1f ms, native %.1f ms, DOSBox normal %.0f ms, dynamic "
          "%.0f ms; DOSBox cycles=fixed %s"
          % (runs, startups["run86"] * 1e3, startups["native"] * 1e3,
             startups["normal"] * 1e3, startups["dynamic"] * 1e3, cycles))
    print()
    print("| program | instructions | run86 s (min / median) | run86 M/s "
          "| native s (min / median) | run86 / native "
          "| DOSBox normal s | normal / run86 | normal M/s "
          "| DOSBox dynamic s | dynamic / run86 | dynamic M/s |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name, steps, t in rows:
        def ratio(way, base):
            return "%.1f / %.1f" % (t[way][0] / t[base][0],
                                    t[way][1] / t[base][1])
        print("| %s | %d | %.3f / %.3f | %.0f | %.4f / %.4f | %s "
              "| %.3f / %.3f | %s | %.0f | %.3f / %.3f | %s | %.0f |" % (
                  name, steps, t["run86"][0], t["run86"][1],
                  steps / t["run86"][0] / 1e6,
                  t["native"][0], t["native"][1], ratio("run86", "native"),
                  t["normal"][0], t["normal"][1], ratio("normal", "run86"),
                  steps / t["normal"][0] / 1e6,
                  t["dynamic"][0], t["dynamic"][1], ratio("dynamic", "run86"),
                  steps / t["dynamic"][0] / 1e6))
    print()
    print("Times are processor seconds less the start-up; ratios are of the "
          "minima and of the medians; M/s are millions of the instructions "
          "run86 counts per second of net minimum time.")


def install_tools(fpc):
    missing = [package for tool, package in
               ((fpc, "fpc"), ("nasm", "nasm"), ("dosbox", "dosbox"),
                ("/usr/bin/time", "time"))
               if not shutil.which(tool)]
    if missing:
        print("installing " + " ".join(missing), flush=True)
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        subprocess.run(["apt-get", "install", "-y", "-qq",
                        "--no-install-recommends"] + missing, check=True,
                       env=dict(os.environ,
                                DEBIAN_FRONTEND="noninteractive"))


def programs(args, work):
    names = args.programs or sorted(
        name[:-4] for name in os.listdir(PROGRAMS) if name.endswith(".pas"))
    for name in names:
        with open(os.path.join(PROGRAMS, name + ".out"),
                  encoding="latin-1") as out:
            expected = out.read()
        yield Program(name, os.path.join(PROGRAMS, name + ".pas"), expected,
                      args, work)


def main():
    build = os.path.join(HERE, "..", "build")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("programs", nargs="*",
                        help="names in bench/programs (default: all)")
    parser.add_argument("--compiler", default=os.path.join(build, "pascal-en"))
    parser.add_argument("--run86", default=os.path.join(build, "run86"))
    parser.add_argument("--fpc", default="fpc")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cycles", default="20000000")
    parser.add_argument("--cpu", type=int, default=None)
    parser.add_argument("--keep", help="directory to keep the builds in")
    args = parser.parse_args()
    for tool in (args.compiler, args.run86):
        if not os.access(tool, os.X_OK):
            fail("no %s (build it first)" % tool)
    install_tools(args.fpc)
    cpu = timing.pin_to_one_cpu(args.cpu)
    work = args.keep or tempfile.mkdtemp(prefix="run_bench.")
    os.makedirs(work, exist_ok=True)
    print("pinned to processor %d; %d runs each" % (cpu, args.runs),
          flush=True)
    empty = Program("empty", os.path.join(DOS, "empty.pas"), "", args, work)
    empty.build()
    empty_times, _ = measure(empty, args.runs)
    startups = {way: min(t) for way, t in empty_times.items()}
    rows = []
    for program in programs(args, work):
        program.build()
        times, steps = measure(program, args.runs)
        rows.append((program.name, steps,
                     {way: net(t, startups[way]) for way, t in times.items()}))
        print("  %s: %d instructions" % (program.name, steps), flush=True)
    print()
    report(rows, startups, args.runs, args.cycles)
    if not args.keep:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
