#!/bin/bash
# Runs the case runner on a table of cases of which some are wrong on
# purpose, and checks that it fails, that it names every wrong case (or row)
# and that it names no other. A case or row is wrong when its name (for a
# row, its first field) holds the word "bad".
# usage: expect_failures.sh <compiler> <table> <run86>
compiler=$1
table=$2
run86=$3
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$(dirname "$0")/run_cases.sh" "$compiler" "$table" en "$run86" >"$work/out"
status=$?
[ "$status" -ne 0 ] || { cat "$work/out"; echo "FAIL: the runner passed a table of wrong cases"; exit 1; }

# The labels the runner must report: the "bad" cases without rows, and
# "<case> [<first field>]" for each "bad" row.
awk -F '\t' '
  function flush() { if (name ~ /bad/ && !rows) print name }
  /^### / { flush(); name = substr($0, 5); rows = 0; section = ""; next }
  /^--- / { section = substr($0, 5); if (section == "rows") rows = 1; next }
  section == "rows" && $1 ~ /bad/ { print name " [" $1 "]" }
  END { flush() }
' "$table" | sort -u >"$work/want"
sed -n 's/^FAIL \(.*\)/\1/p' "$work/out" | awk '{ sub(/: .*/, ""); print }' | sort -u >"$work/got"

if ! cmp -s "$work/want" "$work/got"; then
  cat "$work/out"
  echo "FAIL: the runner reported other cases than the wrong ones (< not reported, > reported):"
  diff "$work/want" "$work/got"
  exit 1
fi
echo "$(wc -l <"$work/want") wrong cases reported, no other"
