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

# The front end's own TIS-620 mapping agrees with iconv's for every byte a
# program writes (a byte iconv does not define shown as U+FFFD) and for
# every character of the Thai block and around it that is typed (one
# without a TIS-620 code read as "?"), through a stand-in run86 that writes
# all 256 bytes and keeps what it reads.
cat > bytes_run86.sh <<'SCRIPT'
#!/bin/bash
cat > "$(dirname "$0")/typed.bin"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)))'
SCRIPT
chmod +x bytes_run86.sh
printf 'program t; begin end.\n' > t.pas
: > want_shown.txt
for byte in $(seq 0 255); do
  printf "\\$(printf %03o "$byte")" | iconv -f TIS-620 -t UTF-8 2> /dev/null >> want_shown.txt ||
    printf '\357\277\275' >> want_shown.txt
done
: > typed.txt
: > want_typed.bin
for code in $(seq $((0x0DF0)) $((0x0E7F))) 65 $((0xA0)) $((0xE9)); do
  character=$(python3 -c "import sys; sys.stdout.write(chr($code))")
  printf '%s' "$character" >> typed.txt
  printf '%s' "$character" | iconv -f UTF-8 -t TIS-620 2> /dev/null >> want_typed.bin || printf '?' >> want_typed.bin
done
"$pascal" run --run86="$PWD/bytes_run86.sh" t.pas < typed.txt > shown.txt 2> /dev/null
check "every byte a program writes is shown as iconv shows it" same_bytes want_shown.txt shown.txt
check "every character typed reaches the program as iconv converts it" same_bytes want_typed.bin typed.bin

finish
