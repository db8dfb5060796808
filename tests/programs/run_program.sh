#!/bin/bash
# One conformance program: compile NAME.pas with both editions, require the
# same assembly text from each, run it on run86 with NAME.in as standard
# input (if there is one) and compare what it prints with NAME.out.
#
#   run_program.sh PASCAL_EN PASCAL_TH RUN86 DIR NAME [thai|piped]
#
# With "thai", pascal-th compiles the program's Thai twin instead (every
# reserved word and standard name in Thai, made by thai_twin.py), and must
# still write the same assembly; the test is skipped (status 77) when
# python3 is missing. With "piped", the input comes through a pipe, not
# from the file, and the program must print the same. The run happens in a
# fresh directory, where the files that the program writes and reads back
# are made.
set -u
if [ $# -ne 5 ] && { [ $# -ne 6 ] || { [ "$6" != thai ] && [ "$6" != piped ]; }; }; then
  echo "usage: $0 PASCAL_EN PASCAL_TH RUN86 DIR NAME [thai|piped]" >&2
  exit 2
fi
pascal_en=$1 pascal_th=$2 run86=$3 dir=$(cd "$4" && pwd) name=$5 variant=${6:-}
thai=
[ "$variant" = thai ] && thai=thai

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dir/$name.pas" "$work/"
cd "$work" || exit 2
th_source=$name.pas
if [ -n "$thai" ]; then
  if ! command -v python3 > /dev/null; then
    echo "python3 is not installed: the Thai twin of $name is not tested"
    exit 77
  fi
  th_source=$name.th.pas
  python3 "$dir/thai_twin.py" "$name.pas" > "$th_source" || exit 2
fi

fail() {
  echo "FAIL $name: $1"
  exit 1
}

# Compiles with one edition; a listing with any line besides the banner
# is shown (warnings do not fail the test, errors do).
compile() {
  local compiler=$1 edition=$2 source=$3
  "$compiler" "$source" "$name.$edition.asm" "$name.$edition.lst" > /dev/null 2> "$edition.console"
  local status=$?
  if [ $status -ne 0 ]; then
    cat "$name.$edition.lst"
    fail "pascal-$edition exits with $status"
  fi
}

compile "$pascal_en" en "$name.pas"
compile "$pascal_th" th "$th_source"
if [ -s "$name.en.lst" ]; then
  echo "listing of pascal-en:"
  cat "$name.en.lst"
fi
cmp -s "$name.en.asm" "$name.th.asm" ||
  { diff "$name.en.asm" "$name.th.asm" | head -20; fail "the two editions write different assembly"; }

input=/dev/null
[ -f "$dir/$name.in" ] && input="$dir/$name.in"
if [ "$variant" = piped ]; then
  cat "$input" | "$run86" --steps 50000000 "$name.en.asm" > "$name.got" 2> run86.err
else
  "$run86" --steps 50000000 "$name.en.asm" < "$input" > "$name.got" 2> run86.err
fi
status=$?
if [ $status -ne 0 ]; then
  head -c 2000 "$name.got"
  cat run86.err
  fail "run86 exits with $status"
fi
if ! cmp -s "$dir/$name.out" "$name.got"; then
  diff -u "$dir/$name.out" "$name.got" | head -60
  fail "the output differs from $name.out"
fi
echo "ok $name"
