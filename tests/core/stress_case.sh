#!/bin/bash
# Runs a compiler built with address and undefined-behaviour checks on
# programs that push every table and stack to its limit, on every prefix of a
# program rich in declarations (each cut at a different place, so that the
# syntax error recovery starts from every point of the declarations), and on
# deep and long declarations. Every run must end with a defined status (the
# error count, or a fatal error's number + 1) and without a report of a bad
# memory access or undefined behaviour.
#
# usage: stress_case.sh CHECKED_COMPILER en|th PROGRAMS_DIR
set -u
compiler=$1 edition=$2 programs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=87
failed=0 runs=0

run() {  # name, program file: compile and judge the run
  "$compiler" "$2" "$work/out.asm" "$work/out.lst" < /dev/null > /dev/null 2> "$work/err"
  local got=$?
  runs=$((runs + 1))
  if [ "$got" -gt 101 ] || grep -q -a -e 'Sanitizer' -e 'runtime error' "$work/err"; then
    echo "FAIL $1: status $got"
    grep -a -m 5 -e 'ERROR' -e 'runtime error' -e '#[0-9] ' "$work/err"
    failed=1
  fi
}

# every pool and counter at its capacity and one step past it
for kind in symbols types strings nesting labels; do
  for variant in fit over; do
    bash "$programs/limit_program.sh" "$kind" "$edition" "$variant" > "$work/p.pas"
    run "limit $kind $variant" "$work/p.pas"
  done
done

# every prefix of the rich program, cut every 7 bytes
base=$programs/stress_base.pas
[ "$edition" = th ] && { iconv -f UTF-8 -t TIS-620 "$base" > "$work/base.pas"; base=$work/base.pas; }
size=$(stat -c %s "$base")
for ((n = 1; n <= size; n += 7)); do
  head -c "$n" "$base" > "$work/p.pas"
  run "prefix of $n bytes" "$work/p.pas"
done
run "whole rich program" "$base"

# names of 255 characters everywhere, which the comments cut to 50 bytes
long=$(printf 'L%.0s' $(seq 254))
{
  echo "program ${long}x;"
  echo "var ${long}a, ${long}b: integer;"
  echo "procedure ${long}p(${long}q: integer; var ${long}r: real);"
  echo "var ${long}s: text;"
  echo 'begin end;'
  echo 'begin end.'
} > "$work/p.pas"
run "long names" "$work/p.pas"

# records and arrays nested as deep as the parse stack allows, and deeper
for depth in 5 10 20 40; do
  {
    echo 'program p; type t = '
    for i in $(seq $depth); do echo "record f$i: array [1..2] of "; done
    echo 'integer'
    for i in $(seq $depth); do echo 'end'; done
    echo '; begin end.'
  } > "$work/p.pas"
  run "records nested $depth deep" "$work/p.pas"
done

# procedural parameters nested past the display
{
  echo 'program p; procedure q('
  for i in $(seq 25); do echo "procedure r$i(";  done
  echo 'x: integer'
  for i in $(seq 25); do echo ')'; done
  echo '); begin end; begin end.'
} > "$work/p.pas"
run "procedural parameters nested 25 deep" "$work/p.pas"

# one redefined name after another: the dummy names $1, $2, ...
{
  echo 'program p; var'
  for i in $(seq 300); do echo '  x: integer;'; done
  echo 'begin end.'
} > "$work/p.pas"
run "300 redefinitions" "$work/p.pas"

# an index list longer than the type pool
{
  echo 'program p; var a: array ['
  for i in $(seq 600); do printf 'boolean, '; done
  echo 'boolean] of char; begin end.'
} > "$work/p.pas"
run "600 index types" "$work/p.pas"

echo "$runs runs"
exit $failed
