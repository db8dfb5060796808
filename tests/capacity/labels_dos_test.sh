#!/bin/bash
# Label numbers past 32767 under DOS: the program of 40,000 record fields,
# whose loop's labels are numbered above 40000, compiled with -b, made into
# an .EXE by asm86 and run under DOSBox, prints what run86 prints, which is
# what the program of 10 fields prints.
#
# usage: labels_dos_test.sh BIN ROOT (BIN holds pascal, pascal-en, run86...)
set -u
bin=$1 root=$2
pascal_en=$bin/pascal-en run86=$bin/run86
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
bash "$root/tests/dos/dos_test.sh" "$bin" "$work/many.asm" "$work/few.out"
