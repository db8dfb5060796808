#!/bin/bash
# Each case compiles a program twice: once into files that do not exist yet,
# once over files left longer by an earlier run (the object file a regular
# file, or the same file as the listing, or the source itself). The exit
# status, the object file and the listing must be the same both times.
# usage: object_file_test.sh COMPILER
compiler=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# An old file much longer than any of the outputs below.
old=$work/old
for i in $(seq 1 20000); do echo "old line $i of an earlier run"; done > "$old"

program() { # name, then the lines of the program
  local name=$1; shift
  printf '%s\n' "$@" > "$work/$name.pas"
}

program small 'program p;' 'var i: integer;' 'begin' '  i := 2;' '  writeln(i)' 'end.'
# A procedure's code is written, then the symbol table overflows (fatal).
{
  echo 'program p;'
  echo 'procedure q; begin writeln(1) end;'
  echo 'procedure r;'
  echo 'var'
  for i in $(seq 1 600); do echo "  v$i: integer;"; done
  echo 'begin end;'
  echo 'begin q end.'
} > "$work/fatal.pas"
# Code, then more errors than the limit.
{
  echo 'program p;'
  echo 'procedure q; begin writeln(1) end;'
  echo 'begin'
  echo '  q;'
  for i in $(seq 1 120); do echo "  x$i := 1;"; done
  echo 'end.'
} > "$work/limit.pas"
# Parentheses nested deeper than the parse stack holds.
{
  echo 'program p;'
  echo 'var i: integer;'
  echo 'procedure q; begin writeln(1) end;'
  echo 'begin'
  printf '  i := %s1%s\n' "$(printf '(%.0s' $(seq 1 200))" "$(printf ')%.0s' $(seq 1 200))"
  echo 'end.'
} > "$work/deep.pas"

# Compiles with "$@" as the arguments; prints the status.
run() { "$compiler" "$@" > /dev/null 2>&1 < /dev/null; echo $?; }

same() { # what, file a, file b
  cmp -s "$2" "$3" || fail "$1: $2 and $3 differ"
}

# Compiles into files that do not exist yet, keeps what they hold, then
# compiles again over copies of the old file at the same names; the status and
# both files must be the same. The object and the listing may be one file.
over_old() { # what, switch, source, object, listing
  local what=$1 switch=$2 src=$3 obj=$4 lst=$5 fresh over
  rm -f "$obj" "$lst"
  fresh=$(run $switch "$src" "$obj" "$lst")
  cp "$obj" "$obj.fresh"
  cp "$lst" "$lst.fresh"
  cp "$old" "$obj"
  cp "$old" "$lst"
  over=$(run $switch "$src" "$obj" "$lst")
  [ "$fresh" = "$over" ] || fail "$what: status $over over an old file, $fresh into a new one"
  same "$what object" "$obj.fresh" "$obj"
  same "$what listing" "$lst.fresh" "$lst"
}

for name in small fatal limit deep; do
  for switch in "" -s -l; do
    over_old "$name $switch" "$switch" "$work/$name.pas" "$work/over.asm" "$work/over.lst"
    over_old "$name $switch shared file" "$switch" "$work/$name.pas" "$work/one" "$work/one"
  done
done

# The object file or the listing is the source, by its own name or another:
# the run is refused before any output is opened (status 1), and the source
# and the old listing stay as they were.
cp "$work/small.pas" "$work/self.pas"
ln -f "$work/self.pas" "$work/hard.pas"
for outputs in "self.pas self.lst" "hard.pas self.lst" "self.asm self.pas" "self.asm ./hard.pas"; do
  cp "$old" "$work/self.lst"
  set -- $outputs
  over=$(cd "$work" && run self.pas "$1" "$2")
  [ "$over" = 1 ] || fail "source as $outputs: status $over, want 1"
  same "source as $outputs: the source" "$work/small.pas" "$work/self.pas"
  same "source as $outputs: the old listing" "$old" "$work/self.lst"
  [ ! -e "$work/self.asm" ] || fail "source as $outputs: the object was made"
done

# An old object file keeps its permissions; a symbolic link and a file of
# two links are written through, so every name of the old file shows the new
# text.
rm -f "$work/new.asm"
run "$work/small.pas" "$work/new.asm" "$work/new.lst" > /dev/null
cp "$old" "$work/private.asm"
chmod 600 "$work/private.asm"
run "$work/small.pas" "$work/private.asm" "$work/private.lst" > /dev/null
same "old file of mode 600" "$work/new.asm" "$work/private.asm"
[ "$(stat -c %a "$work/private.asm")" = 600 ] ||
  fail "old file of mode 600 has mode $(stat -c %a "$work/private.asm")"
cp "$old" "$work/target.asm"
ln -sf "$work/target.asm" "$work/link.asm"
cp "$old" "$work/first.asm"
ln -f "$work/first.asm" "$work/second.asm"
run "$work/small.pas" "$work/link.asm" "$work/link.lst" > /dev/null
run "$work/small.pas" "$work/second.asm" "$work/second.lst" > /dev/null
[ -L "$work/link.asm" ] || fail "the symbolic link was replaced"
same "through a symbolic link" "$work/new.asm" "$work/target.asm"
same "first of two links" "$work/new.asm" "$work/first.asm"
same "second of two links" "$work/new.asm" "$work/second.asm"

# An old object file the user may not write is refused as before, and kept,
# unless the user may write it anyway (as root may).
cp "$old" "$work/locked.asm"
chmod 444 "$work/locked.asm"
if : 2> /dev/null >> "$work/locked.asm"; then expected=0; else expected=1; fi
locked=$(run "$work/small.pas" "$work/locked.asm" "$work/locked.lst")
[ "$locked" = "$expected" ] || fail "read-only old file: status $locked, expected $expected"
if [ "$expected" = 1 ]; then
  same "read-only old file kept" "$old" "$work/locked.asm"
else
  same "read-only old file written" "$work/new.asm" "$work/locked.asm"
fi

# The same for a user who may not write it (nobody, owning the file), when
# the test runs as root.
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null && id nobody > /dev/null 2>&1; then
  shared=$(mktemp -d)
  cp "$compiler" "$work/small.pas" "$old" "$shared/"  # the build may lie where nobody cannot go
  chmod 755 "$shared" "$shared/$(basename "$compiler")" && chmod 644 "$shared/small.pas"
  chmod 444 "$shared/old" && chown "nobody:$(id -g nobody)" "$shared" "$shared/old"
  locked=$(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$shared/$(basename "$compiler")" \
    "$shared/small.pas" "$shared/old" "$shared/old.lst" < /dev/null > /dev/null 2>&1; echo $?)
  [ "$locked" = 1 ] || fail "read-only old file, run as nobody: status $locked, expected 1"
  same "read-only old file, run as nobody, kept" "$old" "$shared/old"
  rm -rf "$shared"
fi

[ $status -eq 0 ] && echo "object files over old ones: all cases as into new files"
exit $status
