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
# Both run in the current directory, the native run first (below). A
# standard input that is a regular file is read by both as a
# file, any other one is saved first and given to both through a pipe.
# With --stats the speed figures of the last line are left out of the
# comparison.
set -u
real=${RUN86:?RUN86 names the run86 to run}
arguments="$*"
# (a TMPDIR that the case under test made unusable is the program's, not ours)
work=$(mktemp -d 2> /dev/null || mktemp -d -p /tmp)
trap 'rm -rf "$work"' EXIT

if [ -f /proc/self/fd/0 ]; then
  input=$(readlink -f /proc/self/fd/0)
  feed() { "$@" < "$input"; }
else
  cat > "$work/input"
  feed() { cat "$work/input" | "$@"; }
fi

# Both runs happen in the current directory, so that every name the
# arguments give means the same to both: the native run first, from a
# snapshot of the directory to which it is put back before the interpreted
# run (a directory of more than 64 MB is not copied: the runs then follow
# each other and the files are not compared).
here=$(pwd)
snapshot=$work/snapshot native_files=$work/native-files
mkdir "$snapshot" "$native_files"
if [ "$(du -sk . 2>/dev/null | cut -f1)" -lt 65536 ] && cp -a . "$snapshot/" 2>/dev/null; then
  compare_files=yes
else
  compare_files=no
fi

feed "$real" --native "$@" > "$work/native.out" 2> "$work/native.err"
native_status=$?
# The files our own standard streams are open on (the caller's out.txt)
# stay where they are: they are not written before the end.
streams=()
for fd in 0 1 2; do
  inode=$(stat -L -c %i "/proc/$$/fd/$fd" 2> /dev/null) && streams+=(! -inum "$inode")
done
if [ "$compare_files" = yes ]; then
  cp -a . "$native_files/" || { echo "run86_both.sh: cannot copy $here" >&2; exit 2; }
  find . -mindepth 1 -depth "${streams[@]}" -delete 2> /dev/null
  cp -a "$snapshot/." . || { echo "run86_both.sh: cannot put $here back as it was" >&2; exit 2; }
fi
feed "$real" "$@" > "$work/run86.out" 2> "$work/run86.err"
status=$?

differs() {
  local message="native run differs: $1 (run86 $arguments)"
  echo "$message"
  echo "$message" >&2
  [ -n "${2:-}" ] && echo "$2" | head -20 >&2
  exit 99
}

stats_blind() { sed -E -e 's/instructions in [0-9.]+ s, [0-9.]+ million/instructions in T s, R million/' -e 's/^(run86\tstats\t[0-9]+\t)[0-9.]+$/\1T/' "$1"; }
[ "$native_status" = "$status" ] || differs "status $native_status, not $status"
cmp -s "$work/native.out" "$work/run86.out" ||
  differs "standard output" "$(cmp "$work/native.out" "$work/run86.out")"
case " $* " in
  *" --stats "*) cmp -s <(stats_blind "$work/native.err") <(stats_blind "$work/run86.err") ;;
  *) cmp -s "$work/native.err" "$work/run86.err" ;;
esac || differs "standard error" "$(diff "$work/run86.err" "$work/native.err")"
# The same names, kinds, modes and link targets in both folders, and the
# same bytes in each regular file (fifos and devices are compared by kind).
same_tree() {
  local listing
  listing() { (cd "$1" && find . -printf '%P %y %m %l\n' | LC_ALL=C sort); }
  diff <(listing "$1") <(listing "$2") || return 1
  (cd "$1" && find . -type f -print0) | while IFS= read -r -d '' f; do
    cmp "$1/$f" "$2/$f" || return 1
  done
}
if [ "$compare_files" = yes ]; then
  files=$(same_tree "$native_files" "$here" 2>&1) || differs "the files written" "$files"
fi

cat "$work/run86.out"
cat "$work/run86.err" >&2
exit "$status"
