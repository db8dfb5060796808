#!/bin/bash
# The web page's load time and the compile-and-run time of the primes
# example in headless chromium, beside pascal run of the same program.
#   bench/web.sh OUTDIR [RUNS]   (OUTDIR: what web/build.sh wrote; default 10 runs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: bench/web.sh OUTDIR [RUNS]" >&2; exit 2; }
SITE=$(cd "$1" && pwd) node "$here/web_bench.mjs" "${2:-10}"
build=${PASCAL_BUILD:-$here/../build}
if [ -x "$build/pascal" ]; then
  python3 - "$build/pascal" "$here/../examples/primes.pas" <<'PY'
import subprocess, sys, time
times = []
for _ in range(20):
    begun = time.perf_counter()
    subprocess.run([sys.argv[1], "run", sys.argv[2]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    times.append((time.perf_counter() - begun) * 1000)
times.sort()
print(f"| pascal run on the command line, for comparison | {times[0]:.0f} | {times[len(times) // 2]:.0f} | {len(times)} |")
PY
fi
