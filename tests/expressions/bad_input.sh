#!/bin/bash
# Expressions full of faults. A program with an expression of every kind is
# cut after every few bytes, and each operand of its statement part is
# replaced in turn by a name or literal of the wrong kind; every run must end
# by itself with a status of its own (the number of errors, at most 100, or
# a fatal error's number + 1), never by a signal or a hang. After the first
# error the object file receives nothing more.
# usage: bad_input.sh <compiler>
compiler=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
# A compiler built with the address and undefined-behaviour checks ends with
# status 166 on a report (and on memory never freed), which no compile gives.
export ASAN_OPTIONS=exitcode=166 UBSAN_OPTIONS=exitcode=166:halt_on_error=1
failures=0
runs=0

fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }

# compile NAME: compiles $work/NAME.pas and sets $status.
compile() {
  timeout 20 "$1" "$work/$2.pas" "$work/$2.asm" "$work/$2.lst" >/dev/null 2>&1 </dev/null
  status=$?
  runs=$((runs + 1))
}

# ---- The object file ends at the first error -------------------------------------------

cat >"$work/stop.pas" <<'EOF'
program t;
var i, j: integer; c: char;
begin
  i := 1;
  j := i + 2 * c;
  i := j + 1;
  j := i
end.
EOF
compile "$compiler" stop
[ "$status" = 1 ] || fail "output after the first error" "status $status, expected 1"
# The error is found after "c" was loaded, in line 5: the load of C is the
# last line written, and no later source line is announced.
last=$(tail -n 1 "$work/stop.asm")
[ "$last" = "$(printf '\tmov\tal,BYTE PTR [bx]')" ] ||
  fail "output after the first error" "last object line: $last"
grep -q '^; source line [6-9]' "$work/stop.asm" &&
  fail "output after the first error" "a later source line was written"

# ---- A program with an expression of every kind ------------------------------------------

cat >"$work/full.pas" <<'EOF'
program full;
const k = 10; h = 'HI'; x = 1.5; ch = 'A';
type colour = (red, green, blue); rec = record f: integer; g: char end;
  link = ^rec; letters = set of char; str = packed array[1..2] of char;
var i, j: integer; r: real; c: char; b: boolean; col: colour; p: link;
  s: letters; a: array[1..5] of rec; t: str; f: file of integer; q: rec;
function sq(n: integer): integer; begin sq := n * n end;
function pick(var v: integer; w: real): real; begin pick := v + w end;
procedure call(function fn(z: integer): integer); begin i := fn(2) end;
begin
  i := -j + k * (i div 3) mod 2 - sq(i);
  r := x / 2 + i - pick(j, r) * r;
  b := (i < j) and not (r >= x) or (c <> ch) and (col = blue);
  b := (t = h) or (t < 'AB') and (p = nil) and (c in s + ['a'..'z', ch]);
  s := s * [c, 'x'] - [];
  a[i].f := a[j + 1].f + p^.f + ord(a[2].g) + f^;
  with q do i := f + ord(g);
  call(sq);
  b := eof or eoln and (rand > 0);
  col := succ(col);
  c := chr(ord(c) + 1)
end.
EOF

# ---- Every cut --------------------------------------------------------------------------------

size=$(wc -c <"$work/full.pas")
for ((cut = 1; cut < size; cut += 2)); do
  head -c "$cut" "$work/full.pas" >"$work/cut.pas"
  compile "$compiler" cut
  [ "$status" -le 100 ] || fail "cut after $cut bytes" "status $status"
done

# ---- Every operand replaced by a name or literal of the wrong kind ----------------------------------

# The statement part's identifiers, literals and NIL, one a line as "line column".
operands=$(awk 'NR >= 11 && NR <= 21 {
    line = $0; col = 1
    while (match(line, /[A-Za-z][A-Za-z0-9]*|[0-9]+(\.[0-9]+)?|'"'"'[^'"'"']*'"'"'/)) {
      word = substr(line, RSTART, RLENGTH)
      if (word !~ /^(and|or|not|div|mod|in|with|do|nil)$/)
        print NR, col + RSTART - 1, RLENGTH
      col += RSTART + RLENGTH - 1; line = substr(line, RSTART + RLENGTH)
    }
  }' "$work/full.pas")
replacements=(integer full call sq eof writeln red k h x "'AB'" "2.5" "[1]" "[]" nil "(r)" undeclared)
while read -r line column length; do
  for word in "${replacements[@]}"; do
    awk -v n="$line" -v c="$column" -v len="$length" -v w="$word" \
      'NR == n { $0 = substr($0, 1, c - 1) w substr($0, c + len) } { print }' \
      "$work/full.pas" >"$work/mutant.pas"
    compile "$compiler" mutant
    [ "$status" -le 100 ] || fail "line $line column $column as $word" "status $status"
  done
done <<<"$operands"

echo "$runs runs, $failures failed"
[ "$failures" -eq 0 ]
