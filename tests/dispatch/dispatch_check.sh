#!/bin/bash
# Checks the dispatch chain against the grammar: every action number that the
# grammar calls (its "#N" marks) must have exactly one handler, and no handler
# may stand for a number the grammar never calls. The handlers are the
# "case N:" lines of the first dispatcher's switch and the rows {N, handler}
# of the action tables (ACTION_ENTRY arrays) of the statement, call and
# expression areas. A table counts only if the chain reaches it: its ACTION_TABLE
# function is called by a dispatcher, and a count written as a number covers
# all its rows.
# usage: dispatch_check.sh <source root>
root=$1
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

grammar=$root/grammar/pascal.grm
switch=$root/compiler/action1/action1.cpp
tables=$(ls "$root"/compiler/action2/*.cpp "$root"/compiler/action3/*.cpp 2>/dev/null)
dispatchers="$root/compiler/action2/action2.cpp $root/compiler/action3/action3.cpp"
[ -f "$grammar" ] && [ -f "$switch" ] || { echo "FAIL: no grammar or no $switch"; exit 1; }

# The action numbers of the grammar: "#" and digits outside comments
# ("/" to "/") and outside quoted terminals.
awk '
  { text = $0
    for (i = 1; i <= length(text); i++) {
      c = substr(text, i, 1)
      if (comment) { if (c == "/") comment = 0; continue }
      if (quoted) { if (c == "\"") quoted = 0; continue }
      if (c == "/") { comment = 1; continue }
      if (c == "\"") { quoted = 1; continue }
      if (c == "#" && match(substr(text, i + 1), /^[0-9]+/)) {
        print substr(text, i + 1, RLENGTH) + 0; i += RLENGTH
      }
    }
    quoted = 0 }
' "$grammar" | sort -n -u >"$work/grammar"

# Source lines without their // comments.
code_lines() { sed 's|//.*||' "$@"; }

# Handlers: "<number> <where>" a line.
code_lines "$switch" | sed -n 's/^[[:space:]]*case[[:space:]]*\([0-9][0-9]*\)[[:space:]]*:.*/\1 action1.cpp/p' \
  >"$work/handlers"

# The rows of every ACTION_ENTRY array as "<number> <file>:<array>", and for
# each array "<file> <array> <rows>" in arrays.
for file in $tables; do
  code_lines "$file" | awk -v file="$file" -v base="$(basename "$file")" -v arrays="$work/arrays" '
    !name && /ACTION_ENTRY[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\[/ {
      name = $0; sub(/.*ACTION_ENTRY[[:space:]]+/, "", name); sub(/[^A-Za-z0-9_].*/, "", name)
      rows = 0; $0 = substr($0, index($0, "=") + 1)
    }
    name {
      line = $0
      while (match(line, /[{][[:space:]]*-?[0-9]+[[:space:]]*,[[:space:]]*&?[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*[}]/)) {
        row = substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, RSTART + RLENGTH)
        split(row, part, ","); number = part[1] + 0; handler = part[2]; gsub(/[[:space:]&]/, "", handler)
        if (handler == "nullptr" || handler == "NULL" || handler == "0") continue
        rows++; print number, base ":" name
      }
      if (index(line, "};")) { print file, name, rows >> arrays; name = "" }
    }'
done >>"$work/handlers"
touch "$work/arrays"

# A table is reached only if its function is called by a dispatcher, and
# only as many rows as a count written as a number says.
for file in $tables; do
  for fn in $(code_lines "$file" | sed -n 's/^[[:space:]]*ACTION_TABLE[[:space:]]\{1,\}\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*([[:space:]]*)[[:space:]]*{.*/\1/p'); do
    code_lines $dispatchers | grep -q "\b$fn[[:space:]]*(" ||
      fail "$(basename "$file"): the table of $fn() is never dispatched"
  done
done
while read -r file name rows; do
  count=$(code_lines "$file" |
          sed -n "s/.*ACTION_TABLE[[:space:]]*[{(][[:space:]]*$name[[:space:]]*,[[:space:]]*\([0-9][0-9]*\)[[:space:]]*[})].*/\1/p" | head -1)
  [ -z "$count" ] || [ "$count" -eq "$rows" ] ||
    fail "$(basename "$file"): $name has $rows rows, but its table dispatches $count"
done <"$work/arrays"

cut -d' ' -f1 "$work/handlers" | sort -n >"$work/numbers"
sort -n -u "$work/numbers" >"$work/handled"

twice=$(uniq -d "$work/numbers")
for n in $twice; do
  fail "action $n is handled more than once: $(awk -v n="$n" '$1 == n { printf " %s", $2 }' "$work/handlers")"
done
extra=$(comm -13 <(sort "$work/grammar") <(sort "$work/handled") | sort -n)
for n in $extra; do
  fail "action $n is handled ($(awk -v n="$n" '$1 == n { print $2; exit }' "$work/handlers")) but the grammar never calls it"
done
missing=$(comm -23 <(sort "$work/grammar") <(sort "$work/handled") | sort -n)
if [ -n "$missing" ]; then
  fail "$(echo $missing | wc -w) grammar actions have no handler:" $missing
fi
echo "$(wc -l <"$work/grammar") grammar actions, $(wc -l <"$work/handled") handled"
exit $status
