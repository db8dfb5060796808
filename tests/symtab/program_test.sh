#!/bin/bash
# The "-s" listing written by the compiler itself: the predefined section,
# then one section per block with nested routines before their parents;
# nothing after the first error; nothing at all without the switch.
# usage: program_test.sh COMPILER en|th CASES_DIR GOLDEN_DIR
set -u
compiler=$1 edition=$2 cases=$3 golden=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# golden files are UTF-8; the Thai edition writes TIS-620
expected() {
  if [ "$edition" = th ]; then cat "$@" | iconv -f UTF-8 -t TIS-620; else cat "$@"; fi
}

compile() {  # compile NAME [SWITCH]: status of the run
  "$compiler" ${2:-} "$cases/$1.pas" "$work/$1.obj" "$work/$1.lst" < /dev/null > /dev/null 2>&1
}

check() {  # check WHAT CONDITION...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; status=1; fi
}

# whole_listing NAME STATUS: compiles NAME with -s and compares its status
# and its whole listing: the predefined section, then golden/NAME-<edition>.
whole_listing() {
  local name=$1 want=$2 got
  compile "$name" -s
  got=$?
  check "$name: status $want" [ "$got" = "$want" ]
  expected "$golden/predefined-$edition.txt" "$golden/$name-$edition.txt" > "$work/$name.expected"
  check "$name: listing" cmp -s "$work/$name.expected" "$work/$name.lst"
  if ! cmp -s "$work/$name.expected" "$work/$name.lst"; then
    diff <(iconv -f TIS-620 -t UTF-8 "$work/$name.expected") \
         <(iconv -f TIS-620 -t UTF-8 "$work/$name.lst") | head -20
  fi
}

# Every kind of declaration, nested routines, both sections of a routine record.
whole_listing demo 0

# One declaration of every kind: labels, constants of every type, types of
# every form, variables, value, VAR, procedural and functional parameters,
# a record with a tag field, nested routines. Its label is never defined in
# the (empty) statement part: the one error comes at the very end, after all
# sections.
whole_listing every_kind 1

# An error in the first declaration: only the predefined section, then the
# one error line; no block section follows.
compile first_decl_error -s
got=$?
check "first declaration in error: status 1" [ "$got" = 1 ]
expected "$golden/predefined-$edition.txt" > "$work/predefined.expected"
size=$(stat -c %s "$work/predefined.expected")
check "first declaration in error: predefined section first" \
  cmp -s "$work/predefined.expected" <(head -c "$size" "$work/first_decl_error.lst")
tail -c +"$((size + 1))" "$work/first_decl_error.lst" > "$work/rest"
error_head=$(expected <<< '* error *'); [ "$edition" = th ] && error_head=$(expected <<< '* ผิด *')
check "first declaration in error: one error line and nothing else" \
  [ "$(wc -l < "$work/rest")" = 1 -a "$(grep -c -F -- "$error_head" "$work/rest")" = 1 ]

# Thai edition: Thai names sort after ASCII ones; a Thai type name denotes
# the type named by its English identifier.
if [ "$edition" = th ]; then
  iconv -f UTF-8 -t TIS-620 "$cases/thai_names.pas" > "$work/thai_names.pas"
  "$compiler" -s "$work/thai_names.pas" "$work/thai_names.obj" "$work/thai_names.lst" \
    < /dev/null > /dev/null 2>&1
  got=$?
  check "Thai names: status 0" [ "$got" = 0 ]
  expected "$golden/predefined-th.txt" "$golden/thai_names-th.txt" > "$work/thai_names.expected"
  check "Thai names: listing" cmp -s "$work/thai_names.expected" "$work/thai_names.lst"
fi

# Without the switch the listing stays empty.
compile demo
check "no switch: empty listing" [ ! -s "$work/demo.lst" ]
exit $status
