#!/bin/bash
# The dispatch check on two small source trees: one whose every action has
# one handler (it must pass), one with each fault the check looks for (it
# must fail and name each of them, and nothing else).
# usage: dispatch_selftest.sh <dispatch_check.sh>
check=$1
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# make_tree <dir> <grammar> <switch cases> <statement rows> <statement table>
#           <expression rows> <expression table>: a tree of the five files
#           the check reads.
make_tree() {
  mkdir -p "$1/grammar" "$1/compiler/action1" "$1/compiler/action2" "$1/compiler/action3"
  printf '%s\n' "$2" >"$1/grammar/pascal.grm"
  printf 'void llaction(int action_no, int *lookahead) {\n  switch (action_no) {\n%s\n  default: llaction2(action_no, lookahead); break;\n  }\n}\n' \
    "$3" >"$1/compiler/action1/action1.cpp"
  printf 'static const ACTION_ENTRY statement_rows[] = {\n%s\n};\n\nACTION_TABLE statement_actions() { return %s; }\n' \
    "$4" "$5" >"$1/compiler/action2/statements.cpp"
  printf 'static const ACTION_ENTRY expression_rows[] = {%s};\nACTION_TABLE expression_actions() { return %s; }\n' \
    "$6" "$7" >"$1/compiler/action3/expressions.cpp"
  printf 'void llaction2(int n, int *l) {\n  if (dispatch_action(statement_actions(), n, l)) return;\n  llaction3(n, l);\n}\n' \
    >"$1/compiler/action2/action2.cpp"
  printf 'void llaction3(int n, int *l) { dispatch_action(expression_actions(), n, l); }\n' \
    >"$1/compiler/action3/action3.cpp"
}

# A comment and a quoted terminal may hold "#" and digits; they are no actions.
grammar='/ the actions #5 and #7 are
  not called here /
<a> : #1 "x" #2 <b> .
<b> : #3 "#6" #10
  | @ .'

make_tree "$work/good" "$grammar" \
  '  case 1: action_one(); break;
  // case 2: a comment is no handler
  case 10: action_ten(lookahead); break;' \
  '  {2, action_two},
  {0, nullptr},' \
  'action_table(statement_rows)' \
  ' {3, &action_three} ' \
  'ACTION_TABLE{expression_rows, 1}'
out=$(bash "$check" "$work/good")
[ $? -eq 0 ] || fail "a tree with one handler for each action fails: $out"
[ "$out" = "4 grammar actions, 4 handled" ] || fail "good tree: $out"

make_tree "$work/bad" "$grammar
<c> : #4 ." \
  '  case 1: action_one(); break;
  case 2: action_two_again(); break;
  case 10: action_ten(); break;' \
  '  {2, action_two},
  {9, action_nine}, {10, action_ten_again},' \
  'ACTION_TABLE{statement_rows, 3}' \
  ' {3, action_three} ' \
  'ACTION_TABLE{expression_rows, 0}'
printf 'static const ACTION_ENTRY call_rows[] = {\n};\nACTION_TABLE call_actions() { return action_table(call_rows); }\n' \
  >"$work/bad/compiler/action2/calls.cpp"
bash "$check" "$work/bad" >"$work/bad.out" && fail "a tree full of faults passes"
cat >"$work/bad.want" <<'WANT'
FAIL: calls.cpp: the table of call_actions() is never dispatched
FAIL: expressions.cpp: expression_rows has 1 rows, but its table dispatches 0
FAIL: action 2 is handled more than once:  action1.cpp statements.cpp:statement_rows
FAIL: action 10 is handled more than once:  action1.cpp statements.cpp:statement_rows
FAIL: action 9 is handled (statements.cpp:statement_rows) but the grammar never calls it
FAIL: 1 grammar actions have no handler: 4
5 grammar actions, 5 handled
WANT
cmp -s "$work/bad.want" "$work/bad.out" ||
  fail "the faults reported differ (< expected, > reported):$(diff "$work/bad.want" "$work/bad.out")"
[ $status -eq 0 ] && echo "dispatch check: a right tree passes, each fault of a wrong one is named"
exit $status
