#!/bin/bash
# tolvane reads its grammar file in text mode: a grammar written with CR LF
# line ends gives the same run as with LF line ends (status, console and the
# three output files, byte for byte), faulty grammars included; a lone
# carriage return is no line end. Then hostile grammar files, each with its
# exact ending: a 10 MB comment, a 1 MB line, NUL bytes, a binary file.
#   tolvane_test.sh TOLVANE PROJECT_DIR
set -uo pipefail
export LC_ALL=C
tolvane=$(realpath "$1") project=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
passed=0 failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }

# run DIR ARGS...: tolvane in DIR on grammar.grm with the default output
# names; sets status, leaves the console in DIR/console.
run() {
  local dir=$1; shift
  (cd "$dir" && timeout 60 "$tolvane" "$@" grammar.grm < /dev/null > console 2>&1)
  status=$?
}

# same_run NAME ARGS...: NAME.grm (LF line ends) and its CR LF copy.
same_run() {
  local name=$1; shift
  mkdir -p $name/lf $name/crlf
  cp $name.grm $name/lf/grammar.grm
  sed 's/$/\r/' $name.grm > $name/crlf/grammar.grm
  run $name/lf "$@"; local lf_status=$status
  run $name/crlf "$@"
  if [ $status = $lf_status ]; then pass; else fail "$name: status $status with CR LF, $lf_status with LF"; fi
  for file in console llparse.h llparse.c tolvane.lst; do
    if cmp -s $name/lf/$file $name/crlf/$file; then pass; else
      fail "$name: $file differs with CR LF"; diff $name/lf/$file $name/crlf/$file | head -6; fi
  done
}

# The project's two grammars; the compiler's needs a larger name table.
cp "$project/grammar/tolvane.grm" tolvane.grm
same_run tolvane
cp "$project/grammar/pascal.grm" pascal.grm
printf '4096\n' > pascal.answers
mkdir -p pascal/lf pascal/crlf
cp pascal.answers pascal/lf/answers; cp pascal.answers pascal/crlf/answers
same_run_answers() {  # the same, with the table size answered at the prompt
  local name=$1
  cp $name.grm $name/lf/grammar.grm
  sed 's/$/\r/' $name.grm > $name/crlf/grammar.grm
  for kind in lf crlf; do
    (cd $name/$kind && timeout 60 "$tolvane" -t grammar.grm < answers > console 2>&1)
    eval ${kind}_status=$?
  done
  if [ $lf_status = 0 ] && [ $crlf_status = 0 ]; then pass; else fail "$name: status $crlf_status with CR LF, $lf_status with LF"; fi
  for file in console llparse.h llparse.c tolvane.lst; do
    if cmp -s $name/lf/$file $name/crlf/$file; then pass; else fail "$name: $file differs with CR LF"; fi
  done
}
same_run_answers pascal

# Faults at line ends: a quoted terminal, a nonterminal and a comment cut by
# the line end, an action before it, and a syntax error on a later line.
printf '<s> : "ab\n" .\n' > quoted.grm
printf '<s> : <a\nb> .\n' > nonterminal.grm
printf '<s> : a / open comment\n\n' > comment.grm
printf '<s> : #\n.\n' > action.grm
printf '<s> : a .\n\n<t> b .\n' > later.grm
for name in quoted nonterminal comment action later; do
  same_run $name
done
if [ "$(tail -n 1 later/crlf/console)" = "* error * :line 3 :column 5 (08) Expected : But found terminal or alias name" ]
then pass; else fail "later: console ends with $(tail -n 1 later/crlf/console)"; fi

# A lone carriage return is no blank: after the period it begins a plain
# terminal, where the next rule's nonterminal was due (line 1, column 10).
mkdir -p lone_cr
printf '<s> : a .\r<s> : b .\r' > lone_cr/grammar.grm
run lone_cr
if [ $status = 1 ]; then pass; else fail "lone_cr: status $status, want 1"; fi
if [ "$(tail -n 1 lone_cr/console)" = "* error * :line: 1 :column 10 (09) Expected nonterminal \$ or eof" ]
then pass; else fail "lone_cr: console ends with $(tail -n 1 lone_cr/console)"; fi

# expect NAME STATUS LAST_LINE: a run of NAME/grammar.grm made before
expect() {
  run $1
  if [ $status = $2 ]; then pass; else fail "$1: status $status, want $2"; fi
  if [ "$(tail -n 1 $1/console)" = "$3" ]; then pass; else fail "$1: console ends with $(tail -n 1 $1/console)"; fi
}
mkdir -p ten_mb one_mb_line nul binary
# 30,000 lines of 334 bytes in a comment before the rule
{ printf '/'; awk 'BEGIN { line = sprintf("%333s", ""); gsub(/ /, "x", line); for (n = 0; n < 30000; n++) print line }'
  printf '/\n<s> : a .\n'; } > ten_mb/grammar.grm
expect ten_mb 0 "process print RHS_Table[] ....."
# a terminal of a million characters fills the default name table
{ printf '<s> : '; head -c 1000000 /dev/zero | tr '\0' a; printf ' .\n'; } > one_mb_line/grammar.grm
expect one_mb_line 9 "* fatal error * :line 1 :column 7 (24) Name table overflow (see -t option)"
# a NUL byte is a character like any other, in a plain and in a quoted terminal
printf '<s> : a\000b "c\000" .\n' > nul/grammar.grm
expect nul 0 "process print RHS_Table[] ....."
grep -q 'c' nul/tolvane.lst && pass || fail "nul: no listing"
# an executable's head and fixed random bytes: a terminal where a rule was due
{ printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00\x3e\x00\x01\x00\x00\x00'
  awk 'BEGIN { srand(7); for (n = 0; n < 4000; n++) printf "%c", int(rand() * 256) }'; } > binary/grammar.grm
run binary
if [ $status = 1 ]; then pass; else fail "binary: status $status, want 1"; fi
if [ "$(grep -m1 '^\* error' binary/console)" = "* error * :line: 1 :column 1 (09) Expected nonterminal \$ or eof" ]
then pass; else fail "binary: first error $(grep -m1 '^\* error' binary/console)"; fi

echo "$passed passed, $failed failed"
[ $failed = 0 ]
