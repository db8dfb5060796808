#!/bin/bash
# run86 --native's building and its cache: a second run takes the cached
# executable (no compile), --no-cache builds afresh and keeps nothing, an
# entry whose text is not the program's is built again, runs at the same
# time share the cache, -o keeps the executable (which takes run86's
# options, names its program after the assembly file and replaces a link),
# the cache folder is kept private and cleared of stopped builds, the
# standard input is left as run86 leaves it, --stats counts as run86 does,
# no C compiler means an interpreted run with a message (and status 6 with
# -o), a failing compiler status 6 with its message; and the front end's
# "build" and "run --native".
#
#   build_test.sh RUN86 PASCAL PASCAL_EN
set -u
run86=$1 pascal=$2 pascal_en=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {  # WHAT WANT GOT
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# A C compiler that notes each call.
real_cc=$(command -v "${CC:-cc}") || { echo "no C compiler: skipped"; exit 77; }
cat > cc-counting <<EOF
#!/bin/bash
echo x >> "$work/cc.calls"
exec "$real_cc" "\$@"
EOF
printf '#!/bin/bash\necho "cc: broken on purpose" >&2\nexit 3\n' > cc-broken
chmod +x cc-counting cc-broken
calls() { [ -f cc.calls ] && wc -l < cc.calls | tr -d ' ' || echo 0; }
export XDG_CACHE_HOME=$work/cache CC=$work/cc-counting
unset RUN86_NATIVE

cat > count.pas <<'EOF'
program count(output);
var i, s: integer;
begin
  s := 0;
  for i := 1 to 100 do s := s + i;
  writeln(s)
end.
EOF
"$pascal_en" count.pas count.asm count.lst > /dev/null 2>&1 || fail "pascal-en count.pas"

# the cache: built once, then found
out=$("$run86" --native count.asm 2>&1); expect "first run" "   5050" "$out"
expect "compiles after the first run" 1 "$(calls)"
out=$("$run86" --native count.asm 2>&1); expect "second run" "   5050" "$out"
expect "compiles after the second run" 1 "$(calls)"
entries=$(ls "$XDG_CACHE_HOME/run86" | wc -l | tr -d ' ')
expect "cache files (executable and text)" 2 "$entries"
# an entry made from another text is not used
key=$(ls "$XDG_CACHE_HOME/run86" | grep -v '\.asm$')
echo "not this program" > "$XDG_CACHE_HOME/run86/$key.asm"
out=$("$run86" --native count.asm 2>&1); expect "run after the entry's text changed" "   5050" "$out"
expect "compiles after the entry's text changed" 2 "$(calls)"
cmp -s "$XDG_CACHE_HOME/run86/$key.asm" count.asm || fail "the entry's text was not written again"
# another program, another entry
sed 's/100/10/' count.pas > ten.pas
"$pascal_en" ten.pas ten.asm ten.lst > /dev/null 2>&1
out=$("$run86" --native ten.asm 2>&1); expect "another program" "     55" "$out"
expect "cache files of two programs" 4 "$(ls "$XDG_CACHE_HOME/run86" | wc -l | tr -d ' ')"
# runs at the same time of a program not yet cached: each builds in a
# folder of its own and runs; one entry is left
sed 's/100/30/' count.pas > thirty.pas
"$pascal_en" thirty.pas thirty.asm thirty.lst > /dev/null 2>&1
for i in 1 2 3; do "$run86" --native thirty.asm > "thirty.$i" 2>&1 & done
wait
for i in 1 2 3; do expect "run $i at the same time" "    465" "$(cat "thirty.$i")"; done
expect "cache files after the runs at the same time" 6 "$(ls "$XDG_CACHE_HOME/run86" | wc -l | tr -d ' ')"
# --no-cache: built every time, nothing kept
before=$(calls)
"$run86" --native --no-cache ten.asm > /dev/null 2>&1
"$run86" --native --no-cache ten.asm > /dev/null 2>&1
expect "compiles with --no-cache" $((before + 2)) "$(calls)"
expect "cache files after --no-cache" 6 "$(ls "$XDG_CACHE_HOME/run86" | wc -l | tr -d ' ')"
# without XDG_CACHE_HOME the cache is ~/.cache/run86
(unset XDG_CACHE_HOME; HOME=$work/home "$run86" --native count.asm > /dev/null 2>&1)
[ -d "$work/home/.cache/run86" ] || fail "no cache in \$HOME/.cache/run86"

# -o: the executable, with run86's options, named after its assembly file
"$run86" -o counter count.asm || fail "-o: status $?"
out=$(./counter 2>&1); expect "the kept executable" "   5050" "$out"
out=$(./counter --steps 5 2>&1); status=$?
expect "its step limit's status" 4 "$status"
want=$("$run86" --steps 5 count.asm 2>&1)
expect "its step limit's message" "$want" "$out"
case "$want" in "run86: count.asm:"*) ;; *) fail "run86's step limit message: $want" ;; esac

# the standard input as run86 leaves it (run86_both.sh, which reads it
# whole, cannot show it): a program that never reads leaves it unread; the
# steps of a read that never ends stop it at the limit, named at the call
printf "program quiet(output);\nbegin\n  writeln('hi')\nend.\n" > quiet.pas
printf "program copy(input, output);\nvar c: char;\nbegin\n  while not eof do begin\n    while not eoln do begin read(c); write(c) end;\n    readln; writeln\n  end\nend.\n" > copy.pas
for prog in quiet copy; do "$pascal_en" $prog.pas $prog.asm $prog.lst > /dev/null 2>&1 || fail "pascal-en $prog.pas"; done
"$run86" --native quiet.asm < /dev/null > /dev/null 2>&1  # built before the run that is looked at
printf 'rest\n' | { "$run86" --native quiet.asm > out.txt; cat > rest.txt; }
expect "a native program that never reads" "hi" "$(cat out.txt)"
expect "the standard input it left" "rest" "$(cat rest.txt)"
"$run86" --native copy.asm < /dev/null > /dev/null 2>&1
tr '\0' x < /dev/zero | timeout 20 "$run86" --native --steps 100000 copy.asm > /dev/null 2> err.txt
expect "an endless line read natively: status" 4 "${PIPESTATUS[1]}"
grep -q 'step limit of 100000 instructions reached in source line 5$' err.txt || fail "its message: $(cat err.txt)"
tr '\0' x < /dev/zero | timeout 20 "$run86" --steps 100000 copy.asm > /dev/null 2> want.txt
expect "its message, as the interpreted run's" "$(cat want.txt)" "$(cat err.txt)"

# -o of a program whose text is cached under another name: the executable
# names its own assembly file; a link at the -o name is replaced, not
# written through
cp count.asm again.asm
"$run86" -o again again.asm || fail "-o again: status $?"
out=$(./again --steps 5 2>&1)
case "$out" in "run86: again.asm:"*) ;; *) fail "the executable of a text cached as count.asm names: $out" ;; esac
echo "keep me" > target.txt
ln -s target.txt linked
"$run86" -o linked count.asm || fail "-o onto a link: status $?"
expect "the file a link at -o named" "keep me" "$(cat target.txt)"
[ -L linked ] && fail "-o wrote through the link"
out=$(./linked 2>&1); expect "the executable that replaced the link" "   5050" "$out"

# the cache folder must be the user's own and closed to others: one open to
# others is closed, a link in its place is not used (the program is built
# afresh and runs, with a message); builds that were stopped are cleared
# away after an hour
chmod 0777 "$XDG_CACHE_HOME/run86"
"$run86" --native count.asm > /dev/null 2>&1
expect "the cache folder's mode" 700 "$(stat -c %a "$XDG_CACHE_HOME/run86")"
mkdir -p elsewhere/run86
mkdir -p "$work/lc" && ln -s "$work/elsewhere/run86" "$work/lc/run86"
out=$(XDG_CACHE_HOME=$work/lc "$run86" --native count.asm 2>&1)
expect "a run with a link for the cache folder" "run86: the cache folder $work/lc/run86 is not a folder of yours: not used
   5050" "$out"
expect "what the linked folder got" "" "$(ls elsewhere/run86)"
stale=$XDG_CACHE_HOME/run86/0123.tmpABCDEF fresh=$XDG_CACHE_HOME/run86/4567.tmpABCDEF
mkdir "$stale" "$fresh" && touch "$stale/prog.c" "$fresh/prog.c" && touch -d '2 hours ago' "$stale"
sed 's/100/20/' count.pas > twenty.pas
"$pascal_en" twenty.pas twenty.asm twenty.lst > /dev/null 2>&1
out=$("$run86" --native twenty.asm 2>&1); expect "a build beside stopped ones" "    210" "$out"
[ -e "$stale" ] && fail "a stopped build of two hours ago was left"
[ -e "$fresh/prog.c" ] || fail "a build of now (perhaps running) was removed"
rm -rf "$fresh"

# --stats counts as run86 does where the run ends inside the library's work
# (the output limit, the step limit within a write) and at the limit
cat > lines.pas <<'EOF2'
program lines(output);
var i: integer;
begin
  for i := 1 to 50 do writeln(i:5, ' line')
end.
EOF2
"$pascal_en" lines.pas lines.asm lines.lst > /dev/null 2>&1 || fail "pascal-en lines.pas"
"$run86" -o lines lines.asm || fail "-o lines: status $?"
counted() { sed -E 's/instructions in [0-9.]+ s, [0-9.]+ million/instructions in T s, R million/'; }
for options in "--max-output=100" "--max-output=1" "--steps=300" "--steps=1000" ""; do
  # shellcheck disable=SC2086
  want=$("$run86" --stats $options lines.asm 2>&1 > /dev/null | counted)
  # shellcheck disable=SC2086
  got=$(./lines --stats $options 2>&1 > /dev/null | counted)
  expect "--stats $options" "$want" "$got"
done

# no C compiler: interpreted, with a message; -o cannot be made
out=$(CC=$work/no-such-cc "$run86" --native count.asm 2>&1); status=$?
expect "run without a compiler" "run86: no C compiler found (\$CC: $work/no-such-cc): running interpreted
   5050" "$out"
expect "its status" 0 "$status"
out=$(CC=$work/no-such-cc "$run86" -o nothing count.asm 2>&1); status=$?
expect "-o without a compiler" "run86: no C compiler found (\$CC: $work/no-such-cc)" "$out"
expect "its status" 6 "$status"
[ -e nothing ] && fail "-o without a compiler wrote its file"
# no $CC and none of cc, gcc, clang on PATH
mkdir empty-path
out=$(env -u CC PATH=$work/empty-path "$run86" --native --no-cache count.asm 2>&1); status=$?
expect "run without any compiler on PATH" "run86: no C compiler found (none of cc, gcc, clang on PATH, and no \$CC): running interpreted
   5050" "$out"
expect "its status" 0 "$status"
# $CC with arguments of its own
out=$(CC="$work/cc-counting -O1" "$run86" --native --no-cache count.asm 2>&1); expect "\$CC with arguments" "   5050" "$out"
# a compiler that fails
out=$(CC=$work/cc-broken "$run86" --native --no-cache count.asm 2>&1); status=$?
expect "a failing compiler's status" 6 "$status"
case "$out" in
  "run86: the C compiler $work/cc-broken failed on the translation (status 3):"*"cc: broken on purpose"*) ;;
  *) fail "a failing compiler's message: $out" ;;
esac

# a C stack too small for the program's recursion: calls that would go too
# deep go on from the top, the interpreter running their first steps
cat > deep.pas <<'EOF'
program deep(output);
var total: integer;
function depth(k: integer): integer;
begin
  if k = 0 then depth := 0 else depth := depth(k - 1) + 1
end;
procedure walk(k: integer);
begin
  if k > 0 then begin total := total + 1; walk(k - 1); total := total + 1 end
end;
begin
  total := 0;
  walk(3000);
  writeln(depth(3000), total)
end.
EOF
"$pascal_en" deep.pas deep.asm deep.lst > /dev/null 2>&1
"$run86" -o deep deep.asm
# (128 KB and not less: run86's own main needs more than 64 KB in a build
# without optimisation, the sanitizers' build)
for kb in 128 256; do
  out=$(ulimit -s $kb; ./deep 2>&1); expect "the recursion on a stack of $kb KB" "   3000   6000" "$out"
done

# the front end
"$pascal" build count.pas > /dev/null 2> build.err || fail "pascal build: status $? $(cat build.err)"
out=$(./count 2>&1); expect "pascal build's executable" "   5050" "$out"
"$pascal" build -o summed count.pas > /dev/null 2>&1 || fail "pascal build -o: status $?"
out=$(./summed 2>&1); expect "pascal build -o's executable" "   5050" "$out"
out=$("$pascal" run --native count.pas 2>/dev/null); expect "pascal run --native" "   5050" "$out"

[ $failures = 0 ] && echo "native builds and the cache work"
[ $failures = 0 ]
