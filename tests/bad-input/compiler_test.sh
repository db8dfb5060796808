#!/bin/bash
# Hostile sources through one compiler edition, each with its exact ending:
# 10,000 nested parentheses and 10,000 nested statements (the syntax stack),
# a 10 MB file, CR LF and lone CR line ends, and a binary file.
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

echo "$passed passed, $failed failed"
[ $failed = 0 ]
