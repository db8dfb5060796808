#!/bin/bash
# Collects the inputs of every program run of the test suite into a corpus:
# each binary of BUILD is replaced for the run by a wrapper that keeps a copy
# of what it reads (the compilers' source, run86's and asm86's assembly
# text with run86's options and standard input, tolvane's grammar) and then
# runs the real program. The binaries are put back however the run ends.
# usage: record.sh BUILD CORPUS [ctest arguments...]
set -euo pipefail
build=$(realpath "$1"); corpus=$(realpath -m "$2"); shift 2
mkdir -p "$corpus"/{src,asm,run,grm}
programs=(pascal-en pascal-th run86 asm86 tolvane)
restore() {
  for p in "${programs[@]}"; do
    [ -f "$build/$p.real" ] && mv -f "$build/$p.real" "$build/$p"
  done
}
trap restore EXIT
for p in "${programs[@]}"; do
  mv "$build/$p" "$build/$p.real"
  sed -e "s|@CORPUS@|$corpus|" -e "s|@NAME@|$p|" "$(dirname "$0")/wrapper.sh" > "$build/$p"
  chmod +x "$build/$p"
done
ctest --test-dir "$build" -j"$(nproc)" "$@" > "$corpus/ctest.log" 2>&1 || true
tail -3 "$corpus/ctest.log"
for d in src asm run grm; do echo "$d: $(ls "$corpus/$d" | wc -l)"; done
