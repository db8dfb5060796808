#!/bin/bash
# Declarations full of faults: redefinitions, undefined names, out-of-range
# bounds, oversized arrays and records, deep nesting, and every cut of a
# program with one declaration of every kind. Each run must end by itself
# with a status of its own (the number of errors, at most 100, or a fatal
# error's number + 1), never by a signal or a hang; where the messages are
# known the listing (or the console) must name them.
# usage: bad_input.sh <compiler> en|th
compiler=$1
edition=$2
messages=$(dirname "$0")/../lib/messages.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
iconv -f UTF-8 -t TIS-620 "$messages" >"$work/messages" || exit 1
failures=0
runs=0

fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }

# compile NAME [SWITCH]: compiles $work/NAME.pas; sets $status and leaves
# the console text in $work/NAME.err.
compile() {
  timeout 20 "$compiler" ${2:-} "$work/$1.pas" "$work/$1.asm" "$work/$1.lst" \
    >/dev/null 2>"$work/$1.err" </dev/null
  status=$?
  runs=$((runs + 1))
}

# text KIND:TEXT: the edition's text of an English message of KIND (error,
# warning, fatal) from the table of messages; KIND console: the text as it
# is; KIND limit: the error limit's message with the number TEXT.
text() {
  local kind=${1%%:*} english=${1#*:}
  if [ "$kind" = limit ]; then
    if [ "$edition" = en ]; then
      printf 'Number of error greater than %d compiler terminate' "$english"
    else
      printf "$(text format:limit)" "$english"
    fi
  elif [ "$edition" = en ] || [ "$kind" = console ]; then
    printf '%s' "$english"
  else
    awk -F '\t' -v k="$kind" -v e="$english" '$1 == k && $2 == e { printf "%s", $3 }' "$work/messages"
  fi
}

# check NAME WANTED_STATUS [KIND:TEXT...]: compiles NAME (also with -s) and
# checks that the run ends normally, with WANTED_STATUS unless it is "any",
# and that every message is in the listing or on the console.
check() {
  local name=$1 want=$2 message wanted
  shift 2
  for switch in "" -s; do
    compile "$name" $switch
    if [ "$status" -gt 100 ]; then
      fail "$name $switch" "status $status"
      continue
    fi
    [ "$want" = any ] || [ "$status" = "$want" ] || fail "$name $switch" "status $status, expected $want"
    for message in "$@"; do
      wanted=$(text "$message")
      [ -n "$wanted" ] || { fail "$name" "no text for $message"; continue; }
      cat "$work/$name.lst" "$work/$name.err" | grep -q -F -- "$wanted" ||
        fail "$name $switch" "no line with: $message"
    done
  done
}

# repeat N TEXT: TEXT N times.
repeat() { local i; for ((i = 0; i < $1; i++)); do printf '%s' "$2"; done; }

# ---- Redefinitions of every kind of name ----------------------------------------------

cat >"$work/redefined.pas" <<'EOF'
program t;
label 1, 1;
const a = 1; a = 'x'; b = 2.5; b = 'str';
type a = integer; c = (red, red, c); c = ^c;
  r = record f: integer; f: char; case f: boolean of true: (f: real) end;
var a, a: integer; red: char; r: r;
procedure q(a: integer); var x: integer; begin end;
procedure q(b: integer); var y: integer; begin end;
function q(b: real): real; begin end;
procedure r(r: integer; var r: char; procedure r; function r: integer);
begin end;
function a: integer; forward;
procedure a; begin end;
function f(procedure f(f, f: integer)): f; begin end;
begin
end.
EOF
check redefined any "error:redefined identifier" "error:redefined label"

# A routine redefined in many ways, one after another: each heading after
# the first gets a fresh node and the run ends.
{
  echo "program t;"
  for i in $(seq 1 30); do
    echo "procedure q(a$i: integer; var b$i: char); var x$i: integer; begin end;"
    echo "function q(c$i: real): integer; var y$i: real; begin end;"
  done
  echo "begin end."
} >"$work/routines_redefined.pas"
check routines_redefined 59 "error:redefined identifier"

# ---- Undefined names -------------------------------------------------------------------

cat >"$work/undefined.pas" <<'EOF'
program t;
const a = nothing1; b = -a; c = a;
type s = nothing2; u = 1..nothing3; v = nothing4..5; w = a..b;
  p = ^nothing5; e = array [nothing6] of nothing7; st = set of nothing8;
  fl = file of nothing9; rr = record x: nothing10; case nothing11 of nothing12: () end;
var x: nothing13; y: ^nothing14; z: s; zz: array [a..c] of w;
procedure q(a: nothing15; var b: nothing16; function f: nothing17);
begin end;
function g: nothing18; begin end;
begin
end.
EOF
check undefined any "error:undefined identifier"

# ---- Out-of-range bounds and sizes --------------------------------------------------------

cat >"$work/bounds.pas" <<'EOF'
program t;
const big = 32768; small = -32768; huge = 99999999999;
type a = 32767..-32767; b = -32768..32768; c = 'z'..'a'; d = 1..'z';
  e = set of 0..1000; f = set of -5..5; g = array [1..32767] of array [1..32767] of integer;
  h = array [big..small] of char; i = array [-32767..32767] of char;
  j = array [char, char] of real; k = record x: g; y: g; z: j end;
  l = file of k; m = file of array [1..65000] of char;
  n = record case integer of 1: (x: array [1..40000] of char); 2: (y: array [1..40000] of char) end;
var v1: array [1..30000] of real; v2: k; v3: l; v4: m; v5: n; v6: j;
procedure p(a: k; b: g; c: j);
var x: array [1..20000] of real; y: k; z: m;
begin end;
function q(a: j; b: j): integer;
var x: array [1..16383] of integer;
begin end;
begin
end.
EOF
check bounds any "error:integer overflow" "error:array size too big" "error:min greater than max" \
  "error:set too big" "error:type mismatch or not allow" "error:data segment too big"

# ---- Types left empty after errors, then used ---------------------------------------------

cat >"$work/empty_types.pas" <<'EOF'
program t;
const a = undefined; b = a; c = -a;
type p = ^missing; q = ^p; s = set of a..b; r = array [a..c] of p;
  rec = record x: p; y: r; case t: missing of 1: () end;
var x: p; y: s; z: r; w: rec;
function f; forward;
function f; begin end;
function g(procedure h; function k): integer; begin end;
function e(x: integer); begin end;
procedure cp(a: array [l..h: integer] of integer; b: integer; c: packed array [m..n: char] of char);
var v: integer;
begin end;
function h(function k: p): q; var u: p; begin end;
begin
end.
EOF
check empty_types any

# ---- Deep nesting ---------------------------------------------------------------------------

# Routines nested 25 deep: fatal error 8 at level 20.
{
  echo "program t;"
  for i in $(seq 1 25); do echo "procedure p$i(a: integer); var v: integer;"; done
  for i in $(seq 1 25); do echo "begin end;"; done
  echo "begin end."
} >"$work/deep_routines.pas"
check deep_routines 9 "fatal:nesting too deep"

# Procedural parameters nested 25 deep.
{
  echo "program t;"
  printf 'procedure p'
  for i in $(seq 1 25); do printf '(procedure q%d' "$i"; done
  repeat 25 ')'
  echo "; begin end;"
  echo "begin end."
} >"$work/deep_parameters.pas"
check deep_parameters 9 "fatal:nesting too deep"

# Records, arrays and variant parts nested far deeper than any real
# program: the parse stack's limit ends the run with status 1.
{
  echo "program t; type r = "
  repeat 300 "record a: "
  echo "integer"
  repeat 300 " end"
  echo "; begin end."
} >"$work/deep_records.pas"
check deep_records 1 "console:Syntax Stack Overflow"

{
  echo "program t; var v: "
  repeat 400 "array [1..2] of "
  echo "char; begin end."
} >"$work/deep_arrays.pas"
check deep_arrays 1 "console:Syntax Stack Overflow"

{
  echo "program t; var v: "
  repeat 40 "array [1..2] of "
  echo "char; begin end."
} >"$work/nested_arrays.pas"
check nested_arrays 1 "error:array size too big"

{
  echo "program t; type r = record "
  repeat 300 "case boolean of true: ("
  repeat 300 ")"
  echo " end; begin end."
} >"$work/deep_variants.pas"
check deep_variants 1 "console:Syntax Stack Overflow"

{
  echo "program t; type e = ("
  for i in $(seq 1 300); do printf 'c%d, ' "$i"; done
  echo "last); s = set of e; begin end."
} >"$work/long_enumeration.pas"
check long_enumeration 1 "error:set too big"

# ---- Too many errors: the limit ends the run with status 2 ------------------------------------

{
  echo "program t; var"
  for i in $(seq 1 150); do echo "  x, x: integer;"; done
  echo "begin end."
} >"$work/many_errors.pas"
check many_errors 2 "limit:100"

# ---- Every cut of a program with one declaration of every kind ---------------------------------

cat >"$work/full.pas" <<'EOF'
program full(input, output);
const n = 10; m = -n; r = 2.5; s = -r; c = 'c'; str = 'text';
type color = (red, green, blue); sub = 1..n; chars = 'a'..'z';
  link = ^node; node = record v: integer; next: link; case k: color of red: (x: real); green, blue: (y: char) end;
  arr = packed array [sub, color] of chars; st = set of color; fl = file of node;
var i: integer; a: arr; q: link; f: fl; t: text; b: boolean;
procedure p(a: integer; var b: real; procedure pp(x: char); function ff(y: integer): color);
var l: sub;
  function inner(z: char): integer; forward;
  function inner; var w: st; begin end;
begin end;
function g(x: real): real; begin end;
begin
end.
EOF
size=$(stat -c %s "$work/full.pas")
for ((cut = 1; cut < size; cut += 3)); do
  head -c "$cut" "$work/full.pas" >"$work/cut.pas"
  compile cut
  [ "$status" -le 100 ] || fail "cut after $cut bytes" "status $status"
done
compile full -s
[ "$status" = 0 ] || fail "full program" "status $status"

echo "$runs runs, $failures failed"
[ "$failures" -eq 0 ]
