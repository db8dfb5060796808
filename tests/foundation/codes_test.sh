# Token codes as the parse driver sees them, through the probe: every
# reserved word of the edition, every special symbol with its alternative
# forms, the tokens with values, and the end of file that stays.
source "$(dirname "$0")/lib.sh"

# codes NAME SOURCE EXPECTED: SOURCE through printf %b; EXPECTED is the probe's
# "code line column" lines, the end of file four times.
codes() {
  printf '%b' "$(printf '%s' "$2" | tis)" > codes.pas
  set +e
  "$PROBE" scan codes.pas codes.lst > codes.out
  local status=$?
  set -e
  check_status "$1" 0 "$status"
  check_text "$1: codes" "$3" codes.out
}

# Every reserved word, one a line, as written in the table and in lower case.
src='' expected='' line=0
while IFS=$'\t' read -r code english thai; do
  [ "${code:0:1}" = '#' ] && continue
  words=("$english" "${english,,}")
  if [ "$EDITION" = th ]; then words+=("$thai"); fi
  for word in "${words[@]}"; do
    line=$((line + 1))
    src+="$word\\n"
    expected+="$code $line 1"$'\n'
  done
done < "$HERE/reserved.tsv"
eof="0 $((line + 1)) 1"$'\n'
codes 'reserved words' "$src" "$expected$eof$eof$eof$eof"

# Words near reserved words are identifiers.
near='BEGINS EN ANDX A ZZZ WITHOUT PROGRAMS'
if [ "$EDITION" = th ]; then near+=' เริ่มต้น ใช่ จบจบ'; fi
src='' expected='' column=1
for word in $near; do
  src+="$word "
  expected+="4 1 $column"$'\n'
  column=$((column + $(printf '%s' "$word" | tis | wc -c) + 1))
done
eof="0 1 $column"$'\n'
codes 'not reserved' "$src" "$expected$eof$eof$eof$eof"

# Special symbols, with the alternative forms "@", "(.", ".)".
symbols='; 1 . 2 ( 5 ) 6 , 7 = 11 ^ 15 @ 15 .. 16 [ 19 (. 19 ] 20 .) 20 : 26 := 38 > 45 < 46 >= 47 <= 48 <> 49 + 51 - 52 * 54 / 55'
set -f
read -ra pairs <<< "$symbols"
set +f
src='' expected='' column=1
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  src+="${pairs[i]} "
  expected+="${pairs[i + 1]} 1 $column"$'\n'
  column=$((column + ${#pairs[i]} + 1))
done
eof="0 1 $column"$'\n'
codes 'special symbols' "$src" "$expected$eof$eof$eof$eof"

# Tokens with values, and 1.e3 as 9, 2, 4.
codes 'tokens with values' "x 12 's' 1.5 1.e3" $'4 1 1\n9 1 3\n12 1 6\n13 1 10\n9 1 14\n2 1 15\n4 1 16\n0 1 18\n0 1 18\n0 1 18\n0 1 18\n'
codes 'empty source' '' $'0 1 1\n0 1 1\n0 1 1\n0 1 1\n'
finish
