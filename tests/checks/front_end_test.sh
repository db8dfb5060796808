#!/bin/bash
# The front end compiles with the run-time checks by default: `pascal run`
# of a program with an index outside its bounds ends with run-time error
# 211 and its source line; with --no-check the same program runs on and
# ends well. Both editions' help texts name --no-check.
#
#   front_end_test.sh BIN
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cat > fe.pas <<'PAS'
program fe(output);
var a: array [1..5] of integer; i: integer;
begin
  i := 6;
  a[i] := 7;
  writeln('done')
end.
PAS
for edition in english thai; do
  "$bin/pascal" run --edition=$edition --color=never fe.pas > out.txt 2> err.txt
  status=$?
  [ $status = 211 ] || fail "$edition: pascal run: status $status, want 211"
  [ -s out.txt ] && fail "$edition: pascal run printed $(head -c 100 out.txt)"
  [ "$(tail -1 err.txt | sed 's/^run86: fe.asm:[0-9]*: //')" = \
    "run-time error 211 in source line 5: index 6 outside 1..5" ] ||
    fail "$edition: pascal run: message $(tail -1 err.txt)"
  "$bin/pascal" run --edition=$edition --no-check fe.pas > out.txt 2> err.txt
  status=$?
  [ $status = 0 ] || fail "$edition: pascal run --no-check: status $status"
  [ "$(cat out.txt)" = done ] || fail "$edition: pascal run --no-check printed $(head -c 100 out.txt)"
  "$bin/pascal" --edition=$edition --help > help.txt 2>&1
  grep -q -- '--no-check' help.txt || fail "$edition: the help text does not name --no-check"
done
echo "front end checks: $failures failed"
[ $failures = 0 ]
