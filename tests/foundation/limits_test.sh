# The error limit, a fatal error, and sources that are hostile to a scanner:
# a megabyte line, many NUL bytes, every byte value.
source "$(dirname "$0")/lib.sh"

# run NAME [SWITCH]: compiles NAME.pas, or traces it with -l, into NAME.lst
# and NAME.console; sets $status.
run() {
  set +e
  "$COMPILER" ${2-} "$1.pas" "$1.obj" "$1.lst" 2> "$1.console"
  status=$?
  set -e
}
trace() { run "$1" -l; }

# ended NAME WHAT STATUS LISTING CONSOLE: the status, the whole listing and
# the whole console of the run of NAME.pas (readable texts).
ended() {
  check_status "$2" "$3" "$status"
  check_text "$2: listing" "$4" "$1.lst"
  check_text "$2: console" "$5" "$1.console"
}

# underscore_errors N: the listing of N underscores on one line, each error 5.
underscore_errors() {
  local i
  for ((i = 1; i <= $1; i++)); do listing_line 1 "$i" E 5; done
}

# 100 errors are counted and reported; the summary says so.
repeat _ 100 > hundred.pas
trace hundred
ended hundred 'hundred errors' 1 "$(underscore_errors 100)"$'\n' "$BANNER$COMPILING$(lexical_summary 1 0 100)"$'\n'

# The 101st error ends the run: the limit line (no line end) instead of it,
# status 2, and no summary.
limit_line=$(pick 'ผิดมากกว่า  100 ที่ หยุดแปล' 'Number of error greater than 100 compiler terminate')
repeat _ 101 > limit.pas
trace limit
ended limit 'error limit' 2 "$(underscore_errors 100)"$'\n'"$limit_line" "$BANNER$COMPILING"

# The limit in a compiling run: the scanner's errors before the first token
# reach it, status 2, no summary.
{ repeat _ 101; printf '\nprogram p;\nbegin\nend.\n'; } > limit_compiling.pas
run limit_compiling
ended limit_compiling 'error limit, compiling run' 2 "$(underscore_errors 100)"$'\n'"$limit_line" "$BANNER$COMPILING"

# A fatal error in a compiling run (more names than the symbol table holds):
# its line in the listing and on the console, status 5 + 1, no summary.
{ printf 'program p;\nvar '; for ((i = 0; i < 2000; i++)); do printf 'v%d, ' "$i"; done
  printf 'w : integer;\nbegin\nend.\n'; } > fatal.pas
run fatal
symbol_overflow=$(pick '* ผิดร้ายแรง * : ตารางสัญลักษณ์ล้น' '* fatal error * : symbol table overflow')$'\n'
ended fatal 'fatal error, compiling run' 6 "$symbol_overflow" "$BANNER$COMPILING$symbol_overflow"

# Warnings below their bound (1,000 of one number on a line) are all written.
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
ended push 'pushback overflow' 1 "$fatal_line" "$fatal_line"
finish
