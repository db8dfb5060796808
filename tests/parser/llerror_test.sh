#!/bin/bash
# The syntax error report alone: the name of every token, the three kinds of
# report, the skip to the next ";" and the state left for a recovery (syntax
# stack cut back to a ";", or empty at the end of file; semantic stack back
# at its recovery point).
# usage: llerror_test.sh <llerror driver> <en|th> <golden dir>
driver=$1
edition=$2
golden=$3
status=0
export LC_ALL=C
tis() { iconv -f UTF-8 -t TIS-620; }
fail() { echo "FAIL [$edition] $*"; status=1; }

tis <"$golden/names.$edition.golden" | cmp -s - <("$driver" names) || fail "token names"

case $edition in
  en) line='* error * :line 1 :column %d %s\n' expected='Expected %s'
      syntax='syntax error' final='can not recovery, compiler terminate' id='id' ;;
  th) line='* ผิด * :บรรทัด 1 :ข้างสดมภ์ %d %s\n' expected='ต้องการ %s'
      syntax='ผิดวากยสัมพันธ์' final='ทำต่อไปไม่ได้ หยุดแปล' id='ตัวระบุ' ;;
esac

# check <name> <listing text> <state line> <X> <stack...> -- <tokens...>
# The driver gives the n-th token read the column n; the semantic stack top
# is 7 and its recovery point 3.
check() {
  local name=$1 text=$2 state=$3
  shift 3
  local want
  want=$(printf "$line" 1 "$text"; printf '%s\n' "$state")
  [ "$("$driver" report "$@")" = "$(printf '%s\n' "$want" | tis)" ] ||
    fail "$name: $("$driver" report "$@" | iconv -f TIS-620 -t UTF-8 | tr '\n' '|')"
}

# A terminal that is not the lookahead: the skip stops at the ";" in the
# input, the syntax stack is cut back to its own ";".
check "expected identifier" "$(printf "$expected" "$id")" \
  'lookahead 1, stack 2 63 1, 4 tokens read, sem_top 3, 1 errors' \
  4 2 63 1 26 4 -- 9 5 5 1 4
# A nonterminal without a rule for the lookahead; the input ends before any
# ";", so the syntax stack is emptied.
check "syntax error at end of file" "$syntax" \
  'lookahead 0, stack, 2 tokens read, sem_top 3, 1 errors' \
  129 2 1 129 -- 40 4
# The whole program parsed and more text after it.
check "text after the program" "$final" \
  'lookahead 1, stack, 3 tokens read, sem_top 3, 1 errors' \
  2 -- 4 4 1 4
# The lookahead is already ";": nothing is skipped.
check "at a semicolon" "$syntax" \
  'lookahead 1, stack 2 1, 1 tokens read, sem_top 3, 1 errors' \
  76 2 1 76 -- 1 4
# No ";" on the syntax stack: it is emptied although the input goes on.
check "no semicolon to come back to" "$(printf "$expected" "$id")" \
  'lookahead 1, stack, 2 tokens read, sem_top 3, 1 errors' \
  4 2 63 4 -- 9 1 4

exit $status
