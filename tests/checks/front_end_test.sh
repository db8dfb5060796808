#!/bin/bash
# The front end compiles with the run-time checks by default: `pascal run`
# of a program with an index outside its bounds ends with run-time error
# 211 at its source line, in the form of a compile error; with --no-check the same program runs on and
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
  # the error at the Pascal source line, then that line; the English
  # edition adds run86's words, which name the index and the bounds
  head -1 err.txt | grep -q '^fe\.pas:5: error: .* 211)$' || fail "$edition: pascal run: message $(head -1 err.txt)"
  [ "$(sed -n 2p err.txt)" = '  a[i] := 7;' ] || fail "$edition: pascal run: source line $(sed -n 2p err.txt)"
  if [ $edition = english ]; then
    [ "$(head -1 err.txt)" = 'fe.pas:5: error: array index out of range (run-time error 211)' ] &&
      [ "$(sed -n 3p err.txt)" = 'fe.pas:5: note: index 6 outside 1..5' ] ||
      fail "$edition: pascal run: message $(cat err.txt)"
  fi
  "$bin/pascal" run --edition=$edition --no-check fe.pas > out.txt 2> err.txt
  status=$?
  [ $status = 0 ] || fail "$edition: pascal run --no-check: status $status"
  [ "$(cat out.txt)" = done ] || fail "$edition: pascal run --no-check printed $(head -c 100 out.txt)"
  "$bin/pascal" --edition=$edition --help > help.txt 2>&1
  grep -q -- '--no-check' help.txt || fail "$edition: the help text does not name --no-check"
done
echo "front end checks: $failures failed"
[ $failures = 0 ]
