#!/bin/bash
# The dispatch check on two small source trees: one whose every action is a
# case of one dispatcher (it must pass), one with each fault the check looks
# for (it must fail and name each of them, and nothing else).
# usage: dispatch_selftest.sh <dispatch_check.sh>
check=$1
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# make_tree <dir> <grammar> <cases 1> <cases 2> <cases 3>: a tree of the
# grammar and the three dispatchers, each a switch of the cases given.
make_tree() {
  mkdir -p "$1/grammar" "$1/compiler/action1" "$1/compiler/action2" "$1/compiler/action3"
  printf '%s\n' "$2" >"$1/grammar/pascal.grm"
  printf 'void llaction(int action_no, int *lookahead) {\n  switch (action_no) {\n%s\n  default: llaction2(action_no, lookahead); break;\n  }\n}\n' \
    "$3" >"$1/compiler/action1/action1.cpp"
  printf 'void llaction2(int action_no, int *lookahead) {\n  switch (action_no) {\n%s\n  default: llaction3(action_no, lookahead); break;\n  }\n}\n' \
    "$4" >"$1/compiler/action2/action2.cpp"
  printf 'void llaction3(int action_no, int *lookahead) {\n  switch (action_no) {\n%s\n  default: break;\n  }\n}\n' \
    "$5" >"$1/compiler/action3/action3.cpp"
}

# A comment and a quoted terminal may hold "#" and digits; they are no actions.
grammar='/ the actions #5 and #7 are
  not called here /
<a> : #1 "x" #2 <b> .
<b> : #3 "#6" #10
  | @ .'

make_tree "$work/good" "$grammar" \
  '  case 1: action_one(); break;
  // case 5: a comment is no case
  case 10: action_ten(lookahead); break;' \
  '  case 2: action_two(); break;' \
  '  case   3 : action_three(); break;'
out=$(bash "$check" "$work/good")
[ $? -eq 0 ] || fail "a tree with each action a case of one dispatcher fails: $out"
[ "$out" = "4 grammar actions, 4 cases" ] || fail "good tree: $out"

make_tree "$work/bad" "$grammar
<c> : #4 #11 ." \
  '  case 1: action_one(); break;
  case 2: action_two_again(); break;
  case 10: action_ten(); break;' \
  '  case 2: action_two(); break;
  case 9: action_nine(); break;' \
  '  case 3: action_three(); break;
  // case 4: action_four(); break;'
bash "$check" "$work/bad" >"$work/bad.out" && fail "a tree full of faults passes"
cat >"$work/bad.want" <<'WANT'
FAIL: action 2 is a case of more than one dispatcher: action1.cpp action2.cpp
FAIL: action 9 is a case of action2.cpp, but the grammar never calls it
FAIL: 2 grammar actions are no case of any dispatcher: 4 11
6 grammar actions, 5 cases
WANT
cmp -s "$work/bad.want" "$work/bad.out" ||
  fail "the faults reported differ (< expected, > reported):$(diff "$work/bad.want" "$work/bad.out")"

# The real tree with one case taken out of a dispatcher fails and names it.
root=$(cd "$(dirname "$check")/../.." && pwd)
for file in grammar/pascal.grm compiler/action1/action1.cpp compiler/action2/action2.cpp \
            compiler/action3/action3.cpp; do
  mkdir -p "$work/cut/$(dirname "$file")"
  cp "$root/$file" "$work/cut/$file"
done
sed -i '/^[[:space:]]*case 1018:/d' "$work/cut/compiler/action3/action3.cpp"
out=$(bash "$check" "$work/cut")
[ $? -ne 0 ] || fail "the tree without case 1018 passes"
echo "$out" | grep -qx 'FAIL: 1 grammar actions are no case of any dispatcher: 1018' ||
  fail "the tree without case 1018: $out"

[ $status -eq 0 ] && echo "dispatch check: a right tree passes, each fault of a wrong one is named"
exit $status
