#!/bin/bash
# Compiles every program of examples/ with one edition, runs it with run86
# and compares its output (and, where the table names one, its assembly
# text) with the table.
# usage: examples_test.sh <compiler> <run86> <en|th> <table> <top of the tree>
compiler=$1 run86=$2 edition=$3 table=$4 top=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

field() { echo "$1" | cut -d'|' -f"$2" | sed 's/^ *//; s/ *$//'; }

listed=" "
while IFS= read -r line; do
  case "$line" in examples/*) ;; *) continue ;; esac
  source=$(field "$line" 1)
  listed="$listed$source "
  case " $(field "$line" 2) " in *" $edition "*) ;; *) continue ;; esac
  name=$(basename "$source" .pas)
  if [ "${source%.utf8.pas}" != "$source" ]; then
    iconv -f UTF-8 -t TIS-620 "$top/$source" >"$work/$name.pas" || { fail "$source: iconv"; continue; }
  else
    cp "$top/$source" "$work/$name.pas"
  fi
  (cd "$work" && "$compiler" "$name.pas" "$name.asm" "$name.lst" >/dev/null 2>&1)
  status=$?
  if [ $status != 0 ] || [ -s "$work/$name.lst" ]; then
    fail "$source: compiler status $status"; cat "$work/$name.lst"; continue
  fi
  asm=$(field "$line" 4)
  if [ -n "$asm" ] && ! diff "$top/$asm" "$work/$name.asm" >"$work/asm.diff"; then
    fail "$source: the assembly differs from $asm"; head -20 "$work/asm.diff"
  fi
  printf '%b' "$(field "$line" 3 | sed 's/␣/ /g')" | iconv -f UTF-8 -t TIS-620 >"$work/want"
  "$run86" "$work/$name.asm" </dev/null >"$work/got" 2>"$work/err"
  status=$?
  if [ $status != 0 ] || [ -s "$work/err" ] || ! cmp -s "$work/want" "$work/got"; then
    fail "$source: run86 status $status"; cat "$work/err"; diff "$work/want" "$work/got" | head -10
  fi
done <"$table"

for source in $(cd "$top" && find examples -name '*.pas' | sort); do
  case "$listed" in *" $source "*) ;; *) fail "$source has no line in $(basename "$table")" ;; esac
done
[ $failures = 0 ] && echo "all examples passed ($edition)"
[ $failures = 0 ]
