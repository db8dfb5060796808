# The error limit, a fatal error, and sources that are hostile to a scanner:
# a megabyte line, many NUL bytes, every byte value.
source "$(dirname "$0")/lib.sh"

# trace NAME: traces NAME.pas into NAME.lst and NAME.console; sets $status.
trace() {
  set +e
  "$COMPILER" -l "$1.pas" "$1.obj" "$1.lst" 2> "$1.console"
  status=$?
  set -e
}

# underscore_errors N: the listing of N underscores on one line, each error 5.
underscore_errors() {
  local i
  for ((i = 1; i <= $1; i++)); do listing_line 1 "$i" E 5; done
}

# 100 errors are counted and reported; the summary says so.
repeat _ 100 > hundred.pas
trace hundred
check_status 'hundred errors' 1 "$status"
check_text 'hundred errors: listing' "$(underscore_errors 100)"$'\n' hundred.lst
check_text 'hundred errors: console' "$BANNER$COMPILING$(lexical_summary 1 0 100)"$'\n' hundred.console

# The 101st error ends the run: the limit line (no line end) instead of it,
# status 2, and no summary.
repeat _ 101 > limit.pas
trace limit
check_status 'error limit' 2 "$status"
limit_line=$(pick 'ผิดมากกว่า  100 ที่ หยุดแปล' 'Number of error greater than 100 compiler terminate')
check_text 'error limit: listing' "$(underscore_errors 100)"$'\n'"$limit_line" limit.lst
check_text 'error limit: console' "$BANNER$COMPILING" limit.console

# The limit in a compiling run: the scanner's errors before the first token
# reach it, status 2, no summary.
{ repeat _ 101; printf '\nprogram p;\nbegin\nend.\n'; } > limit_compiling.pas
set +e
"$COMPILER" limit_compiling.pas limit_compiling.obj limit_compiling.lst 2> limit_compiling.console
status=$?
set -e
check_status 'error limit, compiling run' 2 "$status"
check_text 'error limit, compiling run: listing' "$(underscore_errors 100)"$'\n'"$limit_line" limit_compiling.lst
check_text 'error limit, compiling run: console' "$BANNER$COMPILING" limit_compiling.console

# A fatal error in a compiling run (more names than the symbol table holds):
# its line in the listing and on the console, status 5 + 1, no summary.
{ printf 'program p;\nvar '; for ((i = 0; i < 2000; i++)); do printf 'v%d, ' "$i"; done
  printf 'w : integer;\nbegin\nend.\n'; } > fatal.pas
set +e
"$COMPILER" fatal.pas fatal.obj fatal.lst 2> fatal.console
status=$?
set -e
symbol_overflow=$(pick '* ผิดร้ายแรง * : ตารางสัญลักษณ์ล้น' '* fatal error * : symbol table overflow')$'\n'
check_status 'fatal error, compiling run' 6 "$status"
check_text 'fatal error, compiling run: listing' "$symbol_overflow" fatal.lst
check_text 'fatal error, compiling run: console' "$BANNER$COMPILING$symbol_overflow" fatal.console

# Warnings are never limited.
repeat '#' 150 > warnings.pas
trace warnings
check_status 'many warnings' 1 "$status"
[ "$(wc -l < warnings.lst)" = 150 ] && pass || fail 'many warnings: 150 lines'
check_text 'many warnings: console' "$BANNER$COMPILING$(lexical_summary 1 1)"$'\n' warnings.console

# A name of a million characters on one line, then a name on the next line.
{ repeat a 1000000; printf '\nb\n'; } > long.pas
trace long
check_status 'megabyte line' 1 "$status"
check_text 'megabyte line: listing' \
  "$(listing_line 1 1 E 1)"$'\n'"$(listing_line 1 1 id "$(repeat A 255)")"$'\n'"$(listing_line 2 1 id B)"$'\n' long.lst
check_text 'megabyte line: console' "$BANNER$COMPILING$(lexical_summary 3 0 1)"$'\n' long.console

# A megabyte string and a megabyte comment end cleanly too.
{ printf "'"; repeat s 1000000; printf "'\n{"; repeat c 1000000; printf '}\n'; } > long_string.pas
trace long_string
check_status 'megabyte string' 1 "$status"
check_text 'megabyte string: listing' \
  "$(listing_line 1 1 E 1)"$'\n'"$(listing_line 1 1 str "$(repeat s 255)")"$'\n' long_string.lst

# NUL bytes are unknown characters, one warning each.
head -c 300 /dev/zero > nul.pas
trace nul
check_status 'NUL bytes' 1 "$status"
[ "$(grep -c . nul.lst)" = 300 ] && pass || fail 'NUL bytes: 300 warnings'

# Every byte value in a row, without a final line end: a defined status.
for ((b = 0; b < 256; b++)); do printf "\\x$(printf %02x $b)"; done > bytes.pas
trace bytes
check_status 'every byte' 1 "$status"
pick 'แปลทั้งหมด' 'Source lines compiled' | tis > summary_word
grep -q -F -f summary_word bytes.console && pass || fail 'every byte: summary'

# A third pushed-back character is fatal error 0: its line in the listing and
# on the console, status 1.
set +e
"$PROBE" push push.lst 2> push.console
status=$?
set -e
fatal_line=$(pick '* ผิดร้ายแรง * : กองซ้อนของ scanner ล้น' '* fatal error * : input stack of scanner overflow')$'\n'
check_status 'pushback overflow' 1 "$status"
check_text 'pushback overflow: listing' "$fatal_line" push.lst
check_text 'pushback overflow: console' "$fatal_line" push.console
finish
