#!/bin/bash
# The include-graph check on small trees of modules: a one-way stack passes
# with its edges and levels listed; a cycle through a header, a module that
# includes itself through another, and a module included although it must
# sit on top each fail and are named.
# usage: include_graph_selftest.sh <include_graph.py>
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# source TREE FILE INCLUDE...: writes TREE/FILE with one #include line each
source() {
  local file=$1/$2; shift 2
  mkdir -p "$(dirname "$file")"
  : > "$file"
  for header in "$@"; do echo "#include $header" >> "$file"; done
}

# expect WHAT STATUS OUTPUT_FILE LINE...: the status, and each line in the output
expect() {
  local what=$1 want=$2 got=$3 output=$4; shift 4
  [ "$got" = "$want" ] || fail "$what: status $got, expected $want"
  for line in "$@"; do
    grep -qxF -- "$line" "$output" || fail "$what: no line \"$line\" in:$(printf '\n'; cat "$output")"
  done
}

# A stack: top includes middle and bottom, middle includes bottom. Includes of
# the module's own headers, of the system and of generated files are no edges.
good=$work/good
source "$good" top/top.cpp '"top/top.h"' '"middle/middle.h"' '"bottom/bottom.h"' '<cstdio>'
source "$good" top/top.h
source "$good" middle/middle.h '"bottom/bottom.h"'
source "$good" middle/middle.cpp '"middle/middle.h"' '"llparse.h"' '"value_actions.inc"'
source "$good" bottom/bottom.h '<cstdint>'
source "$good" bottom/bottom.cpp '  "bottom/bottom.h"'
python3 "$check" --top top "$good" > "$work/out" 2>&1
expect "one-way stack" 0 $? "$work/out" \
  "middle -> bottom: middle.h" "top -> bottom: top.cpp" "top -> middle: top.cpp" \
  "level 2: top" "level 1: middle" "level 0: bottom"
[ "$(grep -c -- ' -> ' "$work/out")" = 3 ] || fail "one-way stack: not exactly three edges:$(printf '\n'; cat "$work/out")"

# The bottom includes the top through a header: bottom -> top -> middle -> bottom.
cycle=$work/cycle
cp -r "$good" "$cycle"
source "$cycle" bottom/bottom.h '"top/top.h"'
python3 "$check" "$cycle" > "$work/out" 2>&1
expect "cycle of three" 1 $? "$work/out" \
  "bottom -> top: bottom.h" "FAIL: the modules include each other: bottom -> top -> bottom"

# Two modules that include each other, one from a source file.
pair=$work/pair
cp -r "$good" "$pair"
source "$pair" bottom/bottom.cpp '"bottom/bottom.h"' '"middle/middle.h"'
python3 "$check" "$pair" > "$work/out" 2>&1
expect "pair" 1 $? "$work/out" "FAIL: the modules include each other: bottom -> middle -> bottom"

# No cycle, but a module that must sit on top is included by one beside it.
under=$work/under
cp -r "$good" "$under"
source "$under" side/side.cpp '"top/top.h"'
python3 "$check" --top top "$under" > "$work/out" 2>&1
expect "top included" 1 $? "$work/out" "level 3: side" "FAIL: top is included by side, but must sit on top"

# A bad command line and a tree without modules.
python3 "$check" > "$work/out" 2>&1
expect "no tree" 2 $? "$work/out"
mkdir -p "$work/empty"
python3 "$check" "$work/empty" > "$work/out" 2>&1
expect "no modules" 2 $? "$work/out"

[ $status -eq 0 ] && echo "include graph check: all cases as expected"
exit $status
