#!/bin/bash
# A program of the benchmark generator, compiled by pascal-en and run with
# run86, prints the checksum that Free Pascal's build of the same source
# prints (the numbers below), right-aligned in WRITELN's default width of 7.
# Usage: generated_test.sh PASCAL-EN RUN86 GEN_PROGRAM.py
compiler=$1 run86=$2 generator=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
while read -r routines depth checksum; do
  expected=$(printf "%7d" "$checksum")
  python3 "$generator" "$routines" --depth "$depth" > "$work/p.pas" || exit 1
  if ! "$compiler" "$work/p.pas" "$work/p.asm" "$work/p.lst" 2> /dev/null; then
    echo "$routines routines, depth $depth: pascal-en failed"; status=1; continue
  fi
  printed=$("$run86" "$work/p.asm")
  if [ "$printed" != "$expected" ]; then
    echo "$routines routines, depth $depth: printed \"$printed\", expected \"$expected\""
    status=1
  fi
done <<'CASES'
1 6 121
3 6 703
20 0 932
40 6 343
50 2 59
CASES
exit $status
