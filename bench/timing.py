"""Timing of child processes for the benchmark scripts: wall time and
processor time of one run, pinned to one processor, the minimum and median of
several runs, and the peak memory of a command."""
import os
import statistics
import subprocess
import tempfile
import time


def pin_to_one_cpu(cpu=None):
    """Keeps this process and its children on one processor (the last one it
    may use, unless told) and returns its number."""
    allowed = sorted(os.sched_getaffinity(0))
    if cpu is None:
        cpu = allowed[-1]
    os.sched_setaffinity(0, {cpu})
    return cpu


class Run:
    """One finished child: exit status, wall and processor seconds, and its
    output."""

    def __init__(self, status, wall, cpu, stdout, stderr):
        self.status = status
        self.wall = wall
        self.cpu = cpu
        self.stdout = stdout
        self.stderr = stderr


def run(command, env=None, stdin_path=None):
    """Runs command to its end and measures it. The child is started with
    posix_spawn, which costs a fifth of a millisecond less than
    subprocess.Popen, a cost that would be counted in every run. Output goes
    to temporary files, so that a full pipe never holds the child back."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            open(stdin_path or os.devnull, "rb") as stdin:
        streams = [(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0),
                   (os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                   (os.POSIX_SPAWN_DUP2, err.fileno(), 2)]
        start = time.perf_counter()
        pid = os.posix_spawnp(command[0], command,
                              os.environ if env is None else env,
                              file_actions=streams)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
        out.seek(0)
        err.seek(0)
        return Run(os.waitstatus_to_exitcode(status), wall,
                   usage.ru_utime + usage.ru_stime, out.read(), err.read())


def peak_kb(command, cwd=None):
    """Peak resident memory of command in kilobytes, as GNU time reports it.
    (The rusage of a child of this process would count the memory of the
    forked Python process as well.)"""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name]
                       + command, cwd=cwd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        return int(report.read().split()[-1])


def summary(values):
    """(minimum, median) of a list of numbers."""
    return min(values), statistics.median(values)
