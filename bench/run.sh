#!/bin/bash
# The whole benchmark in one run: compile time of pascal-en against Free
# Pascal on the generated programs, then the run time of the CPU-bound
# programs under run86, natively and under DOSBox. Installs Free Pascal,
# NASM, DOSBox and GNU time when they are missing (Debian packages).
# Usage: bench/run.sh [BUILD_DIR] [RUNS]   (default: build of the checkout, 5)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}
for tool in pascal-en run86; do
  [ -x "$build/$tool" ] || { echo "bench: no $build/$tool (build it first)" >&2; exit 2; }
done
missing=""
command -v fpc > /dev/null || missing="$missing fpc"
command -v nasm > /dev/null || missing="$missing nasm"
command -v dosbox > /dev/null || missing="$missing dosbox"
[ -x /usr/bin/time ] || missing="$missing time"
if [ -n "$missing" ]; then
  echo "bench: installing$missing"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
echo "== machine"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'
echo "$(nproc) processors, $(free -g | awk '/Mem:/{print $2}') GB; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$(fpc -iV 2>/dev/null | sed 's/^/Free Pascal /'), $(dosbox -version 2>/dev/null | grep -m1 -o 'version [0-9.-]*' | sed 's/^/DOSBox /'), $(nasm -v)"
echo
echo "== compile time"
python3 "$here/compile_bench.py" --compiler "$build/pascal-en" --run86 "$build/run86" --runs "$runs"
echo
echo "== run time"
python3 "$here/run_bench.py" --compiler "$build/pascal-en" --run86 "$build/run86" --runs "$runs"
