#!/bin/bash
# Compiles every program of examples/ with one edition, runs it with run86
# (its NAME.in, if there is one, as standard input) and compares its output
# with the table; where the table names them, the assembly text must equal a
# file, or the assembly that pascal-en writes for the program's English twin.
# usage: examples_test.sh <compiler> <pascal-en> <run86> <en|th> <table> <top of the tree>
compiler=$1 pascal_en=$2 run86=$3 edition=$4 table=$5 top=$6
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# tis620_copy FILE COPY: the file as the compiler and run86 read it.
tis620_copy() {
  if is_utf8 "$1"; then iconv -f UTF-8 -t TIS-620 "$top/$1" >"$2"; else cp "$top/$1" "$2"; fi
}

# compile COMPILER SOURCE NAME: NAME.asm from the source, or a failure.
compile() {
  tis620_copy "$2" "$work/$3.pas" || { fail "$2: iconv"; return 1; }
  (cd "$work" && "$1" "$3.pas" "$3.asm" "$3.lst" >/dev/null 2>&1)
  local status=$?
  if [ $status != 0 ] || [ -s "$work/$3.lst" ]; then
    fail "$2: $(basename "$1") status $status"; cat "$work/$3.lst"; return 1
  fi
}

listed=" "
while IFS= read -r line; do
  case "$line" in examples/*) ;; *) continue ;; esac
  source=$(field "$line" 1)
  listed="$listed$source "
  case " $(field "$line" 2) " in *" $edition "*) ;; *) continue ;; esac
  name=$(basename "$source" .pas)
  compile "$compiler" "$source" "$name" || continue
  asm=$(field "$line" 4)
  if [ -n "$asm" ] && ! diff "$top/$asm" "$work/$name.asm" >"$work/asm.diff"; then
    fail "$source: the assembly differs from $asm"; head -20 "$work/asm.diff"
  fi
  twin=$(field "$line" 5)
  if [ -n "$twin" ] && compile "$pascal_en" "$twin" twin &&
     ! diff "$work/twin.asm" "$work/$name.asm" >"$work/asm.diff"; then
    fail "$source: the assembly differs from that of $twin"; head -20 "$work/asm.diff"
  fi
  expected_output "$line" "$table" "$work/want.utf8"
  iconv -f UTF-8 -t TIS-620 "$work/want.utf8" >"$work/want"
  input=/dev/null
  if [ -f "$top/$(input_of "$source")" ]; then
    input=$work/input
    tis620_copy "$(input_of "$source")" "$input" || { fail "$source: iconv of its input"; continue; }
  fi
  "$run86" "$work/$name.asm" <"$input" >"$work/got" 2>"$work/err"
  status=$?
  if [ $status != 0 ] || [ -s "$work/err" ] || ! cmp -s "$work/want" "$work/got"; then
    fail "$source: run86 status $status"; cat "$work/err"; diff "$work/want" "$work/got" | head -10
  fi
done <"$table"

for source in $(cd "$top" && find examples -name '*.pas' | sort); do
  case "$listed" in *" $source "*) ;; *) fail "$source has no line in $(basename "$table")" ;; esac
done
for input in $(cd "$top" && find examples -name '*.in' | sort); do
  [ -f "$top/${input%.in}.pas" ] || fail "$input is beside no program"
done
[ $failures = 0 ] && echo "all examples passed ($edition)"
[ $failures = 0 ]
