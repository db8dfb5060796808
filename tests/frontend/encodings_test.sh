#!/bin/bash
# The assembly that pascal gives for a source in UTF-8, with or without a
# byte order mark, and for the same source in TIS-620, is byte for byte what
# the compiler itself writes for the TIS-620 source with -r (pascal checks
# by default), in both editions; so is
# the exit status, and with --keep the listing and the converted source. A
# compilation with errors leaves no assembly file.
. "$(dirname "$0")/lib.sh"

# Compiles FORM with pascal and the options after it and compares with the
# compiler's own run (status $want, ref.asm).
compare_form() {
  local form=$1
  shift
  rm -f got.asm
  "$pascal" --edition="$edition" "$@" "$form" -o got.asm > /dev/null 2>&1 < /dev/null
  local got=$?
  [ "$got" = "$want" ] || { fail "$case $form $*: status $got, want $want"; return; }
  if [ "$want" = 0 ]; then
    check "$case $form $*: assembly" same_bytes ref.asm got.asm
  else
    check "$case $form $*: no assembly after errors" test ! -e got.asm
  fi
}

# source (below the source root) | edition
while IFS='|' read -r source edition; do
  source=$(echo $source) edition=$(echo $edition)
  [ -z "$source" ] || [ "${source:0:1}" = '#' ] && continue
  case=$(basename "$source" .pas).$edition
  mkdir "$work/user/$case" && cd "$work/user/$case" || exit 2
  cp "$root/$source" u.pas
  iconv -f UTF-8 -t TIS-620 u.pas > t.pas || { fail "$case: iconv"; continue; }
  printf '\357\273\277' | cat - u.pas > bom.pas
  "$bin/pascal-$edition" -r t.pas ref.asm ref.lst > /dev/null 2>&1 < /dev/null
  want=$?
  compare_form u.pas
  compare_form t.pas
  compare_form bom.pas
  compare_form u.pas --source-charset=utf-8
  compare_form t.pas --source-charset=tis-620

  # --keep: the listing and the converted source beside the assembly
  "$pascal" --edition="$edition" --keep -o kept.asm u.pas > /dev/null 2>&1 < /dev/null
  check "$case keep: listing" same_bytes ref.lst kept.lst
  if cmp -s u.pas t.pas; then
    check "$case keep: an ASCII source is not converted" test ! -e kept.tis620.pas
  else
    check "$case keep: converted source" same_bytes t.pas kept.tis620.pas
  fi
  [ "$want" = 0 ] && check "$case keep: assembly" same_bytes ref.asm kept.asm

  # the default name: the source's name with .asm in the current directory
  mkdir out && cd out || exit 2
  "$pascal" --edition="$edition" ../u.pas > /dev/null 2>&1 < /dev/null
  if [ "$want" = 0 ]; then
    check "$case default name" same_bytes ../ref.asm u.asm
  else
    check "$case nothing left after errors" test -z "$(ls -A)"
  fi
  check "$case temporaries removed" temporaries_gone
done <<TABLE
tests/frontend/programs/declarations_th.utf8.pas | th
tests/frontend/programs/declarations_th.utf8.pas | en
tests/frontend/programs/strings_en.utf8.pas      | en
tests/frontend/programs/strings_en.utf8.pas      | th
examples/hello_th.utf8.pas                       | th
examples/thai_sum.utf8.pas                       | th
examples/primes.pas                              | en
examples/primes.pas                              | th
TABLE

finish
