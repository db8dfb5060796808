#!/bin/bash
# Compiles one program with both compiler editions and compares the object
# file with its golden file, the exit status with the expected one, and the
# two editions' object files with each other. Golden files: golden_lib.sh.
#
# usage: compile_case.sh PASCAL_EN PASCAL_TH GOLDEN_DIR SOURCE RESULT GOLDEN
# RESULT: see status_of. GOLDEN names the golden object file in GOLDEN_DIR.
set -u
pascal_en=$1 pascal_th=$2 golden=$3 source=$4 result=$5 golden_name=$6
case_name=$(basename "$source" .pas)
source "$(dirname "$0")/golden_lib.sh"
status=$(status_of "$result")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expand "$golden/$golden_name.asm" > "$work/expected.asm"
for edition in en th; do
  compiler=pascal_$edition
  "${!compiler}" "$source" "$work/$edition.asm" "$work/$edition.lst" > /dev/null 2>&1
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $case_name ($edition): status $got, expected $status"
    cat "$work/$edition.lst"
    failed=1
  fi
  check "$edition object file" "$work/expected.asm" "$work/$edition.asm"
done
check "editions' object files" "$work/en.asm" "$work/th.asm"
exit $failed
