#!/bin/bash
# Feeds malformed sources to one compiler edition. Each run must end on its
# own with a defined exit status (no signal), at most one syntax error in
# the listing, and the run summary (or the syntax stack overflow message).
# usage: nasty_test.sh <compiler> <en|th> <cases dir>
compiler=$1
edition=$2
cases=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
status=0
tis() { iconv -f UTF-8 -t TIS-620; }

case $edition in
  en) syntax_lines=':column [0-9]+ (syntax error|can not recovery, compiler terminate|Expected .*)$'
      final_lines=':column [0-9]+ (can not recovery, compiler terminate|Expected .*)$'
      summary_line='Source lines compiled\.$' ;;
  # Some Thai error texts begin with the word of the "expected" line too,
  # but always with "," or ";" followed by more text.
  th) syntax_lines=$(printf ':ข้างสดมภ์ [0-9]+ (ผิดวากยสัมพันธ์|ทำต่อไปไม่ได้ หยุดแปล|ต้องการ ([^,;].*|[,;]))$' | tis)
      final_lines=$(printf ':ข้างสดมภ์ [0-9]+ (ทำต่อไปไม่ได้ หยุดแปล|ต้องการ ([^,;].*|[,;]))$' | tis)
      summary_line=$(printf '^แปลทั้งหมด +[0-9]+ บรรทัด$' | tis) ;;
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

for source in "$work"/*.pas; do
  "$compiler" "$source" "$work/out.asm" "$work/out.lst" 2>"$work/console" </dev/null
  code=$?
  name=$(basename "$source" .pas)
  if [ $code -gt 100 ]; then
    echo "FAIL [$edition] $name: exit status $code"; status=1; continue
  fi
  # The action of a routine body's directive reports an unknown directive
  # with the text of a syntax error too; the parse goes on after it.
  found=$(grep -cE "$syntax_lines" "$work/out.lst")
  final=$(grep -cE "$final_lines" "$work/out.lst")
  if [ "$final" -gt 1 ] || [ "$found" -gt 2 ]; then
    echo "FAIL [$edition] $name: $found syntax errors"; status=1
    iconv -f TIS-620 -t UTF-8 "$work/out.lst" | sed 's/^/    /' 
  fi
  if ! grep -qE "$summary_line" "$work/console" && ! grep -qx 'Syntax Stack Overflow' "$work/console"; then
    echo "FAIL [$edition] $name: no summary"; status=1
  fi
done
echo "$(count) malformed sources"
exit $status
