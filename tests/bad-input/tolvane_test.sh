#!/bin/bash
# tolvane reads its grammar file in text mode: a grammar written with CR LF
# line ends gives the same run as with LF line ends (status, console and the
# three output files, byte for byte), faulty grammars included; a lone
# carriage return is no line end.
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

echo "$passed passed, $failed failed"
[ $failed = 0 ]
