#!/bin/bash
# Compiles Pascal sources with one compiler edition and compares the exit
# status, the listing file and the run summary on the console with what a
# whole parse, or a parse ending at the first syntax error, must give.
# usage: compile_test.sh <compiler> <en|th> <cases dir>
compiler=$1
edition=$2
cases=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
export LC_ALL=C

tis() { iconv -f UTF-8 -t TIS-620; }

# Message texts and token names used below, in both editions.
declare -A message_en=([0]="integer overflow" [24]="syntax error"
                       [44]="can not recovery, compiler terminate")
declare -A message_th=([0]="ค่าจำนวนเต็มล้น" [24]="ผิดวากยสัมพันธ์"
                       [44]="ทำต่อไปไม่ได้ หยุดแปล")
declare -A token_en=([1]=";" [4]="id" [9]="uinteger" [23]="END")
declare -A token_th=([1]=";" [4]="ตัวระบุ" [9]="จำนวนเต็ม" [23]="สิ้นสุด/END")

# One listing line: error:<line>:<column>:<number> or
# expected:<line>:<column>:<token code>.
listing_line() {
  local kind line column n
  IFS=: read -r kind line column n <<<"$1"
  case $edition:$kind in
    en:error)    printf '* error * :line %d :column %d %s\n' "$line" "$column" "${message_en[$n]}" ;;
    th:error)    printf '* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s\n' "$line" "$column" "${message_th[$n]}" ;;
    en:expected) printf '* error * :line %d :column %d Expected %s\n' "$line" "$column" "${token_en[$n]}" ;;
    th:expected) printf '* ผิด * :บรรทัด %d :ข้างสดมภ์ %d ต้องการ %s\n' "$line" "$column" "${token_th[$n]}" ;;
  esac
}

summary() {
  local lines=$1 errors=$2
  case $edition in
    en) printf '%8d Source lines compiled.\n' "$lines"
        [ "$errors" -gt 0 ] && printf '%8d Errors.\n' "$errors" ;;
    th) printf 'แปลทั้งหมด %8d บรรทัด\n' "$lines"
        [ "$errors" -gt 0 ] && printf 'ผิด %8d ที่\n' "$errors" ;;
  esac
  return 0
}

compiling_line=$(case $edition in en) echo 'Compiling ...' ;; th) echo 'กำลังแปล ...' | tis ;; esac)

# Runs the compiler on <source>; leaves status, listing and the console
# text after the "compiling" line in $work.
compile() {
  timeout 20 "$compiler" "$1" "$work/out.asm" "$work/out.lst" 2>"$work/console" </dev/null
  echo $? >"$work/status"
  awk -v start="$compiling_line" 'found { print } $0 == start { found = 1 }' \
    "$work/console" >"$work/after"
}

fail() { echo "FAIL [$edition] $1: $2"; status=1; }

# check <editions> <case> <status> <lines|overflow> <errors> <listing lines...>
check() {
  local editions=$1 name=$2 want_status=$3 lines=$4 errors=$5
  shift 5
  [[ " $editions " == *" $edition "* ]] || return 0
  local source=$cases/$name.pas
  [ -f "$source" ] || source=$work/$name.pas
  tis <"$source" >"$work/source.pas"
  compile "$work/source.pas"
  local item
  for item in "$@"; do listing_line "$item"; done | tis >"$work/want.lst"
  if [ "$lines" = overflow ]; then
    echo 'Syntax Stack Overflow' >"$work/want.after"
  else
    summary "$lines" "$errors" | tis >"$work/want.after"
  fi
  [ "$(cat "$work/status")" = "$want_status" ] ||
    fail "$name" "status $(cat "$work/status"), expected $want_status"
  cmp -s "$work/out.lst" "$work/want.lst" ||
    fail "$name" "listing: $(iconv -f TIS-620 -t UTF-8 <"$work/out.lst" | head -3)"
  cmp -s "$work/after" "$work/want.after" ||
    fail "$name" "console: $(iconv -f TIS-620 -t UTF-8 <"$work/after" | head -3)"
}

# Nesting that needs more than 150 syntax stack entries.
nest() { # <count> <open> <close> <prefix> <suffix>
  printf '%s' "$4"
  for ((k = 0; k < $1; k++)); do printf '%s' "$2"; done
  printf '1'
  for ((k = 0; k < $1; k++)); do printf '%s' "$3"; done
  printf '%s' "$5"
}
nest 100 '(' ')' $'program p;\nvar x: integer;\nbegin\n  x := ' $'\nend.\n' >"$work/deep_parentheses.pas"
{ printf 'program p;\n'; for ((k = 0; k < 100; k++)); do printf 'begin\n'; done
  for ((k = 0; k < 100; k++)); do printf 'end;\n'; done; } >"$work/deep_blocks.pas"

#     editions case                 status lines errors listing
check "en th"  correct_english      0      60    0
check "th"     correct_thai         0      36    0
check "en th"  no_declarations      0      4     0
check "en th"  empty                1      1     1      error:1:1:24
check "en th"  after_end            1      4     1      error:4:1:44
check "en th"  const_semicolon      1      3     1      expected:3:1:1
check "en th"  record_end           1      2     1      expected:2:28:23
check "th"     record_end_thai      1      2     1      expected:2:31:23
check "en th"  until_end            1      8     1      expected:6:3:23
check "en th"  then_statement       1      5     1      error:3:3:24
check "en th"  statement_semicolon  1      7     1      error:5:3:24
check "en th"  line_count           1      12    1      error:10:10:24
check "en th"  later_semantic       1      4     1      error:4:10:24
check "en th"  program_number       1      1     1      expected:1:9:4
check "en th"  field_number         1      6     1      expected:4:5:4
check "en th"  lexical_after_end    1      4     1      error:3:6:0
check "en th"  lexical_expected     2      2     2      error:2:13:0 expected:2:13:1
check "en th"  deep_parentheses     1      overflow 0
check "en th"  deep_blocks          1      overflow 0

# A wrong token where an action reads the value of the token after it: the
# action does nothing and the one syntax error names the token wanted, at the
# position of the wrong token. The skipping stops at the ";" on line 1 or, in
# the sources without one after the wrong token, at the end of file on line 2.
# <case> <token wanted> <wrong token> <source with @ for the wrong token>
while IFS='|' read -r name wanted wrong text; do
  [ -n "$name" ] || continue
  source=${text/@/$wrong}
  prefix=${text%%@*}
  printf '%s\n' "$source" >"$work/$name.pas"
  lines=1
  [[ ${text#*@} == *";"* ]] || lines=2
  check "en th" "$name" 1 $lines 1 "expected:1:$((${#prefix} + 1)):$wanted"
done <<'EOF_CASES'
program_number|4|1|program @; begin end.
program_string|4|'ab'|program @; begin end.
program_real|4|2.5|program @; begin end.
program_keyword|4|begin|program @; begin end.
enumeration_number|4|1|program p; type c = (a, @); begin end.
field_list_number|4|1|program p; type r = record a, @: integer end; begin end.
tag_type_number|4|1|program p; type r = record case t: @ of 1: () end; begin end.
pointer_number|4|1|program p; type q = ^@; begin end.
variable_list_number|4|1|program p; var a, @: integer; begin end.
procedure_number|4|1|program p; procedure @; begin end; begin end.
procedure_string|4|'x'|program p; procedure @; begin end; begin end.
function_number|4|1|program p; function @: integer; begin end; begin end.
result_type_number|4|1|program p; function f: @; begin end; begin end.
parameter_list_number|4|1|program p; procedure q(a, @: integer); begin end; begin end.
procedure_parameter_number|4|1|program p; procedure q(procedure @); begin end; begin end.
function_parameter_real|4|2.5|program p; procedure q(function @: integer); begin end; begin end.
for_number|4|1|program p; var i: integer; begin for @ := 1 to 2 do ; end.
field_selector_number|4|1|program p; var r: record a: integer end; begin r.@ := 0 end.
field_selector_string|4|'ab'|program p; var r: record a: integer end; begin r.@ := 0; end.
with_number|4|1|program p; var r: record a: integer end; begin with @ do ; end.
with_list_string|4|'ab'|program p; var r: record a: integer end; begin with r, @ do ; end.
goto_identifier|9|x|program p; label 1; begin goto @; 1: end.
goto_string|9|'ab'|program p; label 1; begin goto @; 1: end.
EOF_CASES

exit $status
