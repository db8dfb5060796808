#!/bin/bash
# Compiles one program with both compiler editions and compares the object
# file with its golden file, the exit status with the expected one, and the
# two editions' object files with each other. Golden files: golden_lib.sh.
#
# usage: compile_case.sh PASCAL_EN PASCAL_TH GOLDEN_DIR SOURCE RESULT GOLDEN
# SOURCE is a Pascal file, or a script (.sh) that writes the program.
# RESULT: see status_of. GOLDEN names the golden object file GOLDEN.asm in
# GOLDEN_DIR ("-": the object file is not compared, only the editions' files
# with each other); a listing GOLDEN.en.lst or GOLDEN.th.lst, when there is
# one, is compared too.
set -u
pascal_en=$1 pascal_th=$2 golden=$3 source=$4 result=$5 golden_name=$6
case_name=$(basename "${source%.*}")
source "$(dirname "$0")/golden_lib.sh"
status=$(status_of "$result")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

if [[ $source == *.sh ]]; then
  bash "$source" > "$work/program.pas"
  source=$work/program.pas
fi
for edition in en th; do
  compiler=pascal_$edition
  "${!compiler}" "$source" "$work/$edition.asm" "$work/$edition.lst" > /dev/null 2>&1
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $case_name ($edition): status $got, expected $status"
    head -5 "$work/$edition.lst"
    failed=1
  fi
  if [ "$golden_name" != - ]; then
    expand "$golden/$golden_name.asm" > "$work/expected.asm"
    check "$edition object file" "$work/expected.asm" "$work/$edition.asm"
  fi
  if [ -f "$golden/$golden_name.$edition.lst" ]; then
    expand "$golden/$golden_name.$edition.lst" > "$work/expected.lst"
    check "$edition listing" "$work/expected.lst" "$work/$edition.lst"
  fi
done
check "editions' object files" "$work/en.asm" "$work/th.asm"
exit $failed
