#!/bin/bash
# Checks the dispatch chain against the grammar: every action number that the
# grammar calls (its "#N" marks) must be a "case N:" of one of the three
# dispatchers (llaction, llaction2, llaction3), and no case may stand for a
# number the grammar never calls. The compiler refuses a number twice in one
# switch; a number in two dispatchers is reported here, as the later one
# would never run.
# usage: dispatch_check.sh <source root>
root=$1
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

grammar=$root/grammar/pascal.grm
dispatchers="action1/action1.cpp action2/action2.cpp action3/action3.cpp"
for file in grammar/pascal.grm $(printf 'compiler/%s ' $dispatchers); do
  [ -f "$root/$file" ] || { echo "FAIL: no $file"; exit 1; }
done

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
' "$grammar" | sort -u >"$work/grammar"

# The cases, "<number> <dispatcher file>" a line, outside // comments.
for file in $dispatchers; do
  sed 's|//.*||' "$root/compiler/$file" |
    sed -n "s|^[[:space:]]*case[[:space:]]*\([0-9][0-9]*\)[[:space:]]*:.*|\1 $(basename "$file")|p"
done >"$work/cases"
cut -d' ' -f1 "$work/cases" | sort >"$work/numbers"
sort -u "$work/numbers" >"$work/handled"

for n in $(uniq -d "$work/numbers" | sort -n); do
  fail "action $n is a case of more than one dispatcher:$(awk -v n="$n" '$1 == n { printf " %s", $2 }' "$work/cases")"
done
for n in $(comm -13 "$work/grammar" "$work/handled" | sort -n); do
  fail "action $n is a case of $(awk -v n="$n" '$1 == n { print $2; exit }' "$work/cases"), but the grammar never calls it"
done
missing=$(comm -23 "$work/grammar" "$work/handled" | sort -n)
if [ -n "$missing" ]; then
  fail "$(echo $missing | wc -w) grammar actions are no case of any dispatcher:" $missing
fi
echo "$(wc -l <"$work/grammar") grammar actions, $(wc -l <"$work/handled") cases"
exit $status
