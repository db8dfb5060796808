#!/bin/bash
# A run86 killed (SIGKILL) while a file without a name is open leaves
# nothing in its temporary folder: the file lives there without a name from
# the start (/proc shows it open and deleted in TMPDIR).
#
#   killed_test.sh PASCAL_EN RUN86
set -u
[ $# -eq 2 ] || { echo "usage: $0 PASCAL_EN RUN86" >&2; exit 2; }
pascal=$1 run86=$2
work=$(mktemp -d)
trap '[ -n "$pid" ] && kill -9 $pid 2> /dev/null; rm -rf "$work"' EXIT
pid=
fail() { echo "FAIL: $1"; exit 1; }
mkdir "$work/tmp"
cat > "$work/p.pas" << 'END'
program forever(output);
var f: file of integer; i: integer;
begin
  rewrite(f);
  i := 0;
  while true do begin i := i + 1; f^ := i; put(f) end
end.
END
"$pascal" "$work/p.pas" "$work/p.asm" "$work/p.lst" > /dev/null 2>&1 || fail "the compiler refuses the program"
TMPDIR=$work/tmp "$run86" --steps 1000000000000 "$work/p.asm" < /dev/null > /dev/null 2>&1 &
pid=$!
# Until run86 holds its file open (at most 10 s).
for _ in $(seq 100); do
  ls -l "/proc/$pid/fd" 2> /dev/null | grep -q -- "-> $work/tmp/.* (deleted)" && break
  sleep 0.1
done
ls -l "/proc/$pid/fd" 2> /dev/null | grep -q -- "-> $work/tmp/.* (deleted)" ||
  fail "no deleted file of TMPDIR open in run86: $(ls -l "/proc/$pid/fd" 2>&1)"
[ -z "$(ls -A "$work/tmp")" ] || fail "a name in TMPDIR while the file is open: $(ls -A "$work/tmp")"
kill -9 "$pid"
wait "$pid" 2> /dev/null
status=$?
pid=
[ $status = 137 ] || fail "run86 ended with $status, not killed"
[ -z "$(ls -A "$work/tmp")" ] || fail "left in TMPDIR after the kill: $(ls -A "$work/tmp")"
echo "ok: nothing left in TMPDIR"
