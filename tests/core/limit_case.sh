#!/bin/bash
# One pool or counter of the compiler, taken to its capacity and one step
# past it by a generated program (programs/limit_program.sh), through both
# compiler editions:
#   - at capacity the program compiles with status 0, an empty listing and a
#     complete object file whose stack segment has the expected size, the
#     same bytes in both editions;
#   - one step past it the run ends with the fatal message as the only line
#     of the listing and the last line on the console, the status number + 1,
#     and the object file as far as it had been written.
#
# usage: limit_case.sh PASCAL_EN PASCAL_TH GOLDEN_DIR KIND
set -u
pascal_en=$1 pascal_th=$2 golden=$3 kind=$4
case_name=limit_$kind
source "$(dirname "$0")/golden_lib.sh"
generator=$(dirname "$0")/programs/limit_program.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# kind | fatal error | stack bytes at capacity (en, th) | last object line past
# it | a line of the object file at capacity
# Stack bytes: 65535 - (719 + 22 + the globals' bytes + 1).
cases='
symbols|5|63903|64011|@head|$N_394\tdw\t0\t;V391
types|6|64299|64299|@head|$N_250\tdb\t2 dup(0)\t;A247
strings|7|64755|64759|@head|$N_4\tdw\t0\t;N001XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
nesting|8|64793|64793|@head|$N_21\tproc\tnear\t;Q18
labels|11|64793|64793|$W_32566\tEQU\t0|$N_32767\tproc\tnear\t;LAST
'
line=$(grep "^$kind|" <<< "$cases")
IFS='|' read -r _ fatal stack_en stack_th over_last fit_line <<< "$line"

fatal_text() {  # edition -> the fatal line of error $fatal, UTF-8
  local en th
  case $fatal in
  5) en='symbol table overflow' th='ตารางสัญลักษณ์ล้น' ;;
  6) en='type table overflow' th='ตารางชนิดล้น' ;;
  7) en='string table overflow' th='ตารางกลุ่มอักขระล้น' ;;
  8) en='nesting too deep' th='ซ้อนกันมากเกินไป' ;;
  11) en='label index overflow' th='ดรรชนีป้ายล้น' ;;
  esac
  if [ "$1" = th ]; then echo "* ผิดร้ายแรง * : $th"; else echo "* fatal error * : $en"; fi
}

for edition in en th; do
  compiler=pascal_$edition
  stack=stack_$edition
  for variant in fit over; do
    base=$work/$edition-$variant
    bash "$generator" "$kind" "$edition" "$variant" > "$base.pas"
    "${!compiler}" "$base.pas" "$base.asm" "$base.lst" < /dev/null > /dev/null 2> "$base.err"
    got=$?
    if [ $variant = fit ]; then
      [ "$got" = 0 ] || { echo "FAIL $case_name ($edition, fit): status $got"; head -3 "$base.lst"; failed=1; }
      [ -s "$base.lst" ] && { echo "FAIL $case_name ($edition, fit): listing not empty"; failed=1; }
      printf '\tdb\t%s dup(?)\nSTACK\tends\n\tend\t_vedevorov\n' "${!stack}" > "$work/expected.tail"
      tail -3 "$base.asm" > "$work/got.tail"
      check "$edition, fit: end of the object file" "$work/expected.tail" "$work/got.tail"
      if ! grep -q -x -F "$(printf '%s' "$fit_line" | sed 's/\\t/\t/g')" "$base.asm"; then
        echo "FAIL $case_name ($edition, fit): no line $fit_line"
        failed=1
      fi
    else
      [ "$got" = $((fatal + 1)) ] || { echo "FAIL $case_name ($edition, over): status $got"; failed=1; }
      fatal_text "$edition" | iconv -f UTF-8 -t TIS-620 > "$work/expected.lst"
      check "$edition, over: listing" "$work/expected.lst" "$base.lst"
      tail -1 "$base.err" > "$work/got.err"
      check "$edition, over: last console line" "$work/expected.lst" "$work/got.err"
      if [ "$over_last" = @head ]; then
        expand "$golden/head.part" > "$work/expected.asm"
        check "$edition, over: object file" "$work/expected.asm" "$base.asm"
      else
        printf '%s\n' "$over_last" | sed 's/\\t/\t/g' > "$work/expected.last"
        tail -1 "$base.asm" > "$work/got.last"
        check "$edition, over: last object line" "$work/expected.last" "$work/got.last"
      fi
    fi
  done
done
# The editions differ in the program at capacity only for the pools that the
# Thai names share; the labels, nesting and type programs are the same text.
case $kind in
types|nesting|labels) check "editions' object files" "$work/en-fit.asm" "$work/th-fit.asm" ;;
esac
exit $failed
