#!/bin/bash
# asm86 and bad input. Every case of asm86's table gives exactly its one
# message line "asm86: FILE:LINE: message", status 3 and no .EXE. Every case
# of run86's table (texts the reader refuses) gives status 3 and one line of
# that form. Then every truncation of a compiled program after each of its
# lines and the program with each line left out must either be assembled
# (status 0, an MZ file) or refused with one such line, status 3 and no
# file: never a crash. Last the command line: --help, --version, the
# usage errors (1), a missing file (2) and an .EXE that cannot be written (4).
#
#   bad_input_test.sh ASM86 TABLE RUN86_TABLE PROGRAM
set -u
asm86=$1 table=$2 run86_table=$3 program=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf %s "${s%"${s##*[![:space:]]}"}"; }
head_lines="_TEXT\tsegment\tword public 'CODE'\n_TEXT\tends\n_DATA\tsegment\tword public 'DATA'\n_DATA\tends\nSTACK\tsegment\tpara stack 'STACK'\n\tdb\t100 dup(?)\nSTACK\tends\nDGROUP\tgroup\t_DATA,STACK\n"

# Expands NOPS(n) and BIG(n) in a case's text.
expand() {
  awk '{
    while (match($0, /(NOPS|BIG)\([0-9]+\)/)) {
      what = substr($0, RSTART, RLENGTH); n = what; gsub(/[^0-9]/, "", n); n = n + 0
      line = what ~ /^NOPS/ ? "\\tnop\\n" : "\\tmov\\tax,WORD PTR [bx+1000]\\n"
      text = ""; for (k = 0; k < n; k++) text = text line
      $0 = substr($0, 1, RSTART - 1) text substr($0, RSTART + RLENGTH)
    }
    print
  }'
}

# Status 3, one line "asm86: FILE:N: ...", and no .EXE.
refused() {  # file, what, [exact message]
  rm -f "$work/out.exe"
  "$asm86" "$1" -o "$work/out.exe" > "$work/out.txt" 2> "$work/err.txt" < /dev/null
  local status=$?
  if [ $status != 3 ] || [ "$(wc -l < "$work/err.txt")" != 1 ] || [ -s "$work/out.txt" ] ||
     ! grep -q "^asm86: $1:[0-9][0-9]*: ." "$work/err.txt" || [ -e "$work/out.exe" ]; then
    fail "$2: status $status: $(head -c 300 "$work/err.txt")"
  elif [ -n "${3:-}" ] && [ "$(cat "$work/err.txt")" != "asm86: $1:$3" ]; then
    fail "$2: $(cat "$work/err.txt"), want asm86: $1:$3"
  fi
}

while IFS='|' read -r name message text; do
  name=$(trim "$name")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  printf '%b' "$head_lines$(trim "$text" | expand)" > "$work/$name.asm"
  refused "$work/$name.asm" "$name" "$(trim "$message")"
done < "$table"

while IFS='|' read -r name message text; do
  name=$(trim "$name")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  printf '%b' "$(trim "$text")" > "$work/$name.asm"
  refused "$work/$name.asm" "run86's $name"
done < "$run86_table"

# Assembled into an MZ file, or refused.
damaged() {  # file, what
  rm -f "$work/out.exe"
  timeout 20 "$asm86" "$1" -o "$work/out.exe" > /dev/null 2> "$work/err.txt" < /dev/null
  local status=$?
  if [ $status = 0 ]; then
    [ "$(head -c 2 "$work/out.exe")" = MZ ] && [ ! -s "$work/err.txt" ] || fail "$2: status 0 without an MZ file"
  else
    refused "$1" "$2"
  fi
}
lines=$(wc -l < "$program")
for ((n = 0; n < lines; n++)); do
  head -n "$n" "$program" > "$work/cut.asm"
  damaged "$work/cut.asm" "first $n lines"
  sed "$((n + 1))d" "$program" > "$work/gap.asm"
  damaged "$work/gap.asm" "without line $((n + 1))"
done
cp "$program" "$work/whole.asm"
"$asm86" "$work/whole.asm" || fail "the whole program is refused"
[ -f "$work/whole.exe" ] || fail "no whole.exe beside whole.asm"

# The command line.
check() {  # what, want status, command...
  local what=$1 want=$2
  shift 2
  "$@" > "$work/out.txt" 2> "$work/err.txt" < /dev/null
  local status=$?
  [ $status = "$want" ] || fail "$what: status $status, want $want"
}
check "--help" 0 "$asm86" --help
grep -q '^usage: asm86' "$work/out.txt" || fail "--help shows no usage line"
check "--version" 0 "$asm86" --version
[ "$(cat "$work/out.txt")" = "asm86 1.0" ] || fail "--version prints $(cat "$work/out.txt")"
check "no file" 1 "$asm86"
check "two files" 1 "$asm86" a.asm b.asm
check "unknown option" 1 "$asm86" --frobnicate "$work/whole.asm"
check "-o without a name" 1 "$asm86" "$work/whole.asm" -o
check "missing file" 2 "$asm86" "$work/none.asm"
grep -q "^asm86: cannot read $work/none.asm: " "$work/err.txt" || fail "missing file: $(cat "$work/err.txt")"
check "unwritable .EXE" 4 "$asm86" "$work/whole.asm" -o "$work/no/such/dir/P.EXE"
grep -q "^asm86: cannot write " "$work/err.txt" || fail "unwritable .EXE: $(cat "$work/err.txt")"
[ $failures = 0 ] && echo "asm86 bad input: all passed" || exit 1
