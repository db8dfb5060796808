#!/bin/bash
# Emulated instructions per second of run86 on a CPU-bound compiled program:
# the sieve of sieve.pas (100 passes over 8191 flags), written in sieve.asm
# as the compiler writes it. Runs it three times and reports the best.
# Usage: bench/run.sh [RUN86]   (default: build/run86 of the checkout)
here=$(cd "$(dirname "$0")" && pwd)
run86=${1:-$here/../build/run86}
[ -x "$run86" ] || { echo "bench: no run86 at $run86 (build it first)" >&2; exit 2; }
best=0
for n in 1 2 3; do
  out=$("$run86" --stats "$here/sieve.asm" 2> "${TMPDIR:-/tmp}/bench_stats.$$")
  stats=$(cat "${TMPDIR:-/tmp}/bench_stats.$$")
  rm -f "${TMPDIR:-/tmp}/bench_stats.$$"
  [ "$out" = "   1839" ] || { echo "bench: wrong output \"$out\"" >&2; exit 1; }
  echo "$stats"
  rate=$(echo "$stats" | sed -n 's/.* \([0-9.]*\) million per second$/\1/p')
  best=$(awk -v a="$best" -v b="$rate" 'BEGIN { print (b > a) ? b : a }')
done
echo "best: $best million emulated instructions per second (aim: 100)"
