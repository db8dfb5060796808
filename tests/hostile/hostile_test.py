#!/usr/bin/env python3
"""Runs the table of hostile-use cases (cases.txt) against the programs of a
build and checks each case's exit status, standard error, standard output
and the files it leaves.

usage: hostile_test.py CASES BUILD_DIR

A case is a line "### NAME" followed by sections, each opened by a line
"--- SECTION":
  run      bash lines, run in a fresh folder that holds hello.pas; the
           programs are $PASCAL_EN, $PASCAL_TH, $TOLVANE, $RUN86, $ASM86 and
           $PASCAL; standard input is /dev/null, LC_ALL is C, TMPDIR is a
           folder of the case's own. The status is that of the last line.
  status   the exit status (no section: 0)
  stderr   the whole standard error (no section: not compared)
  stdout   the whole standard output (no section: not compared)
  tis-620  (empty) the standard error is TIS-620 text, compared as UTF-8
  values   bash lines run after the case, NAME=VALUE: {NAME} in the stderr
           and stdout sections stands for VALUE
  check    bash lines, each of which must succeed after the run (the
           standard output and error are in the files $OUT and $ERR,
           outside the folder)
  needs    a bash line: when it fails, the case is skipped
  was      what the programs did before this case held (documentation)
Lines that begin with "#" (but not "### ") are comments, as are the lines
before the first case. Trailing blank lines of a section are not part of
it.
"""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile

HELLO = "program hello(output);\nbegin\n  writeln('hello')\nend.\n"
PROGRAMS = {'PASCAL_EN': 'pascal-en', 'PASCAL_TH': 'pascal-th', 'TOLVANE': 'tolvane',
            'RUN86': 'run86', 'ASM86': 'asm86', 'PASCAL': 'pascal'}


def read_cases(path):
    cases, case, section = [], None, None
    for line in pathlib.Path(path).read_text(encoding='utf-8').split('\n'):
        if line.startswith('#') and not line.startswith('### '):
            continue
        if line.startswith('### '):
            case = {'name': line[4:].strip()}
            cases.append(case)
            section = None
        elif case is not None and line.startswith('--- '):
            section = line[4:].strip()
            case[section] = []
        elif case is not None and section is not None:
            case[section].append(line)
    for case in cases:
        for section, lines in list(case.items()):
            if section == 'name':
                continue
            while lines and lines[-1] == '':
                lines.pop()
            case[section] = '\n'.join(lines)
    return cases


def bash(script, folder, env, timeout=120):
    return subprocess.run(['bash', '-c', script], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=timeout)


def expected_text(case, section, values):
    text = case[section] + '\n' if case[section] else ''
    return re.sub(r'\{([A-Za-z_]+)\}', lambda m: values.get(m.group(1), m.group(0)), text)


def values_of(case, folder, env):
    if 'values' not in case:
        return {}
    names = re.findall(r'^([A-Za-z_]+)=', case['values'], re.MULTILINE)
    script = case['values'] + '\n' + ''.join(f'printf "%s\\0" "${name}"\n' for name in names)
    got = bash(script, folder, env).stdout.decode('utf-8', 'replace').split('\0')
    return dict(zip(names, got))


def run_case(case, build, root):
    folder = tempfile.mkdtemp(prefix='case-', dir=root)
    temporary = tempfile.mkdtemp(prefix='tmp-', dir=root)
    env = dict(os.environ, LC_ALL='C', TMPDIR=temporary)
    env.pop('LANG', None)
    env.update({var: str(build / program) for var, program in PROGRAMS.items()})
    env.update(OUT=folder + '.stdout', ERR=folder + '.stderr')
    pathlib.Path(folder, 'hello.pas').write_text(HELLO)
    if 'needs' in case and bash(case['needs'], folder, env).returncode != 0:
        return None
    with open(env['OUT'], 'wb') as out, open(env['ERR'], 'wb') as err:
        # A session of its own, so that a case that does not end leaves no
        # process behind.
        process = subprocess.Popen(['bash', '-c', case.get('run', '')], cwd=folder, env=env,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err, start_new_session=True)
        try:
            status = process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            return ['no end within 120 s']
    faults = []
    want = int(case.get('status', '0') or 0)
    if status != want:
        faults.append(f'status {status}, want {want}')
    values = values_of(case, folder, env)
    for stream in ('stderr', 'stdout'):
        if stream not in case:
            continue
        got = pathlib.Path(env['ERR' if stream == 'stderr' else 'OUT']).read_bytes()
        if stream == 'stderr' and 'tis-620' in case:
            got = got.decode('tis-620', 'replace').encode('utf-8')
        wanted = expected_text(case, stream, values).encode('utf-8')
        if got != wanted:
            faults.append(f'{stream}:\n{got.decode("utf-8", "replace")[:2000]}--- want:\n'
                          f'{wanted.decode("utf-8")}')
    for line in case.get('check', '').split('\n'):
        if line.strip() and bash(line, folder, env).returncode != 0:
            faults.append(f'check failed: {line}')
    return faults


def main():
    cases = read_cases(sys.argv[1])
    build = pathlib.Path(sys.argv[2]).resolve()
    root = tempfile.mkdtemp(prefix='hostile-')
    failed = skipped = 0
    try:
        for case in cases:
            faults = run_case(case, build, root)
            if faults is None:
                skipped += 1
                print(f'SKIP {case["name"]}')
            elif faults:
                failed += 1
                print(f'FAIL {case["name"]}')
                for fault in faults:
                    print('  ' + fault.replace('\n', '\n  '))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f'{len(cases) - failed - skipped} passed, {failed} failed, {skipped} skipped')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
