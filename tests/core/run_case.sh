#!/bin/bash
# Runs one scenario of the core driver in both editions and compares the
# object file with its golden file, the listing with its golden file (empty
# when there is none), the exit status with the expected one, and the two
# editions' object files with each other.
#
# Golden files are written as the assembly lines are quoted: "\t" stands for
# a tab, a line "@name" for the lines of golden/name.part, Thai text as UTF-8.
#
# usage: run_case.sh DRIVER_EN DRIVER_TH GOLDEN_DIR SCENARIO RESULT
# RESULT is the exit status (the number of errors) or F<n> for fatal error n,
# which ends the run with status n + 1 and is also written to the console.
set -u
driver_en=$1 driver_th=$2 golden=$3 scenario=$4 result=$5
if [[ $result == F* ]]; then
  status=$((${result#F} + 1))
else
  status=$result
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expand() {  # golden file -> the bytes it stands for
  local line
  while IFS= read -r line; do
    if [[ $line == @* ]]; then
      cat "$golden/${line#@}.part"
    else
      printf '%s\n' "$line"
    fi
  done < "$1" | sed 's/\\t/\t/g' | iconv -f UTF-8 -t TIS-620
}

check() {  # what, expected file, actual file
  if ! cmp -s "$2" "$3"; then
    echo "FAIL $scenario: $1 differs"
    diff "$2" "$3" | head -20
    failed=1
  fi
}

for edition in en th; do
  driver=driver_$edition
  "${!driver}" "$scenario" "$work/$edition.asm" "$work/$edition.lst" 2> "$work/$edition.err"
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $scenario ($edition): status $got, expected $status"
    failed=1
  fi
  expand "$golden/$scenario.asm" > "$work/expected.asm"
  check "$edition object file" "$work/expected.asm" "$work/$edition.asm"
  listing=$golden/$scenario.$edition.lst
  [ -f "$listing" ] || listing=$golden/$scenario.lst
  if [ -f "$listing" ]; then expand "$listing"; fi > "$work/expected.lst"
  check "$edition listing" "$work/expected.lst" "$work/$edition.lst"
  # A fatal error is also written to the console.
  if [[ $result == F* ]]; then
    printf '%s\n' "$result" > "$work/expected.err"
  else
    : > "$work/expected.err"
  fi
  check "$edition console" "$work/expected.err" "$work/$edition.err"
done
check "editions' object files" "$work/en.asm" "$work/th.asm"
exit $failed
