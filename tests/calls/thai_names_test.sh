#!/bin/bash
# The Thai names of the standard routines write the same assembly text as
# the English names: a program that calls every routine is compiled by both
# editions, and again by the Thai edition with every routine's name turned
# into its Thai name; the three texts must be the same.
# usage: thai_names_test.sh <pascal-en> <pascal-th> <names table> <program>
pascal_en=$1 pascal_th=$2 names=$3 program=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

script=$(grep -v '^#' "$names" | awk '{ printf "s/\\<%s\\>/%s/g;", $1, $2 }')
cp "$program" "$work/english.pas"
sed "$script" "$program" | iconv -f UTF-8 -t TIS-620 >"$work/thai.pas" || exit 1
if cmp -s "$work/english.pas" "$work/thai.pas"; then
  echo "FAIL no name was turned into Thai"; exit 1
fi

compile() {
  (cd "$work" && "$1" "$2.pas" "$3.asm" "$3.lst" >/dev/null 2>&1)
  local status=$?
  if [ $status != 0 ] || [ -s "$work/$3.lst" ]; then
    echo "FAIL $2.pas with $(basename "$1"): status $status"; cat "$work/$3.lst"; exit 1
  fi
}
compile "$pascal_en" english en
compile "$pascal_th" english th
compile "$pascal_th" thai thai_names
diff "$work/en.asm" "$work/th.asm" >/dev/null || { echo "FAIL the editions differ"; diff "$work/en.asm" "$work/th.asm" | head; exit 1; }
diff "$work/en.asm" "$work/thai_names.asm" >/dev/null || { echo "FAIL the Thai names differ"; diff "$work/en.asm" "$work/thai_names.asm" | head; exit 1; }
echo "the Thai names write the same assembly"
