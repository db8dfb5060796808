#!/bin/bash
# Hostile sources through one compiler edition, each with its exact ending:
# 10,000 nested parentheses and 10,000 nested statements (the syntax stack),
# a 10 MB file, CR LF and lone CR line ends, a binary file, and sources of
# millions of warnings (their bound).
#   compiler_test.sh COMPILER en|th
set -uo pipefail
export LC_ALL=C
compiler=$(realpath "$1") edition=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
passed=0 failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }

# pick THAI ENGLISH: this edition's text, as the bytes the compiler writes.
pick() { if [ "$edition" = th ]; then printf '%s' "$1" | iconv -f UTF-8 -t TIS-620; else printf '%s' "$2"; fi; }
warning_line() { printf "$(pick '* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s' '* warning * :line %d :column %d %s')\n" "$1" "$2" "$3"; }
error_line() { printf "$(pick '* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s' '* error * :line %d :column %d %s')\n" "$1" "$2" "$3"; }
lines_line() { printf "$(pick 'แปลทั้งหมด %8d บรรทัด' '%8d Source lines compiled.')\n" "$1"; }
errors_line() { printf "$(pick 'ผิด %8d ที่' '%8d Errors.')\n" "$1"; }
unknown=$(pick 'ไม่รู้จักอักขระกำหนดให้เป็นว่าง' 'unknown character assume blank')
syntax=$(pick 'ผิดวากยสัมพันธ์' 'syntax error')
warnings=$(pick '* มีข้อความเตือน' '* There are some warnings.')

# compile NAME [SWITCH]: NAME.pas into NAME.asm and NAME.lst, the console in
# NAME.err; sets status.
compile() {
  timeout 120 "$compiler" ${2:+"$2"} "$1.pas" "$1.asm" "$1.lst" < /dev/null > /dev/null 2> "$1.err"
  status=$?
}
expect_status() {  # NAME WANTED
  if [ "$status" = "$2" ]; then pass; else fail "$1: status $status, want $2"; fi
}
expect_same() {  # NAME FILE WANTED_FILE
  if cmp -s "$2" "$3"; then pass; else fail "$1: $2 differs from $3"; diff "$2" "$3" | head -10; fi
}
expect_equal() {  # NAME TEXT WANTED_TEXT
  if [ "$2" = "$3" ]; then pass; else fail "$1: got"; printf '%s\n' "$2" | head -5; echo "want:"; printf '%s\n' "$3"; fi
}
expect_empty() {  # NAME FILE
  if [ ! -s "$2" ]; then pass; else fail "$1: $2 is not empty"; head -5 "$2"; fi
}
# the console after the banner's three lines and the "compiling" line
console_tail() { tail -n +5 "$1.err"; }
repeat() { local n; for ((n = 0; n < $1; n++)); do printf '%s' "$2"; done; }

# ---- the syntax stack: 10,000 levels of nesting --------------------------------------
# Each level keeps symbols on the parse driver's stack of 150 entries: the
# run ends with its overflow message, status 1, an empty listing and no summary.
{ printf 'program p;\nvar i: integer;\nbegin\n  i := '; repeat 10000 '('; printf 1
  repeat 10000 ')'; printf '\nend.\n'; } > parens.pas
{ printf 'program p;\nbegin\n'; repeat 10000 $'begin\n'; repeat 10000 $'end;\n'; printf 'end.\n'; } > statements.pas
{ printf 'program p;\nvar i: integer;\nbegin\n'; repeat 10000 'if i = 1 then '; printf 'i := 1\nend.\n'; } > ifs.pas
for name in parens statements ifs; do
  compile $name
  expect_status $name 1
  expect_equal $name.console "$(console_tail $name)" "Syntax Stack Overflow"
  expect_empty $name.listing $name.lst
done

# ---- 10 MB: a program whose comment has 30,000 lines of 334 bytes -----------------------
{ printf 'program p;\nbegin\n{\n'
  awk 'BEGIN { line = sprintf("%333s", ""); gsub(/ /, "x", line); for (n = 0; n < 30000; n++) print line }'
  printf '}\nend.\n'; } > ten_mb.pas
compile ten_mb
expect_status ten_mb 0
expect_equal ten_mb.console "$(console_tail ten_mb)" "$(lines_line 30006)"
expect_empty ten_mb.listing ten_mb.lst

# ---- line ends ------------------------------------------------------------------------------
# The same program with line ends LF, CR LF and lone CR. A CR LF pair is one
# line end, so that run lists the same tokens at the same places, and reports
# the same, as the LF run; a lone carriage return is a blank, so that every
# token of that run lies on line 1 (the CR is one column).
program_lines=('program p;' 'var i: integer;' '    j: char; $' 'begin' 'end.')
printf '%s\n' "${program_lines[@]}" > lf.pas
printf '%s\r\n' "${program_lines[@]}" > crlf.pas
printf '%s\r' "${program_lines[@]}" > cr.pas
for name in lf crlf cr; do
  cp $name.pas ${name}_trace.pas
  compile ${name}_trace -l
  expect_status ${name}_trace 1
  compile $name
done
expect_same crlf.trace crlf_trace.lst lf_trace.lst
expect_same crlf.listing crlf.lst lf.lst
expect_same crlf.console crlf.err lf.err
expect_equal lf.listing "$(cat lf.lst)" "$(warning_line 3 14 "$unknown")"
expect_equal lf.console "$(console_tail lf)" "$(lines_line 6)
$warnings"
# lone CR: the third line starts after the 11 + 16 bytes of the first two
expect_equal cr.listing "$(cat cr.lst)" "$(warning_line 1 41 "$unknown")"
expect_equal cr.console "$(console_tail cr)" "$(lines_line 1)
$warnings"
position=$(pick ' บรรทัด' 'line')
if [ "$(grep -c "^$position : 1 " cr_trace.lst)" = 15 ] && ! grep "^$position : " cr_trace.lst | grep -qv "^$position : 1 "
then pass; else fail "cr.trace: not all 15 tokens on line 1"; fi

# ---- a binary file ----------------------------------------------------------------------------
# An executable's head (the byte 0x7F, "ELF", NUL bytes and other control
# bytes), then 4,000 fixed pseudo-random bytes. The program heading is
# missing: error 24 at "ELF", then the skipping to a semicolon reads the rest,
# reporting what the scanner finds there; the run ends with its summary and
# the number of errors as its status.
{ printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00\x3e\x00\x01\x00\x00\x00'
  awk 'BEGIN { srand(7); for (n = 0; n < 4000; n++) printf "%c", int(rand() * 256) }'; } > binary.pas
compile binary
errors=$(grep -c "^$(pick '\* ผิด \*' '\* error \*')" binary.lst)
expect_status binary "$errors"
expect_equal binary.head "$(head -n 2 binary.lst)" "$(warning_line 1 1 "$unknown")
$(error_line 1 2 "$syntax")"
if [ "$(console_tail binary | tail -n 1)" = "$(errors_line "$errors")" ]; then pass; else
  fail "binary: console ends with $(console_tail binary | tail -n 1)"; fi

# ---- the bound on warnings -------------------------------------------------------------------
# After 1,000 warnings of one number on one line the line's later ones of
# that number are counted, and one count line in the warning form says how
# many; after 100,000 warnings written in all every later one is counted,
# and one line at the end says how many. Each case compares the whole
# listing and the status with what these rules give.
warning_head=$(pick '* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d' '* warning * :line %d :column %d')
held_text=$(pick 'คำเตือนแบบเดียวกันอีก %d ที่ในบรรทัด %d' '%d more warnings of this kind on line %d')
not_listed_text=$(pick 'ไม่ได้แสดงคำเตือนอีก %d ที่' '%d more warnings not listed')
invalid_token=$(pick 'โทเค็นผิด' 'invalid token')
unknown_lines() {  # LINE FIRST LAST: warning 0 at the columns FIRST to LAST of LINE
  awk -v head="$warning_head" -v text="$unknown" -v line="$1" -v first="$2" -v last="$3" \
    'BEGIN { for (c = first; c <= last; c++) printf head " %s\n", line, c, text }'
}
held_line() { warning_line "$1" "$2" "$(printf "$held_text" "$3" "$1")"; }  # LINE COLUMN COUNT
not_listed_line() { warning_line "$1" "$2" "$(printf "$not_listed_text" "$3")"; }  # LINE COLUMN COUNT
trace_line() {  # LINE COLUMN NAME: an identifier of the lexical trace
  printf "$(pick ' บรรทัด : %d สดมภ์ : %d : ตัวระบุ : %s' 'line : %d column : %d : identifier : %s')\n" "$1" "$2" "$3"
}
# expect NAME STATUS: the status, and NAME.lst against NAME.want.
expect() {
  expect_status "$1" "$2"
  expect_same "$1.listing" "$1.lst" "$1.want"
}

# ---- 3 MB of NUL bytes: one line of 3,145,728 unknown characters --------------------------------
# 1,000 warnings, one count line at the first one not written, then the end
# of the file on the same line: no program heading, error 24.
nul=3145728
head -c $nul /dev/zero > nul.pas
compile nul
{ unknown_lines 1 1 1000; held_line 1 1001 $((nul - 1000)); error_line 1 $((nul + 1)) "$syntax"; } > nul.want
expect nul 1
# The lexical trace lists no token: the warnings and the count line.
cp nul.pas nul_trace.pas
compile nul_trace -l
{ unknown_lines 1 1 1000; held_line 1 1001 $((nul - 1000)); } > nul_trace.want
expect nul_trace 1

# ---- 200,000 lines of one unknown character each -------------------------------------------------
# 100,000 written, the end's error, then the line of the rest at the first one not written.
awk 'BEGIN { for (n = 0; n < 200000; n++) print "~" }' > lines.pas
compile lines
{ awk -v head="$warning_head" -v text="$unknown" \
    'BEGIN { for (l = 1; l <= 100000; l++) printf head " %s\n", l, 1, text }'
  error_line 200001 1 "$syntax"; not_listed_line 100001 1 100000; } > lines.want
expect lines 1

# ---- both bounds: 100 lines of 1,001, then a line of 5 ---------------------------------------------
# Each of the 100 lines writes 1,000 and counts one (its count line comes
# when the next line's first warning does); that makes 100,000 written, so
# the five of line 101 are not listed.
{ for ((l = 0; l < 100; l++)); do repeat 1001 '~'; echo; done; repeat 5 '~'; echo; } > both.pas
compile both
{ for ((l = 1; l <= 100; l++)); do unknown_lines $l 1 1000; held_line $l 1001 1; done
  error_line 102 1 "$syntax"; not_listed_line 101 1 5; } > both.want
expect both 1

# ---- an error on the line: the count so far first, then the error, then counting goes on --------------
{ repeat 1500 '~'; printf _; repeat 10 '~'; echo; } > error_between.pas
compile error_between
{ unknown_lines 1 1 1000; held_line 1 1001 500; error_line 1 1501 "$invalid_token"
  held_line 1 1502 10; error_line 2 1 "$syntax"; } > error_between.want
expect error_between 2

# ---- the lexical trace: the count line when a later line's token is listed -----------------------
{ repeat 1001 '~'; echo x; echo y; } > trace.pas
compile trace -l
{ unknown_lines 1 1 1000; trace_line 1 1002 X; held_line 1 1001 1; trace_line 2 1 Y; } > trace.want
expect trace 1

# ---- the ways a run ends with warnings counted on its last line -------------------------------------
# A fatal error (the symbol table overflows on the line of the warnings):
# the count line, then the fatal line, which the console shows too.
{ printf 'program p; var '; repeat 1500 '~'
  for ((i = 0; i < 2000; i++)); do printf 'v%d, ' "$i"; done; printf 'w : integer;\nbegin\nend.\n'; } > fatal.pas
compile fatal
fatal_line=$(pick '* ผิดร้ายแรง * : ตารางสัญลักษณ์ล้น' '* fatal error * : symbol table overflow')
{ unknown_lines 1 16 1015; held_line 1 1016 500; echo "$fatal_line"; } > fatal.want
expect fatal 6
expect_equal fatal.console "$(tail -n 1 fatal.err)" "$fatal_line"

# The error limit: the count line before the first error, then 100 errors
# and the limit text without a line end.
{ repeat 1500 '~'; repeat 101 _; } > limit.pas
compile limit
{ unknown_lines 1 1 1000; held_line 1 1001 500
  for ((c = 1501; c <= 1600; c++)); do error_line 1 $c "$invalid_token"; done
  pick 'ผิดมากกว่า  100 ที่ หยุดแปล' 'Number of error greater than 100 compiler terminate'; } > limit.want
expect limit 2

# The parse driver's stack overflows (it ends the run itself): the count
# line of the warnings on line 2 closes the listing.
{ printf 'program p;\n'; repeat 1500 '~'; printf '\nvar i: integer;\nbegin\n  i := '; repeat 300 '('
  printf '1\nend.\n'; } > stack.pas
compile stack
{ unknown_lines 2 1 1000; held_line 2 1001 500; } > stack.want
expect stack 1

echo "$passed passed, $failed failed"
[ $failed = 0 ]
