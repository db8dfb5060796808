#!/bin/bash
# Checks what tolvane made of the compiler's grammar: the header constants,
# the sizes of the five parse tables, the one table conflict and its
# resolution, the codes and rule numbers given to the grammar's symbols, every
# rule with its actions as the listing shows it, and the actions that read the
# value of the token after them.
# usage: tables_test.sh <generated dir> <golden dir>
gen=$1
golden=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

cmp -s "$gen/llparse.h" "$golden/header.golden" || fail "header constants"

# The elements of one table, one per line (the leading -1 included).
table() {
  awk -v start="static int $1[]={" '
    index($0, start) { on = 1; $0 = substr($0, index($0, "={") + 2) }
    on { done = index($0, "};"); if (done) $0 = substr($0, 1, done - 1); print; if (done) exit }
  ' "$gen/llparse.c" | tr ',' '\n' | tr -d ' ' | grep -v '^$'
}

check_size() {
  local n
  n=$(table "$1" | wc -l)
  [ "$n" -eq "$2" ] || fail "$1 has $n elements, expected $2"
}
check_size Row_Table 112
check_size Column_Table 594
check_size Index_Table 594
check_size Production_Table 221
check_size RHS_Table 572

# The final elements point one past the last entry and the last symbol.
[ "$(table Row_Table | tail -1)" = 594 ] || fail "Row_Table end"
[ "$(table Production_Table | tail -1)" = 572 ] || fail "Production_Table end"

# Exactly one conflict: ELSE in the else part, kept by the first rule.
conflicts=$(grep -c 'Table conflict' "$gen/tolvane.lst")
[ "$conflicts" -eq 1 ] || fail "$conflicts conflicts in the listing"
grep -qxF '* warning * : (02) Table conflict :rule 144 and rule 145 :terminal 44' "$gen/tolvane.lst" ||
  fail "conflict line"
grep -qxF '* 1 conflict(s) * see listing file' "$gen/tolvane.console" || fail "conflict count on the console"

# The row of <else-part> (code 137) selects rule 144 for ELSE (44): an ELSE
# belongs to the nearest IF.
mapfile -t row < <(table Row_Table)
mapfile -t column < <(table Column_Table)
mapfile -t index < <(table Index_Table)
rule=none
for ((i = row[137 - 60]; i < row[137 - 60 + 1]; i++)); do
  [ "${column[i]}" = 44 ] && rule=${index[i]}
done
[ "$rule" = 144 ] || fail "<else-part> takes rule $rule at ELSE"

# Codes of all terminals and nonterminals, and the first rule of every
# nonterminal, as the listing shows them.
grep -E '^[0-9]+ : ' "$gen/tolvane.lst" | cmp -s - "$golden/codes.golden" || fail "symbol codes"
grep -E '^\([0-9]+\) <' "$gen/tolvane.lst" | sed 's/ : .*//' | cmp -s - "$golden/rules.golden" ||
  fail "rule numbers"
grep -E '^\([0-9]+\) ' "$gen/tolvane.lst" | cmp -s - "$golden/grammar.golden" || fail "rules of the grammar"

# The actions that stand right before an identifier, a number or a string,
# with that token's code: the table of the action guard.
grep -oE '^\{[0-9]+, [0-9]+\},$' "$gen/value_actions.inc" | tr -d '{},' | sort -n -k1,1 |
  cmp -s - "$golden/value_actions.golden" || fail "actions reading a token value"

exit $status
