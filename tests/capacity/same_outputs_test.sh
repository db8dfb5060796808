#!/bin/bash
# With -b every output of a compile that the DOS capacities hold is what it
# is without it: the object text, the listing, the console and the status,
# compiling, with -s and with -l, for the programs of tests/programs,
# examples and bench/programs and the capacity programs at sizes the DOS
# capacities hold. -b may stand before or after -s and -l.
#
# usage: same_outputs_test.sh COMPILER ROOT
set -u
compiler=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 runs=0

# compile NAME SOURCE SWITCH...: the outputs into $work/NAME.*
compile() {
  local name=$1 source=$2
  shift 2
  (cd "$work" && "$compiler" "$@" "$source" "$name.asm" "$name.lst" < /dev/null > "$name.out" 2> "$name.err"
   echo $? > "$name.status")
}

same() {  # NAME_A NAME_B WHAT
  local part
  for part in asm lst out err status; do
    cmp -s "$work/$1.$part" "$work/$2.$part" || { echo "FAIL $3: the $part differs"; failures=$((failures + 1)); return; }
  done
}

sources=("$root"/tests/programs/*.pas "$root"/examples/*.pas "$root"/bench/programs/*.pas)
for shape in "lines 300" "globals 300" "routines 100" "nesting 17" "elseif 40" "parens 15" \
            "fors 29" "types 200" "names 100"; do
  python3 "$root/tests/capacity/big_program.py" $shape > "$work/${shape/ /_}.pas"
  sources+=("$work/${shape/ /_}.pas")
done
for source in "${sources[@]}"; do
  for mode in "" -s -l; do
    compile plain "$source" $mode
    compile large "$source" -b $mode
    same plain large "$(basename "$source") -b $mode"
    if [ -n "$mode" ]; then
      compile after "$source" $mode -b
      same plain after "$(basename "$source") $mode -b"
    fi
    runs=$((runs + 1))
  done
done
echo "$runs compiles compared, $failures differ"
[ $failures = 0 ]
