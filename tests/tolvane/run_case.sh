#!/bin/bash
# Runs tolvane on one case folder and compares everything it wrote.
#   run_case.sh TOLVANE CASE_DIR FIXTURES_DIR [PROJECT_DIR]
# A case folder holds:
#   args             the command line (one line, split at blanks)
#   input            standard input (else none)
#   grammar.grm      the grammar, or make_grammar.sh, which writes the files
#                    (it finds the source tree in PROJECT_DIR)
#   expected.status  the exit status
#   expected.err     the console (standard error), byte for byte
#   expected.out     standard output (else it must be empty)
#   expected.h       the header file llparse.h
#   expected.lst     the listing file tolvane.lst
#   expected.tables  the five tables of the parser file llparse.c; the rest
#                    of that file is the fixed text in FIXTURES_DIR
set -u
tolvane=$(realpath "$1")
case_dir=$(cd "$2" && pwd)
fixtures=$(cd "$3" && pwd)
export PROJECT_DIR=${4:-}

source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"
cp -r "$case_dir"/. "$work"/
cd "$work" || exit 1
if [ -f make_grammar.sh ]; then bash make_grammar.sh || exit 1; fi

args=()
if [ -s args ]; then read -r -a args < args; fi
input=/dev/null
if [ -f input ]; then input=input; fi

"$tolvane" "${args[@]}" < "$input" > actual.out 2> actual.err
status=$?

same() {  # expected actual
  if [ ! -f "$2" ]; then
    fail "$2 was not written"
  elif ! cmp -s "$1" "$2"; then
    fail "$2 differs from $1"
    diff "$1" "$2" | head -40
  fi
}

if [ "$status" -ge 128 ]; then fail "killed by signal $((status - 128))"; fi
expected_status=$(cat expected.status)
if [ "$status" != "$expected_status" ]; then fail "status $status, expected $expected_status"; fi
same expected.err actual.err
if [ -f expected.out ]; then
  same expected.out actual.out
elif [ -s actual.out ]; then
  fail "unexpected standard output:"
  head -5 actual.out
fi
if [ -f expected.h ]; then same expected.h llparse.h; fi
if [ -f expected.lst ]; then same expected.lst tolvane.lst; fi
if [ -f expected.tables ]; then
  {
    printf '#include <stdio.h>\n#include <stdlib.h>\n#include "llparse.h"\n\n'
    cat "$fixtures/declarations.txt" expected.tables
    printf '\n'
    cat "$fixtures/driver.txt"
  } > expected.c
  same expected.c llparse.c
fi
if [ "$failed" = 0 ]; then echo "passed: $(basename "$case_dir")"; fi
exit "$failed"
