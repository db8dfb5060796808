#!/bin/bash
# Feeds malformed sources to one compiler edition. Each run must end on its
# own, soon, with a defined exit status (no signal, and no report of a bad
# memory access when the compiler is built with those checks); the listing
# holds at most one syntax error, nothing but lexical messages follow an
# "expected" or "can not recovery" line, and the status is the number of error
# lines, which the run summary repeats (or the run ends with the syntax stack
# overflow, a fatal error or the error limit, each with its own status).
# usage: nasty_test.sh <compiler> <en|th> <cases dir>
compiler=$1
edition=$2
cases=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
export ASAN_OPTIONS=detect_leaks=0:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=87
status=0
tis() { iconv -f UTF-8 -t TIS-620; }

case $edition in
  en) syntax_lines=':column [0-9]+ (syntax error|can not recovery, compiler terminate|Expected .*)$'
      final_lines=':column [0-9]+ (can not recovery, compiler terminate|Expected .*)$'
      error_lines='^\* error \* :line '
      fatal_lines='^\* fatal error \* : '
      lexical_lines=':column [0-9]+ (integer overflow|token too long|invalid real number|real out of range|invalid  comment|invalid token|invalid string|unknown character assume blank)$'
      limit_text='Number of error greater than 100 compiler terminate'
      summary_line='Source lines compiled\.$'
      errors_line='^ *([0-9]+) Errors\.$' ;;
  # Some Thai error texts begin with the word of the "expected" line too,
  # but always with "," or ";" followed by more text.
  th) syntax_lines=$(printf ':ข้างสดมภ์ [0-9]+ (ผิดวากยสัมพันธ์|ทำต่อไปไม่ได้ หยุดแปล|ต้องการ ([^,;].*|[,;]))$' | tis)
      final_lines=$(printf ':ข้างสดมภ์ [0-9]+ (ทำต่อไปไม่ได้ หยุดแปล|ต้องการ ([^,;].*|[,;]))$' | tis)
      error_lines=$(printf '^\\* ผิด \\* :บรรทัด ' | tis)
      fatal_lines=$(printf '^\\* ผิดร้ายแรง \\* : ' | tis)
      lexical_lines=$(printf ':ข้างสดมภ์ [0-9]+ (ค่าจำนวนเต็มล้น|โทเค็น ยาวเกินไป|ค่าจำนวนจริงผิด|ค่าจำนวนจริงอยู่นอกช่วง|หมายเหตุผิด|โทเค็นผิด|สายอักขระผิด|ไม่รู้จักอักขระกำหนดให้เป็นว่าง)$' | tis)
      limit_text=$(printf 'ผิดมากกว่า  100 ที่ หยุดแปล' | tis)
      summary_line=$(printf '^แปลทั้งหมด +[0-9]+ บรรทัด$' | tis)
      errors_line=$(printf '^ผิด +([0-9]+) ที่$' | tis) ;;
esac

# add <name>: stores standard input as the next source (numbered on disk,
# since add runs at the end of pipelines).
count() { find "$work" -name '*.pas' | wc -l; }
add() { cat >"$work/$(printf '%04d' $(($(count) + 1)))-$1.pas"; }

printf '.' | add dot
printf 'program' | add program_only
printf 'program p' | add no_semicolon
printf 'program p;' | add heading_only
printf 'end.' | add end_only
printf 'program p; { never closed\nbegin end.\n' | add open_comment
printf "program 'abc\n" | add open_string
printf "program p; begin x := '' end.\n" | add empty_string
for ((b = 0; b < 256; b++)); do printf "\\$(printf '%03o' $b)"; done | add all_bytes
head -c 200 /dev/zero | add nul_bytes
{ printf 'program '; head -c 1000 /dev/zero | tr '\0' x; printf ';\n'; } | add long_identifier
printf ';;;;;;;;\n' | add semicolons
printf 'program p; begin end. .\n' | add two_periods
printf 'program p(; begin end.\n' | add bad_parameters
head -c 1000 /dev/zero | tr '\0' '(' | add parentheses
printf 'program p; var s: set of 1..9; begin s := [1..2, 3 end.\n' | add open_set
printf 'program p; type t = array [1..2 of integer; begin end.\n' | add open_array
printf 'program p; procedure q(var); begin end; begin end.\n' | add bare_var_parameter
printf 'program p; begin p.x.1^ := ; end.\n' | add bad_selectors
printf 'program p; var x: integer; begin x := 1..2 end.\n' | add range_in_expression

# Every prefix of the correct programs (cut every 23 bytes), and each of them
# with one line left out.
correct="$cases/correct_english.pas"
[ "$edition" = th ] && correct="$correct $cases/correct_thai.pas"
for file in $correct; do
  tis <"$file" >"$work/whole"
  size=$(wc -c <"$work/whole")
  for ((cut = 0; cut < size; cut += 23)); do head -c $cut "$work/whole" | add prefix; done
  lines=$(wc -l <"$work/whole")
  for ((l = 1; l <= lines; l++)); do sed "${l}d" "$work/whole" | add without_line; done
done

# Token soup: fixed pseudo-random sequences of Pascal tokens.
for ((seed = 1; seed <= 30; seed++)); do
  awk -v seed=$seed 'BEGIN {
    n = split("program p ; . begin end if then else while do repeat until for := to " \
              "downto case of with goto 1 2.5 x y ( ) [ ] , : .. = < > + - * / div " \
              "and or not nil var const type record array packed set file ^ label " \
              "procedure function in \047s\047 { }", vocabulary, " ")
    srand(seed)
    printf "program p;\n"
    for (i = 0; i < 80; i++) printf "%s%s", vocabulary[int(rand() * n) + 1], (i % 12 == 11) ? "\n" : " "
    printf "\n"
  }' | add soup
done

# A wrong token, or the end of the file, where an action reads the value of
# the token after it.
while IFS= read -r text; do
  for wrong in 1 2.5 "'ab'" "'x'" begin ';' ')' nil; do
    printf '%s\n' "${text/@/$wrong}" | add value_action
  done
  printf '%s' "${text%%@*}" | add value_action_at_end
done <<'EOF_SITES'
program @; begin end.
program p; type c = (a, @); begin end.
program p; type r = record a, @: integer end; begin end.
program p; type r = record case t: @ of 1: () end; begin end.
program p; type q = ^@; begin end.
program p; var a, @: integer; begin end.
program p; procedure @; begin end; begin end.
program p; function @: integer; begin end; begin end.
program p; function f: @; begin end; begin end.
program p; procedure q(a, @: integer); begin end; begin end.
program p; procedure q(procedure @); begin end; begin end.
program p; procedure q(function @: integer); begin end; begin end.
program p; var i: integer; begin for @ := 1 to 2 do ; end.
program p; var r: record a: integer end; begin r.@ := 0 end.
program p; var r: record a: integer end; begin r.a.@ := 0 end.
program p; var r: record a: integer end; begin with @ do ; end.
program p; var r: record a: integer end; begin with r, @ do ; end.
program p; label 1; begin goto @; 1: end.
EOF_SITES

fail() { echo "FAIL [$edition] $name: $*"; status=1; failed=1; }

# judge <source>: runs the compiler and checks the run against the rules above.
judge() {
  timeout 20 "$compiler" "$1" "$work/out.asm" "$work/out.lst" 2>"$work/console" </dev/null
  local code=$? failed=0
  name=$(basename "$1" .pas)
  if [ $code -eq 124 ]; then fail "no end within 20 seconds"; return; fi
  if [ $code -gt 100 ] || grep -qaE 'Sanitizer|runtime error' "$work/console"; then
    fail "exit status $code"; grep -aE -m 3 'ERROR|runtime error' "$work/console"; return
  fi
  # The routine directive's action reports an unknown directive with the
  # text of a syntax error too, and the parse goes on after it.
  local found final
  found=$(grep -caE "$syntax_lines" "$work/out.lst")
  final=$(grep -caE "$final_lines" "$work/out.lst")
  [ "$final" -le 1 ] && [ "$found" -le 2 ] || fail "$found syntax errors"
  if ! awk -v final="$final_lines" -v lexical="$lexical_lines" '
         after && $0 !~ lexical { exit 1 }
         $0 ~ final { after = 1 }' "$work/out.lst"; then
    fail "more than lexical messages after the syntax error"
  fi
  local errors
  errors=$(grep -caE "$error_lines" "$work/out.lst")
  if grep -qax 'Syntax Stack Overflow' "$work/console"; then
    [ $code -eq 1 ] || fail "status $code after the syntax stack overflow"
  elif grep -qaE "$fatal_lines" "$work/out.lst"; then
    [ $code -ge 1 ] && [ $code -le 18 ] || fail "status $code after a fatal error"
  elif grep -qaF "$limit_text" "$work/out.lst"; then
    [ $code -eq 2 ] || fail "status $code after the error limit"
  elif ! grep -qaE "$summary_line" "$work/console"; then
    fail "no summary"
  else
    local summed
    summed=$(grep -aE "$errors_line" "$work/console" | grep -oE '[0-9]+')
    [ $code -eq "$errors" ] || fail "status $code with $errors error lines"
    [ "${summed:-0}" -eq "$errors" ] || fail "summary counts ${summed:-0} errors, listing $errors"
  fi
  [ $failed -eq 0 ] || iconv -f TIS-620 -t UTF-8 "$work/out.lst" | head -5 | sed 's/^/    /'
}

for source in "$work"/*.pas; do judge "$source"; done
echo "$(count) malformed sources"
exit $status
