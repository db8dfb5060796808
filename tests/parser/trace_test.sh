#!/bin/bash
# Feeds token streams to the generated parse driver and compares the actions
# it calls, its syntax error call and its result with what the grammar says.
# usage: trace_test.sh <trace driver>
driver=$1
status=0

# check <name> <expected output> <filter of action numbers or "all"> <tokens...>
check() {
  local name=$1 expected=$2 filter=$3
  shift 3
  local actual
  actual=$(timeout 10 "$driver" "$@")
  if [ "$filter" != all ]; then
    # keep only the listed action numbers on the actions line
    actual=$(printf '%s\n' "$actual" | awk -v keep=" $filter " '
      /^actions:/ { line = "actions:"
                    for (i = 2; i <= NF; i++) if (index(keep, " " $i " ")) line = line " " $i
                    print line; next }
      { print }')
  fi
  if [ "$actual" != "$(printf '%b' "$expected")" ]; then
    echo "FAIL: $name"
    echo "  expected: $(printf '%b' "$expected" | tr '\n' '|')"
    echo "  actual:   $(printf '%s' "$actual" | tr '\n' '|')"
    status=1
  fi
}

# The smallest program: recovery point and head, program name, scope, the
# empty declaration part, block code, one empty statement, block end.
check "empty block" \
  'actions: 99 100 110 102 162 88 154 99 88 156\nllparse 0' all \
  PROGRAM id ";" BEGIN END "."

# A routine body that is a single identifier (the forward directive).
check "directive body" \
  'actions: 99 100 110 102 162 574 102 596 88 154 99 88 156\nllparse 0' all \
  PROGRAM id ";" PROCEDURE id ";" id ";" BEGIN END "."

# A label declaration, a labelled statement and a goto.
check "labels" \
  'actions: 99 100 110 102 176 162 88 154 99 88 684 899 156\nllparse 0' all \
  PROGRAM id ";" LABEL uinteger ";" BEGIN uinteger ":" GOTO uinteger END "."

# The inner IF takes the ELSE: its else action comes before either IF ends.
check "dangling else" \
  'actions: 467 467 478 468 468\nllparse 0' "467 478 468" \
  PROGRAM id ";" BEGIN IF id THEN IF id THEN id ":=" uinteger ELSE id ":=" uinteger END "."

# An empty statement between two semicolons (each statement starts with
# its recovery point and line comment).
check "empty statement" \
  'actions: 99 88 99 88 700 1242 99 88 99 88\nllparse 0' "99 88 700 1242" \
  PROGRAM id ";" BEGIN id ":=" uinteger ";" ";" END "."

# Syntax errors: the symbol on top of the stack, the lookahead, the depth.
check "empty source" \
  'actions:\nllerror X=61 lookahead=0 lltop=1\nllparse 1' all
check "text after the final period" \
  'actions: 99 100 110 102 162 88 154 99 88 156\nllerror X=2 lookahead=4 lltop=0\nllparse 1' all \
  PROGRAM id ";" BEGIN END "." id
check "number as program name" \
  'actions: 99 100 110\nllerror X=4 lookahead=9 lltop=6\nllparse 1' all \
  PROGRAM uinteger ";"
check "missing semicolon after a constant" \
  'actions:\nllerror X=1 lookahead=28 lltop=11\nllparse 1' none \
  PROGRAM id ";" CONST id "=" uinteger VAR
check "missing semicolon between statements" \
  'actions:\nllerror X=158 lookahead=4 lltop=9\nllparse 1' none \
  PROGRAM id ";" BEGIN id ":=" uinteger id
# THEN fits no statement sequence: the sequence itself is on top, before
# any of its actions ran.
check "statement starting with THEN" \
  'actions:\nllerror X=129 lookahead=40 lltop=4\nllparse 1' none \
  PROGRAM id ";" BEGIN THEN
check "missing END before UNTIL" \
  'actions:\nllerror X=23 lookahead=36 lltop=3\nllparse 1' none \
  PROGRAM id ";" BEGIN id ":=" uinteger UNTIL
check "missing END of a record" \
  'actions:\nllerror X=23 lookahead=6 lltop=12\nllparse 1' none \
  PROGRAM id ";" TYPE id "=" RECORD id ":" id ")" ";"

# The syntax stack holds 150 entries. In "x := (...(not 1)...)" each
# parenthesis adds 6 entries (the enclosing term's tails and actions and the
# ")" #1224 of the factor), and the innermost NOT factor needs 12 more than
# the level it stands in: 23 parentheses reach 12 + 6 * 23 = 150 entries, a
# second NOT needs 151.
nested() { # <parentheses> <tokens of the innermost factor...>
  local k=$1 i
  shift
  printf '%s\n' PROGRAM id ";" BEGIN id ":="
  for ((i = 0; i < k; i++)); do printf '%s\n' "("; done
  printf '%s\n' "$@"
  for ((i = 0; i < k; i++)); do printf '%s\n' ")"; done
  printf '%s\n' END "."
}
mapfile -t tokens < <(nested 23 NOT uinteger)
check "150 stack entries" 'actions:\nllparse 0' none "${tokens[@]}"
mapfile -t tokens < <(nested 23 NOT NOT uinteger)
overflow=$(timeout 10 "$driver" "${tokens[@]}" 2>&1 >/dev/null)
code=$?
if [ "$overflow" != "Syntax Stack Overflow" ] || [ $code -ne 1 ]; then
  echo "FAIL: 151 stack entries: status $code, console: $overflow"
  status=1
fi

exit $status
