#!/usr/bin/env python3
"""Runs a table of debugger sessions and checks what each one writes.

usage: run_sessions.py <directory of pascal> <table>

The table (UTF-8) is a list of cases, each a line "### <name>" followed by
sections, each opened by a line "--- <section>":
  source    the Pascal program (UTF-8; the front end converts it)
  commands  the debugger's commands, given with -x FILE
  stdin     the commands, fed on the standard input instead of -x
  input     the standard input of the session (the program's, with -x)
  file      a file NAME beside the program: "--- file NAME"
  output    the whole standard output: the debugger's and the program's
  status    the exit status (no section: 0)
  edition   "th": the Thai edition (pascal debug --thai)
Lines before the first case are comments. Each case runs in a directory of
its own, made with mkdtemp, as "pascal debug --color=never --charset=utf-8
[--thai] [-x commands] prog.pas", under the C.UTF-8 locale.
"""
import os
import subprocess
import sys
import tempfile


def read_cases(path):
    cases, case, section = [], None, None
    with open(path, encoding="utf-8") as table:
        for line in table.read().split("\n"):
            if line.startswith("### "):
                case, section = {"name": line[4:].strip(), "files": {}}, None
                cases.append(case)
            elif case is not None and line.startswith("--- "):
                section = line[4:].strip()
                if section.startswith("file "):
                    case["files"][section[5:]] = []
                    section = ("file", section[5:])
                else:
                    case[section] = []
            elif case is not None and section is not None:
                if isinstance(section, tuple):
                    case["files"][section[1]].append(line)
                else:
                    case[section].append(line)
    return cases


def text_of(lines):
    while lines and lines[-1] == "":
        lines = lines[:-1]
    return "".join(line + "\n" for line in lines)


def run_case(pascal, case):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "prog.pas"), "w", encoding="utf-8") as f:
            f.write(text_of(case.get("source", [])))
        for name, lines in case["files"].items():
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text_of(lines))
        argv = [pascal, "debug", "--color=never", "--charset=utf-8"]
        if text_of(case.get("edition", [])).strip() == "th":
            argv.append("--thai")
        stdin = text_of(case.get("input", []))
        if "commands" in case:
            with open(os.path.join(work, "commands"), "w", encoding="utf-8") as f:
                f.write(text_of(case["commands"]))
            argv += ["-x", "commands"]
        else:
            stdin = text_of(case.get("stdin", []))
        argv.append("prog.pas")
        env = dict(os.environ, LC_ALL="C.UTF-8")
        done = subprocess.run(argv, cwd=work, input=stdin.encode(), capture_output=True, env=env, timeout=60)
        problems = []
        want = text_of(case.get("output", []))
        got = done.stdout.decode("utf-8", "replace")
        if got != want:
            problems.append("output differs:\n--- expected\n" + want + "--- got\n" + got)
        status = int(text_of(case.get("status", ["0"])).strip() or 0)
        if done.returncode != status:
            problems.append("status %d, expected %d; stderr:\n%s" % (done.returncode, status,
                                                                    done.stderr.decode("utf-8", "replace")))
        return problems


def main():
    pascal = os.path.abspath(os.path.join(sys.argv[1], "pascal"))
    cases = read_cases(sys.argv[2])
    failed = 0
    for case in cases:
        problems = run_case(pascal, case)
        if problems:
            failed += 1
            print("FAIL %s\n%s" % (case["name"], "\n".join(problems)))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
