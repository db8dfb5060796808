#!/usr/bin/env python3
"""Ctrl-C while the program runs stops it in the debugger, at the line it
is at, with its frames and variables to look at; the session then goes on.
The commands come on a pipe and SIGINT is sent as the terminal would.

usage: interrupt_test.py <directory of pascal>
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = """program spin(output);
var i: integer;
procedure turn;
begin
  i := i + 1;
  if i > 1000 then i := 0
end;
begin
  i := 0;
  while true do
    turn
end.
"""


def read_until(process, pattern, seconds):
    text, end = b"", time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([process.stdout], [], [], 0.1)
        if ready:
            piece = os.read(process.stdout.fileno(), 4096)
            if not piece:
                break
            text += piece
            if re.search(pattern, text.decode()):
                break
    return text.decode()


def main():
    pascal = os.path.abspath(os.path.join(sys.argv[1], "pascal"))
    failures = []
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "spin.pas"), "w") as f:
            f.write(PROGRAM)
        process = subprocess.Popen([pascal, "debug", "--color=never", "spin.pas"], cwd=work, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        process.stdin.write(b"run\n")
        process.stdin.flush()
        started = read_until(process, r"Starting program: spin.pas\n", 20)
        if "Starting program" not in started:
            failures.append("no start: " + started)
        time.sleep(0.5)  # running by now, in its endless loop
        process.send_signal(signal.SIGINT)
        stopped = read_until(process, r"\n\d+\t[^\n]*\n", 20)
        where = r"\nProgram interrupted\.\n(TURN \(\) at spin\.pas:[4-7]\n[4-7]\t.*|SPIN at spin\.pas:1[01]\n1[01]\t.*)\n$"
        if not re.search(where, stopped):
            failures.append("not stopped where expected: " + repr(stopped))
        process.stdin.write(b"print (i >= 0) and (i <= 1001)\nbacktrace\nquit\n")
        process.stdin.close()
        rest = process.stdout.read().decode()
        if not rest.startswith("(i >= 0) and (i <= 1001) = TRUE\n#0  "):
            failures.append("the frame is not there to look at: " + repr(rest))
        status = process.wait(timeout=20)
        if status != 0:
            failures.append("status %d" % status)
    for failure in failures:
        print("FAIL " + failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
