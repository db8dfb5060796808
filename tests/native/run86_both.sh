#!/bin/bash
# Stands in for run86 in the tests of other areas: runs the program with
# run86 (the interpreter, the reference) and with run86 --native, with the
# same arguments and the same standard input, and requires the same bytes
# on standard output and standard error, the same exit status and the same
# files written. It then passes on what run86 printed and its status, so
# that the calling test checks them as it checks run86's. A difference
# ends it with status 99 and a line "native run differs: ..." on both
# streams, which no test takes for its expected output.
#
#   RUN86=path/to/run86 run86_both.sh [run86 arguments]
#
# The native run happens in a copy of the current directory (the program's
# own files are compared afterwards; a directory of more than 64 MB is not
# copied, and the native run happens in it first), the interpreted one in
# the directory itself. A standard input that is a regular file is read by both as a
# file, any other one is saved first and given to both through a pipe.
# With --stats the speed figures of the last line are left out of the
# comparison.
set -u
real=${RUN86:?RUN86 names the run86 to run}
arguments="$*"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -f /proc/self/fd/0 ]; then
  input=$(readlink -f /proc/self/fd/0)
  feed() { "$@" < "$input"; }
else
  cat > "$work/input"
  feed() { cat "$work/input" | "$@"; }
fi

here=$(pwd)
copy=$work/copy
mkdir "$copy"
if [ "$(du -sk . 2>/dev/null | cut -f1)" -lt 65536 ] && cp -a . "$copy/" 2>/dev/null; then
  compare_files=yes
else
  compare_files=no copy=$here
fi

(cd "$copy" && feed "$real" --native "$@" > "$work/native.out" 2> "$work/native.err")
native_status=$?
feed "$real" "$@" > "$work/run86.out" 2> "$work/run86.err"
status=$?

differs() {
  local message="native run differs: $1 (run86 $arguments)"
  echo "$message"
  echo "$message" >&2
  [ -n "${2:-}" ] && echo "$2" | head -20 >&2
  exit 99
}

stats_blind() { sed -E 's/instructions in [0-9.]+ s, [0-9.]+ million/instructions in T s, R million/' "$1"; }
[ "$native_status" = "$status" ] || differs "status $native_status, not $status"
cmp -s "$work/native.out" "$work/run86.out" ||
  differs "standard output" "$(cmp "$work/native.out" "$work/run86.out")"
case " $* " in
  *" --stats "*) cmp -s <(stats_blind "$work/native.err") <(stats_blind "$work/run86.err") ;;
  *) cmp -s "$work/native.err" "$work/run86.err" ;;
esac || differs "standard error" "$(diff "$work/run86.err" "$work/native.err")"
if [ "$compare_files" = yes ]; then
  files=$(diff -r --no-dereference "$copy" "$here" 2>&1) || differs "the files written" "$files"
fi

cat "$work/run86.out"
cat "$work/run86.err" >&2
exit "$status"
