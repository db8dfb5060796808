#!/bin/bash
# Lines and columns past 32767 are counted right: the line of a message,
# its column, the count of lines compiled, the lines of the lexical trace,
# the position in the text of error 62, the source-line comments of the
# object text, and the source line of a run-time error.
#
# usage: positions_test.sh COMPILER RUN86 EDITION
set -u
compiler=$1 run86=$2 edition=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# expect FILE WHAT LINE...: FILE holds the lines given (UTF-8), in order.
expect() {
  local file=$1 what=$2
  shift 2
  printf '%s\n' "$@" | iconv -f UTF-8 -t TIS-620 > expected
  cmp -s expected "$file" || { fail "$what"; diff expected "$file" | head -5; }
}
pick() { if [ "$edition" = th ]; then echo "$2"; else echo "$1"; fi; }
error_line() {  # LINE COLUMN TEXT_EN TEXT_TH
  pick "* error * :line $1 :column $2 $3" "* ผิด * :บรรทัด $1 :ข้างสดมภ์ $2 $4"
}
count_line() { pick "$(printf '%8d Source lines compiled.' "$1")" "$(printf 'แปลทั้งหมด %8d บรรทัด' "$1")"; }

# 40,000 lines of comments, then a program whose assignment does not fit on
# line 40005 and whose goto on line 40006 into a WHILE statement is error
# 62; a line of 40,000 blanks before "_" (error 5) ends it.
{
  for ((i = 0; i < 40000; i++)); do echo '{ }'; done
  printf 'program p;\nlabel 7;\nvar i: integer;\nbegin\n  i := %s;\n  goto 7;\n  while i < 0 do\n    7: i := 1\n' "'x'"
  printf '%40000s_\nend.\n' ''
} > far.pas
"$compiler" far.pas far.asm far.lst < /dev/null > /dev/null 2> far.err
expect far.lst 'lines and columns past 32767' \
  "$(error_line 40005 11 'assign type mismatch or not allow' 'กำหนดค่าผิดชนิดหรือไม่อนุญาต')" \
  "$(error_line 40008 5 'jump from outer structure,  at line 40006, column 8' 'กระโดดจากนอกโครงสร้างเข้าไปในโครงสร้าง,  ที่บรรทัด 40006, ข้างสดมภ์ 8')" \
  "$(error_line 40009 40001 'invalid token' 'โทเค็นผิด')"
tail -2 far.err | head -1 > count
expect count 'the count of 40011 lines' "$(count_line 40011)"

# The lexical trace past line 32767.
{ for ((i = 0; i < 33000; i++)); do echo; done; echo 'begin'; } > trace.pas
"$compiler" -l trace.pas trace.asm trace.lst < /dev/null > /dev/null 2> /dev/null
expect trace.lst 'the trace past line 32767' \
  "$(pick 'line : 33001 column : 1 : keyword : BEGIN' ' บรรทัด : 33001 สดมภ์ : 1 : คำหลัก : BEGIN')"

# A division by zero on line 33005: the source-line comment, and run86 names
# the line.
{
  printf 'program z(output);\nvar i, j: integer;\nbegin\n  j := 0;\n'
  for ((i = 0; i < 33000; i++)); do echo '  { }'; done
  printf '  i := 1 div j;\n  writeln(i)\nend.\n'
} > zero.pas
"$compiler" zero.pas zero.asm zero.lst < /dev/null > /dev/null 2>&1 || fail 'the division program does not compile'
grep -q -x '; source line 33005' zero.asm || fail 'no comment "; source line 33005"'
"$run86" zero.asm > /dev/null 2> zero.err
status=$?
[ $status = 200 ] || fail "division by zero: status $status"
grep -q 'run-time error 200 in source line 33005: ' zero.err || fail "run86 said: $(cat zero.err)"
echo "positions past 32767 ($edition): $failures failed"
[ $failures = 0 ]
