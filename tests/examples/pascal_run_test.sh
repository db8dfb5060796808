#!/bin/bash
# Runs every program of examples/ as a newcomer would, through the front end
# (pascal run, with --thai for the Thai programs) under a UTF-8 locale: its
# NAME.in is typed to it as it is, and its output must be the table's, in
# UTF-8.
# usage: pascal_run_test.sh <pascal> <table> <top of the tree>
pascal=$1 table=$2 top=$3
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

while IFS= read -r line; do
  case "$line" in examples/*) ;; *) continue ;; esac
  source=$(field "$line" 1)
  options=
  case " $(field "$line" 2) " in *" en "*) ;; *) options=--thai ;; esac
  input=/dev/null
  [ -f "$top/$(input_of "$source")" ] && input=$top/$(input_of "$source")
  expected_output "$line" "$table" "$work/want"
  (cd "$work" && "$pascal" run $options "$top/$source" <"$input" >got 2>err)
  status=$?
  if [ $status != 0 ] || ! cmp -s "$work/want" "$work/got"; then
    fail "pascal run ${options:+$options }$source: status $status"; cat "$work/err"
    diff "$work/want" "$work/got" | head -10
  fi
done <"$table"
[ $failures = 0 ] && echo "all examples passed through pascal run"
[ $failures = 0 ]
