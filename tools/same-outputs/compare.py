#!/usr/bin/env python3
"""Runs two builds of the tool-chain on the same inputs and reports every
difference in what they write: the compilers' object and listing files,
console texts and statuses (both editions; plain, -l, -s and by prompts),
run86's output, files and status, asm86's .EXE bytes, tolvane's three
outputs, and the front end's texts, compiling and running.

usage: compare.py OLD_DIR NEW_DIR CORPUS [--jobs N] [--generated N]

OLD_DIR and NEW_DIR hold the programs (pascal-en, pascal-th, run86, asm86,
tolvane, pascal). CORPUS is what record.sh collected from a test run; the
sources of examples/, bench/programs/ and tests/ and N generated programs
(bench/gen_program.py) are added to it. Exit status 0 when nothing differs.
"""
import argparse
import concurrent.futures
import hashlib
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
TIMEOUT = 60
FILE_LIMIT = 256 << 20  # a run that writes more is cut (SIGXFSZ), alike in both builds


def limit_files():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT, FILE_LIMIT))
STEPS = '50000000'


def digest_file(path):
    h = hashlib.sha1()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return f'{os.path.getsize(path)}:{h.hexdigest()}'


def run(cmd, cwd, stdin=b''):
    """Status, and the size and hash of stdout, stderr and each file the
    command left in cwd (outputs can be large: nothing is kept whole)."""
    out_dir = tempfile.mkdtemp(prefix='same-out-')
    try:
        out, err = os.path.join(out_dir, 'out'), os.path.join(out_dir, 'err')
        with open(out, 'wb') as o, open(err, 'wb') as e:
            try:
                status = subprocess.run(cmd, cwd=cwd, input=stdin, stdout=o, stderr=e, preexec_fn=limit_files,
                                        timeout=TIMEOUT).returncode
            except subprocess.TimeoutExpired:
                status = 'timeout'
        files = {}
        for f in sorted(pathlib.Path(cwd).rglob('*')):
            if f.is_file():
                files[str(f.relative_to(cwd))] = digest_file(f)
        return status, digest_file(out), digest_file(err), files
    finally:
        shutil.rmtree(out_dir)


def in_scratch(setup, cmd_of, stdin=b''):
    """Runs cmd_of(build) for both builds in fresh folders set up alike."""
    results = []
    for build in BUILDS:
        with tempfile.TemporaryDirectory(prefix='same-') as d:
            setup(d)
            results.append(run(cmd_of(build), d, stdin))
    return results


def differs(what, results):
    old, new = results
    if old == new:
        return []
    names = ['status', 'stdout', 'stderr', 'files']
    parts = [n for n, a, b in zip(names, old, new) if a != b]
    if old[3] != new[3]:
        keys = set(old[3]) | set(new[3])
        parts += ['  ' + k for k in sorted(keys) if old[3].get(k) != new[3].get(k)]
    return [f'{what}: {" ".join(parts)}']


def copy_in(src, name):
    return lambda d: shutil.copyfile(src, os.path.join(d, name))


def compile_cases(src):
    """The compilers in every mode; returns the differences and the object
    text of a clean compile (to be run and assembled)."""
    found, objects = [], []
    for edition in ('pascal-en', 'pascal-th'):
        for mode in ([], ['-l'], ['-s']):
            res = in_scratch(copy_in(src, 's.pas'),
                             lambda b: [b / edition] + mode + ['s.pas', 's.asm', 's.lst'])
            found += differs(f'{edition} {" ".join(mode)} {src}', res)
            if not mode and res[1][0] == 0:
                objects.append(compiled_object(src, edition))
        res = in_scratch(copy_in(src, 's.pas'), lambda b: [b / edition],
                         stdin=b's.pas\ns.asm\ns.lst\n')
        found += differs(f'{edition} prompts {src}', res)
    return found, objects


def compiled_object(src, edition):
    with tempfile.TemporaryDirectory(prefix='same-') as d:
        shutil.copyfile(src, os.path.join(d, 's.pas'))
        subprocess.run([BUILDS[1] / edition, 's.pas', 's.asm', 's.lst'], cwd=d,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        return pathlib.Path(d, 's.asm').read_bytes()


def front_end_cases(src):
    found = []
    for thai in ([], ['--thai']):
        for verb in ([], ['run']):
            res = in_scratch(copy_in(src, 's.pas'),
                             lambda b: [b / 'pascal'] + verb + thai + ['--color=never', 's.pas'] +
                             (['--', '--steps', STEPS] if verb else []))
            found += differs(f'pascal {" ".join(verb + thai)} {src}', res)
    return found


def object_cases(asm):
    with tempfile.NamedTemporaryFile(delete=False, suffix='.asm') as f:
        f.write(asm)
    try:
        setup = copy_in(f.name, 'prog.asm')
        found = differs('run86 ' + digest(asm),
                        in_scratch(setup, lambda b: [b / 'run86', '--steps', STEPS, 'prog.asm']))
        found += differs('asm86 ' + digest(asm),
                         in_scratch(setup, lambda b: [b / 'asm86', 'prog.asm', '-o', 'PROG.EXE']))
        return found
    finally:
        os.unlink(f.name)


def recorded_run(folder):
    # --stats prints a speed, which differs from run to run
    options = [o for o in (folder / 'options').read_text().split('\n') if o and o != '--stats']
    stdin = (folder / 'stdin').read_bytes() if (folder / 'stdin').exists() else b''
    return differs(f'run86 {" ".join(options)} {folder.name}',
                   in_scratch(copy_in(folder / 'prog.asm', 'prog.asm'),
                              lambda b: [b / 'run86'] + options + ['prog.asm'], stdin))


def grammar_cases(grm):
    return differs(f'tolvane {grm}',
                   in_scratch(copy_in(grm, 'g.grm'),
                              lambda b: [b / 'tolvane', 'g.grm', 'g.h', 'g.c', 'g.lst']))


def digest(data):
    return hashlib.sha1(data).hexdigest()[:12]


def sources(corpus, generated):
    found = {}
    paths = list((corpus / 'src').iterdir())
    for top in ('examples', 'bench/programs', 'tests'):
        paths += (ROOT / top).rglob('*.pas')
    gen_dir = corpus / 'generated'
    gen_dir.mkdir(exist_ok=True)
    for n in range(generated):
        routines, depth = [(1, 4), (3, 1), (8, 4), (20, 2), (40, 4), (120, 4)][n % 6], n
        path = gen_dir / f'gen{n}.pas'
        if not path.exists():
            path.write_bytes(subprocess.check_output(
                [sys.executable, ROOT / 'bench/gen_program.py', str(routines[0]),
                 '--depth', str(routines[1]), '--seed', str(depth + 1)]))
        paths.append(path)
    for p in paths:
        found.setdefault(digest(p.read_bytes()), p)
    return list(found.values())


def set_builds(builds):
    global BUILDS
    BUILDS = builds


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('old')
    ap.add_argument('new')
    ap.add_argument('corpus')
    ap.add_argument('--jobs', type=int, default=os.cpu_count())
    ap.add_argument('--generated', type=int, default=12)
    args = ap.parse_args()
    builds = [pathlib.Path(args.old).resolve(), pathlib.Path(args.new).resolve()]
    set_builds(builds)
    corpus = pathlib.Path(args.corpus)
    srcs = sources(corpus, args.generated)
    diffs = []
    counts = {}
    with concurrent.futures.ProcessPoolExecutor(args.jobs, initializer=set_builds,
                                                initargs=(builds,)) as pool:
        compiled = list(pool.map(compile_cases, srcs, chunksize=8))
        counts['sources'] = len(srcs)
        objects = {digest(a): a for _, objs in compiled for a in objs}
        for f in (corpus / 'asm').iterdir():
            objects.setdefault(f.name, f.read_bytes())
        counts['objects'] = len(objects)
        runs = sorted((corpus / 'run').iterdir()) if (corpus / 'run').exists() else []
        counts['recorded runs'] = len(runs)
        grammars = list((corpus / 'grm').iterdir()) + list((ROOT / 'grammar').glob('*.grm'))
        counts['grammars'] = len(grammars)
        jobs = [pool.submit(object_cases, a) for a in objects.values()]
        jobs += [pool.submit(recorded_run, r) for r in runs]
        jobs += [pool.submit(grammar_cases, g) for g in grammars]
        jobs += [pool.submit(front_end_cases, s) for s in srcs]
        for found, _ in compiled:
            diffs += found
        for n, j in enumerate(jobs):
            diffs += j.result()
            if n % 500 == 0:
                print(f'{n} of {len(jobs)} runs', file=sys.stderr, flush=True)
    print(', '.join(f'{v} {k}' for k, v in counts.items()))
    for d in diffs[:200]:
        print(d)
    print(f'{len(diffs)} differences')
    return 1 if diffs else 0


if __name__ == '__main__':
    sys.exit(main())
