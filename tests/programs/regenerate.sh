#!/bin/bash
# Writes NAME.out for the conformance programs from Free Pascal in ISO mode
# (fpc -Miso), installing Free Pascal with apt-get when it is missing.
#
#   regenerate.sh [NAME...]      (default: every NAME.pas beside this script)
#
# A program whose head comment says "Expected output by hand" keeps the
# NAME.out written by hand: Free Pascal refuses it or prints it otherwise
# by design (see README.md). Every other program is compiled twice, with
# REAL as double precision (Free Pascal's) and as single precision (ours),
# and must print the same both times: its output may not depend on the
# precision of reals.
set -u
dir=$(cd "$(dirname "$0")" && pwd)

if ! command -v fpc > /dev/null; then
  sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq && $sudo apt-get install -y -qq fp-compiler > /dev/null ||
    { echo "cannot install fp-compiler" >&2; exit 1; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $# -eq 0 ]; then
  set -- $(cd "$dir" && ls *.pas | sed 's/\.pas$//')
fi

# Builds NAME with the extra fpc options given and runs it in a directory of
# its own; its output goes to standard output.
run_fpc() {
  local name=$1 build=$2
  shift 2
  mkdir -p "$build"
  fpc -Miso "$@" -FE"$build" -o"$build/$name" "$dir/$name.pas" > "$build/fpc.log" 2>&1 ||
    { cat "$build/fpc.log" >&2; return 1; }
  local input=/dev/null
  [ -f "$dir/$name.in" ] && input="$dir/$name.in"
  (cd "$build" && timeout 20 "./$name" < "$input")
}

status=0
for name in "$@"; do
  if head -12 "$dir/$name.pas" | grep -q 'Expected output by hand'; then
    echo "kept   $name.out (by hand)"
    continue
  fi
  if ! run_fpc "$name" "$work/$name.double" > "$work/$name.double.out"; then
    echo "FAILED $name: Free Pascal does not compile or run it" >&2
    status=1
    continue
  fi
  run_fpc "$name" "$work/$name.single" -Sm -dreal:=single > "$work/$name.single.out"
  if ! cmp -s "$work/$name.double.out" "$work/$name.single.out"; then
    echo "FAILED $name: its output depends on the precision of reals" >&2
    diff "$work/$name.double.out" "$work/$name.single.out" >&2
    status=1
    continue
  fi
  if cmp -s "$work/$name.double.out" "$dir/$name.out"; then
    echo "same   $name.out"
  else
    cp "$work/$name.double.out" "$dir/$name.out"
    echo "wrote  $name.out"
  fi
done
exit $status
