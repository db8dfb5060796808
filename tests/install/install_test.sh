#!/bin/bash
# Installs the built programs and runs them from where they were installed.
# usage: install_test.sh prefix|deb <build dir> <source dir>
#   prefix  cmake --install into a temporary prefix
#   deb     cpack makes the Debian package; dpkg-deb unpacks it into a
#           temporary root (no package database is touched)
mode=$1
build=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

fail() { echo "FAIL: $*"; exit 1; }

case $mode in
  prefix)
    cmake --install "$build" --prefix "$work/root" >"$work/install.log" 2>&1 ||
      fail "cmake --install: $(tail -5 "$work/install.log")"
    root=$work/root ;;
  deb)
    command -v dpkg-deb >/dev/null || { echo "dpkg-deb not found: skipped"; exit 77; }
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg") \
      >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$work/cpack.log")"
    deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "no .deb made"
    dpkg-deb --info "$deb" | grep -q 'Package: ombrik-pascal' || fail "package name"
    dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
    root=$work/root/usr ;;
  *) fail "unknown mode $mode" ;;
esac

bin=$root/bin
man1=$root/share/man/man1
for program in pascal-en pascal-th tolvane run86; do
  [ -x "$bin/$program" ] || fail "$program not installed in bin/"
  [ -f "$man1/$program.1" ] || fail "no manual page for $program"
  # The page must format without warnings and name the program.
  page=$(MANWIDTH=80 man -l "$man1/$program.1" 2>"$work/man.err") || fail "man -l $program.1"
  [ -s "$work/man.err" ] && fail "man -l $program.1: $(head -3 "$work/man.err")"
  grep -q "^NAME" <<<"$page" || fail "$program.1 has no NAME section"
  grep -q "$program" <<<"$page" || fail "$program.1 does not name $program"
done
if [ -x "$bin/pascal" ]; then
  [ -f "$man1/pascal.1" ] || fail "no manual page for pascal"
fi

# The installed compiler, both editions, and the installed runner.
cat >"$work/empty.pas" <<'PAS'
program empty;
begin
end.
PAS
for edition in en th; do
  "$bin/pascal-$edition" "$work/empty.pas" "$work/empty-$edition.asm" "$work/empty-$edition.lst" \
    </dev/null 2>/dev/null
  status=$?
  [ "$status" = 0 ] || fail "installed pascal-$edition: status $status"
  [ -s "$work/empty-$edition.lst" ] && fail "installed pascal-$edition listed errors"
done
cmp -s "$work/empty-en.asm" "$work/empty-th.asm" || fail "the editions wrote different assembly"
"$bin/run86" "$work/empty-en.asm" </dev/null >"$work/run.out" 2>&1
status=$?
[ "$status" = 0 ] || fail "installed run86: status $status, $(head -3 "$work/run.out")"
[ -s "$work/run.out" ] && fail "installed run86 printed: $(head -3 "$work/run.out")"
"$bin/run86" --version | grep -q '^run86 ' || fail "installed run86 --version"

# The installed run86 builds native programs with the library installed
# beside it (a C compiler given).
if command -v "${CC:-cc}" > /dev/null; then
  XDG_CACHE_HOME=$work/cache "$bin/run86" --native "$work/empty-en.asm" </dev/null >"$work/native.out" 2>&1
  status=$?
  [ "$status" = 0 ] || fail "installed run86 --native: status $status, $(head -3 "$work/native.out")"
  [ -s "$work/native.out" ] && fail "installed run86 --native printed: $(head -3 "$work/native.out")"
  "$bin/run86" -o "$work/empty" "$work/empty-en.asm" >"$work/native.out" 2>&1 ||
    fail "installed run86 -o: $(head -3 "$work/native.out")"
  "$work/empty" </dev/null >"$work/native.out" 2>&1 || fail "the native program of the installed run86: status $?"
fi

# The installed parser generator makes a parser from a small grammar.
printf '<s> : #1 a <s> | @ .\n' >"$work/g.grm"
(cd "$work" && "$bin/tolvane" g.grm g.h g.c g.lst) >/dev/null 2>&1 </dev/null ||
  fail "installed tolvane: status $?"
grep -q 'llparse' "$work/g.c" || fail "installed tolvane wrote no parser"

echo "installed programs run ($mode)"
