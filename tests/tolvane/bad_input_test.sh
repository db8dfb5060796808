#!/bin/bash
# Bad input of every kind ends with numbered messages and an exit status,
# never with a crash or a hang: random and damaged grammar files, names that
# overflow the name table, the 32767 limit of codes, rule numbers and table
# indices, memory running out, long file names, and bad prompt answers.
#   bad_input_test.sh TOLVANE TEST_DIR PROJECT_DIR
set -u
tolvane=$(realpath "$1")
tests=$(realpath "$2")
project=$(realpath "$3")
source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"
cd "$work" || exit 1

# run ARGS...: tolvane on the command line ARGS with standard input from the
# file answers (when there is one); sets status and console.
run() {
  local input=/dev/null
  [ -f answers ] && input=answers
  rm -f llparse.c llparse.h tolvane.lst
  timeout 60 "$tolvane" "$@" < "$input" > out 2> console
  status=$?
  console=$(tail -c 300 console)
}

# A run on a damaged grammar: one of the statuses of the table, a numbered
# message for every status but 0, and complete output files after 0.
sound() {
  local what=$1
  case $status in
    0) [ -s llparse.c ] && [ -s llparse.h ] || fail "$what: status 0 without output files" ;;
    1 | 2 | 3 | 4 | 9)
      grep -qE '^\* (fatal )?error \* :.*\([0-9][0-9]\) ' console ||
        fail "$what: status $status without a numbered message" ;;
    10) grep -q 'Number of error greater than 100 tolvane terminate$' console ||
        fail "$what: status 10 without its message" ;;
    124) fail "$what: no end within the time limit" ;;
    *) fail "$what: status $status" ;;
  esac
  if [ "$failed" = 1 ] && [ ! -d "$work/kept" ]; then
    mkdir "$work/kept"
    cp g.grm "$work/kept/"
    echo "  grammar: $(od -An -c g.grm | head -5)"
  fi
}

# Random bytes, weighted towards the notation's own characters; bash's
# generator is seeded, so the files are the same on every run.
RANDOM=1988
special=('<' '>' ':' '|' '.' '@' '"' '#' '$' '/' ' ' '\n' '\t' 'a' 'b' '7' '3')
random_grammar() {
  local length=$((RANDOM % 120)) k text='' byte
  for ((k = 0; k < length; k++)); do
    if ((RANDOM % 4 == 0)); then
      printf -v byte '\\%03o' $((RANDOM % 256))
      text+=$byte
    else
      text+=${special[RANDOM % ${#special[@]}]}
    fi
  done
  printf '%b' "$text" > g.grm
}
for ((n = 0; n < 300; n++)); do
  random_grammar
  run g.grm
  sound "random grammar $n"
done

# Damaged copies of real grammars: a byte replaced, removed or doubled.
damage() {  # SOURCE
  local size=$(stat -c %s "$1") at byte
  at=$((RANDOM * 32768 + RANDOM))
  at=$((at % size))
  byte=$(printf '\\%03o' $((RANDOM % 256)))
  {
    head -c "$at" "$1"
    case $((RANDOM % 3)) in
      0) printf '%b' "$byte" ;;
      1) : ;;
      2) head -c "$((at + 1))" "$1" | tail -c 1 ;;
    esac
    tail -c "+$((at + 2))" "$1"
  } > g.grm
}
for source in "$project/grammar/tolvane.grm" "$tests/list.grm" "$tests/cases/golden_line_breaks/grammar.grm"; do
  for ((n = 0; n < 60; n++)); do
    damage "$source"
    run g.grm
    sound "damaged $(basename "$source") $n"
  done
done
printf '4096\n' > answers
for ((n = 0; n < 20; n++)); do
  damage "$project/grammar/pascal.grm"
  run -t g.grm
  sound "damaged pascal.grm $n"
done
rm answers

# expect WHAT STATUS LAST_LINE: the status and the console's last line
expect() {
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
  [ "$(tail -n 1 console)" = "$3" ] || fail "$1: console ends with '$(tail -n 1 console)', expected '$3'"
}

# The default name table holds 2048 bytes of names.
{ printf '<s> : '; head -c 2047 /dev/zero | tr '\0' a; printf ' .\n'; } > g.grm
run g.grm
expect "names of 2048 bytes" 0 'process find RHS_FIRST .....'
{ printf '<s> : '; head -c 2048 /dev/zero | tr '\0' a; printf ' .\n'; } > g.grm
run g.grm
expect "names of 2049 bytes" 9 '* fatal error * :line 1 :column 7 (24) Name table overflow (see -t option)'

# The 32767 limit: table indices past the right sides, rule numbers, and
# indices past the parse table's entries.
repeat() {  # COUNT TEXT
  local k
  for ((k = 0; k < $1; k++)); do printf '%s' "$2"; done
}
{ printf '<s> :'; repeat 32765 ' a'; printf ' .\n'; } > g.grm
run g.grm
expect "32765 symbols" 0 'process find RHS_FIRST .....'
grep -q ',32766$' llparse.c || fail "32765 symbols: Production_Table does not end with 32766"
{ printf '<s> :'; repeat 32766 ' a'; printf ' .\n'; } > g.grm
run g.grm
expect "32766 symbols" 9 '* fatal error * :line 2 :column 1 (27) Integer overflow'
{ printf '<s> : a'; repeat 32765 ' | @'; printf ' .\n'; } > g.grm
run g.grm
expect "32766 rules" 0 '* 32764 conflict(s) * see listing file'
{ printf '<s> : a'; repeat 32766 ' | @'; printf ' .\n'; } > g.grm
run g.grm
expect "32767 rules" 9 '* fatal error * :line 2 :column 1 (27) Integer overflow'
# (M + 2) nonterminals with a row of 127 entries each: 255 give 32639
# entries, 256 give 32766, so that the index past them would be 32767.
entries() {  # M
  local k
  printf '<s> :'
  for ((k = 1; k <= $1; k++)); do printf ' <n%d>' "$k"; done
  printf ' .\n'
  for ((k = 1; k <= $1; k++)); do printf '<n%d> : <all> .\n' "$k"; done
  printf '<all> : t1'
  for ((k = 2; k <= 127; k++)); do printf ' | t%d' "$k"; done
  printf ' .\n'
}
entries 255 > g.grm
run g.grm
expect "32639 table entries" 0 'process find RHS_FIRST .....'
entries 256 > g.grm
run g.grm
expect "32766 table entries" 9 '* fatal error * :line 259 :column 1 (27) Integer overflow'
grep -qx 'process find RHS_FIRST .....' console || fail "32766 table entries: not found in the table phase"

# Memory running out while the grammar is read (not in a sanitized build,
# whose shadow memory cannot live in the capped address space).
if [ -z "${SANITIZED_BUILD:-}" ]; then
{ printf '<s> :'; yes ' a' | head -n 3000000 | tr -d '\n'; printf ' .\n'; } > g.grm
(ulimit -v 100000; run g.grm; echo "$status" > memory_status)
status=$(cat memory_status)
[ "$status" = 9 ] || fail "memory overflow: status $status"
tail -n 1 console | grep -qE '^\* fatal error \* :line 1 :column [0-9]+ \(28\) Memory overflow$' ||
  fail "memory overflow: console ends with '$(tail -n 1 console)'"
fi

# File names: 62 characters at the prompt are taken, 63 are refused; on the
# command line any length is taken.
printf '<s> : a .\n' > g.grm
name62=$(head -c 60 /dev/zero | tr '\0' n).g
name63=$(head -c 61 /dev/zero | tr '\0' n).g
cp g.grm "$name62"
cp g.grm "$name63"
printf '%s\n' "$name62" > answers
run
expect "62 characters at the prompt" 0 'process find RHS_FIRST .....'
printf '%s\n' "$name63" > answers
run
expect "63 characters at the prompt" 5 "GRAMMAR FILE:grammar file name longer than 62 characters : $name63"
printf '\n' > answers
run
expect "no name at the prompt" 5 'GRAMMAR FILE:no grammar file name given'
rm answers
long=$(head -c 240 /dev/zero | tr '\0' h).h
cp g.grm "$long.grm"
run "$long.grm" "$long"
expect "names of 242 characters" 0 'process find RHS_FIRST .....'
grep -qxF "#include \"$long\"" llparse.c || fail "names of 242 characters: include line"
path=$(head -c 3000 /dev/zero | tr '\0' d)
run "$path"
expect "a name of 3000 characters" 5 "can not open grammar file : $path"

# Size answers: a number from 1 to 32767, nothing else.
for answer in 0 -1 -32768 abc 12abc 32768 99999999999 '' 1.5; do
  for switch in -s -t; do
    printf '%s\n' "$answer" > answers
    run "$switch" g.grm
    what=stack
    prompt=STACK
    [ "$switch" = -t ] && what=table && prompt=TABLE
    expect "$switch answer '$answer'" 5 "$prompt SIZE:$what size must be a number from 1 to 32767 : $answer"
    [ -e llparse.c ] && fail "$switch answer '$answer': files opened"
  done
done
printf '1\n32767\n' > answers
run -s -t g.grm
expect "sizes 1 and 32767" 0 'process find RHS_FIRST .....'
head -1 llparse.h | grep -qx '#define LLMAXDEPTH 1' || fail "stack size 1"
rm answers

[ "$failed" = 0 ] && echo "passed: bad input"
exit "$failed"
