#!/bin/bash
# A benchmark program, compiled by pascal-en and run with run86, prints
# exactly its expected output.
# Usage: programs_test.sh PASCAL-EN RUN86 PROGRAM.pas EXPECTED.out
compiler=$1 run86=$2 source=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$compiler" "$source" "$work/p.asm" "$work/p.lst" 2> /dev/null ||
  { echo "pascal-en failed with status $? on $source"; cat "$work/p.lst"; exit 1; }
"$run86" -s 10000000000 "$work/p.asm" > "$work/out" ||
  { echo "run86 ended with status $? on $source"; exit 1; }
cmp -s "$work/out" "$expected" ||
  { echo "$source printed:"; cat -A "$work/out"; echo "expected:"; cat -A "$expected"; exit 1; }
