#!/bin/bash
# The compiler's capacities, one program of big_program.py a case, in one
# edition: without -b the program stops at the DOS compiler's limit (the
# fatal error as the only line of the listing and the last line on the
# console, status number + 1; "Syntax Stack Overflow" with status 1); with
# -b it compiles without a message, with the line count of the source, to
# the object text the other edition writes, and prints its number when run86
# can hold its code.
#
# usage: capacity_test.sh PASCAL_EN PASCAL_TH RUN86 ASM86 EDITION
set -u
here=$(dirname "$0")
pascal_en=$1 pascal_th=$2 run86=$3 asm86=$4 edition=$5
compiler=pascal_$edition
compiler=${!compiler}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The edition's fatal line of the English message $1 (UTF-8).
fatal_line() {
  if [ "$edition" = th ]; then
    printf '* ผิดร้ายแรง * : %s\n' "$(awk -F '\t' -v m="$1" '$1 == "fatal" && $2 == m { print $3 }' \
      "$here/../lib/messages.txt")"
  else
    printf '* fatal error * : %s\n' "$1"
  fi
}

summary() {  # the console's count line for a source of $1 lines, UTF-8
  if [ "$edition" = th ]; then printf 'แปลทั้งหมด %8d บรรทัด\n' $(($1 + 1))
  else printf '%8d Source lines compiled.\n' $(($1 + 1)); fi
}

# kind | N | the DOS limit (a fatal message, or "syntax") | what the program
# prints with -b (- when its code is larger than run86 takes)
cases='
globals|5000|symbol table overflow|   7501
routines|1000|symbol table overflow|    503
nesting|200|nesting too deep|    200
elseif|200|label stack too depth|    400
parens|200|syntax|    201
fors|40|for too depth|    256
ifs|17000|label index overflow|-
fields|40000|symbol table overflow|dTRUE
types|300|type table overflow|TRUE
names|200|string table overflow|    200
big|100000|symbol table overflow|-
'
while IFS='|' read -r kind n limit printed; do
  [ -n "$kind" ] || continue
  name="$kind $n"
  base=$work/$kind
  python3 "$here/big_program.py" "$kind" "$n" > "$base.pas" || { fail "$name: no program"; continue; }
  lines=$(wc -l < "$base.pas")

  "$compiler" "$base.pas" "$base.asm" "$base.lst" < /dev/null > /dev/null 2> "$base.err"
  status=$?
  if [ "$limit" = syntax ]; then
    [ $status = 1 ] || fail "$name: without -b status $status, want 1"
    [ "$(tail -1 "$base.err")" = 'Syntax Stack Overflow' ] || fail "$name: without -b no Syntax Stack Overflow"
  else
    fatal_line "$limit" | iconv -f UTF-8 -t TIS-620 > "$work/fatal"
    number=$(awk -F '\t' -v m="$limit" '$1 == "fatal" { if ($2 == m) print n; n++ }' "$here/../lib/messages.txt")
    [ $status = $((number + 1)) ] || fail "$name: without -b status $status, want $((number + 1))"
    cmp -s "$work/fatal" "$base.lst" || fail "$name: without -b the listing is not the fatal line"
    tail -1 "$base.err" | cmp -s "$work/fatal" - || fail "$name: without -b the console does not end with it"
  fi

  "$compiler" -b "$base.pas" "$base.b.asm" "$base.b.lst" < /dev/null > /dev/null 2> "$base.b.err"
  status=$?
  [ $status = 0 ] || { fail "$name: with -b status $status"; head -3 "$base.b.lst"; continue; }
  [ -s "$base.b.lst" ] && fail "$name: with -b the listing is not empty"
  summary "$lines" | iconv -f UTF-8 -t TIS-620 | cmp -s - <(tail -1 "$base.b.err") ||
    fail "$name: with -b the console does not end with the count of $((lines + 1)) lines"
  other=pascal_en
  [ "$edition" = en ] && other=pascal_th
  "${!other}" -b "$base.pas" "$base.o.asm" "$base.o.lst" < /dev/null > /dev/null 2>&1
  cmp -s "$base.b.asm" "$base.o.asm" || fail "$name: the editions' object texts differ"
  if [ "$printed" != - ]; then
    got=$("$run86" "$base.b.asm" 2>&1)
    [ "$got" = "$printed" ] || fail "$name: run86 printed \"$got\", want \"$printed\""
  fi
done <<< "$cases"

# Numbers past 32767 are names like any other: the labels of the FOR loop
# after 40,000 fields assemble and run as those after 10 fields do.
python3 "$here/big_program.py" fields 10 > "$work/few.pas"
"$compiler" "$work/few.pas" "$work/few.asm" "$work/few.lst" < /dev/null > /dev/null 2>&1
grep -q '^\$L_4000[0-9]:$' "$work/fields.b.asm" || fail "fields 40000: no label \$L_4000n"
"$asm86" "$work/fields.b.asm" -o "$work/MANY.EXE" 2> "$work/asm86.err" || fail "fields 40000: asm86: $(cat "$work/asm86.err")"
"$asm86" "$work/few.asm" -o "$work/FEW.EXE" 2> /dev/null || fail "fields 10: asm86 refuses it"
[ "$("$run86" "$work/few.asm")" = "$("$run86" "$work/fields.b.asm")" ] || fail "fields: the outputs differ"

# A source of 40,000 lines within the DOS capacities: the count of lines,
# and the program's own count.
python3 "$here/big_program.py" lines 40000 > "$work/lines.pas"
for switch in "" -b; do
  "$compiler" $switch "$work/lines.pas" "$work/lines.asm" "$work/lines.lst" < /dev/null > /dev/null 2> "$work/lines.err"
  status=$?
  [ $status = 0 ] || fail "lines 40000 $switch: status $status"
  summary 40000 | iconv -f UTF-8 -t TIS-620 | cmp -s - <(tail -1 "$work/lines.err") ||
    fail "lines 40000 $switch: the console does not count 40001 lines"
  [ "$("$run86" "$work/lines.asm")" = '      0' ] || fail "lines 40000 $switch: the program does not print 0"
done

total=$(grep -c '|' <<< "$cases")
echo "$((total + 2)) groups of cases ($edition), $failures failed"
[ $failures = 0 ]
