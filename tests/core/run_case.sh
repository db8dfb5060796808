#!/bin/bash
# Runs one scenario of the core driver in both editions and compares the
# object file with its golden file, the listing with its golden file (empty
# when there is none), the exit status with the expected one, and the two
# editions' object files with each other. Golden files: golden_lib.sh.
#
# usage: run_case.sh DRIVER_EN DRIVER_TH GOLDEN_DIR SCENARIO RESULT
# RESULT: see status_of; a fatal error is also written to the console.
set -u
driver_en=$1 driver_th=$2 golden=$3 scenario=$4 result=$5
case_name=$scenario
source "$(dirname "$0")/golden_lib.sh"
status=$(status_of "$result")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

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
