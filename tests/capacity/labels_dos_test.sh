#!/bin/bash
# Label numbers past 32767 under DOS: the program of 40,000 record fields,
# whose loop's labels are numbered above 40000, compiled with -b, made into
# an .EXE by asm86 and run under DOSBox, prints what run86 prints, which is
# what the program of 10 fields prints.
#
# usage: labels_dos_test.sh PASCAL_EN PASCAL_TH ASM86 RUN86 RUN_COM ROOT
set -u
pascal_en=$1 pascal_th=$2 asm86=$3 run86=$4 run_com=$5 root=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tests/capacity/big_program.py" fields 40000 > "$work/many.pas"
python3 "$root/tests/capacity/big_program.py" fields 10 > "$work/few.pas"
"$pascal_en" -b "$work/many.pas" "$work/many.asm" "$work/many.lst" > /dev/null 2>&1 ||
  { echo "FAIL the program of 40,000 fields does not compile"; exit 1; }
"$pascal_en" "$work/few.pas" "$work/few.asm" "$work/few.lst" > /dev/null 2>&1 ||
  { echo "FAIL the program of 10 fields does not compile"; exit 1; }
grep -q '^\$L_4000[0-9]:$' "$work/many.asm" || { echo "FAIL no label \$L_4000n"; exit 1; }
"$run86" "$work/few.asm" > "$work/few.out"
bash "$root/tests/dos/dos_test.sh" "$pascal_th" "$asm86" "$run86" "$run_com" "$work/many.asm" "$work/few.out"
