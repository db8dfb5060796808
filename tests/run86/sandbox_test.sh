#!/bin/bash
# run86 --sandbox and --max-output: the table of names (sandbox_cases.txt)
# that a program gives ASSIGN, each refused or opened inside the sandbox,
# and nothing made or changed outside it; a file without a name made in the
# sandbox, not in TMPDIR; output cut at the limit, files and OUTPUT counted
# together.
#
#   sandbox_test.sh RUN86 PASCAL_EN TABLE
set -u
[ $# -eq 3 ] || { echo "usage: $0 RUN86 PASCAL_EN TABLE" >&2; exit 2; }
run86=$1 pascal=$2 table=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failures=0
fail() { echo "FAIL $name: $1"; failures=$((failures + 1)); }
: > out.txt
: > err.txt
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf %s "${s%"${s##*[![:space:]]}"}"; }

make_box() {
  rm -rf box outside.txt
  echo outside > outside.txt
  mkdir -p box/sub
  echo in > box/in.txt
  echo deep > box/sub/deep.txt
  ln -s ../outside.txt box/link
  ln -s in.txt box/inlink
  ln -s .. box/dirlink
  mkfifo box/fifo
  ln outside.txt box/hard
}
# The folder outside the sandbox as it must stay: its names and outside.txt.
outside_state() { ls; cat outside.txt; }

compile() {  # NAME: NAME.pas to NAME.asm
  "$pascal" "$1.pas" "$1.asm" "$1.lst" > /dev/null 2>&1 < /dev/null || { fail "the compiler refuses $1.pas"; return 1; }
}

while IFS='|' read -r name file op status message; do
  name=$(trim "$name")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  file=$(trim "$file") op=$(trim "$op") status=$(trim "$status") message=$(trim "$message")
  file=${file//\{work\}/$work} message=${message//\{work\}/$work}
  make_box
  printf "program sandbox(output);\nvar f: text;\nbegin\n  assign(f, '%s');\n  %s(f);\n  writeln('opened')\nend.\n" \
    "$file" "$op" > prog.pas
  compile prog || continue
  before=$(outside_state)
  timeout 10 "$run86" --sandbox box prog.asm < /dev/null > out.txt 2> err.txt
  got=$?
  [ "$got" = "$status" ] || fail "status $got, want $status"
  got_message=$(sed 's/^run86: [^:]*:[0-9]*: //' err.txt)
  if [ "$message" = - ]; then
    [ -z "$got_message" ] || fail "message: $got_message"
    [ "$(cat out.txt)" = opened ] || fail "output: $(cat out.txt)"
    [ "$op" = rewrite ] && { [ -f "box/$file" ] && [ ! -s "box/$file" ] || fail "box/$file not made empty"; }
  else
    [ "$got_message" = "$message" ] || fail "message: $got_message"
  fi
  [ "$(outside_state)" = "$before" ] || fail "the folder outside the sandbox changed: $(outside_state | tr '\n' ' ')"
done < "$table"

# A file without a name lives in the sandbox, without a name: TMPDIR is
# not used (it does not exist here) and nothing is left.
name=unnamed_in_sandbox
make_box
printf "program t(output);\nvar f: text; c: char;\nbegin\n  rewrite(f); writeln(f, 'kept');\n  reset(f); read(f, c); writeln(c)\nend.\n" > unnamed.pas
if compile unnamed; then
  ls box > box.before
  TMPDIR=$work/nowhere "$run86" --sandbox box unnamed.asm > out.txt 2> err.txt || fail "status $?: $(cat err.txt)"
  [ "$(cat out.txt)" = k ] || fail "output: $(cat out.txt)"
  ls box | cmp -s - box.before || fail "names left in the sandbox: $(ls box | tr '\n' ' ')"
fi

# --max-output: what the program writes to files and OUTPUT together; at
# the limit the write is cut there and the run ends with error 110.
printf "program out(output);\nvar i: integer;\nbegin\n  for i := 1 to 10 do writeln('abcdefghi')\nend.\n" > out.pas
printf "program both(output);\nvar f: text;\nbegin\n  assign(f, 'log.txt'); rewrite(f);\n  writeln(f, 'ninebytes');\n  writeln('ninebytes');\n  close(f)\nend.\n" > both.pas
compile out && compile both
# name | program | limit | status | standard output (printf text) | log.txt (- none) | message
while IFS='|' read -r name prog limit status output log message; do
  name=$(trim "$name") prog=$(trim "$prog") limit=$(trim "$limit") status=$(trim "$status")
  output=$(trim "$output") log=$(trim "$log") message=$(trim "$message")
  make_box
  "$run86" --sandbox box --max-output "$limit" "$prog.asm" > out.txt 2> err.txt
  got=$?
  [ "$got" = "$status" ] || fail "status $got, want $status"
  printf "$output" | cmp -s - out.txt || fail "output: $(od -c out.txt | head -3)"
  [ "$log" = - ] || { printf "$log" | cmp -s - box/log.txt || fail "log.txt: $(od -c box/log.txt 2>&1 | head -3)"; }
  got_message=$(sed 's/^run86: [^:]*:[0-9]*: //' err.txt)
  [ "$got_message" = "$([ "$message" = - ] || echo "$message")" ] || fail "message: $got_message"
done << 'TABLE'
all_fits     | out  | 100 | 0   | abcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\nabcdefghi\n | - | -
cut          | out  | 25  | 110 | abcdefghi\nabcdefghi\nabcde | - | run-time error 110 in source line 4: output limit of 25 bytes reached
nothing      | out  | 0   | 110 |  | - | run-time error 110 in source line 4: output limit of 0 bytes reached
together     | both | 15  | 110 | nineb | ninebytes\n | run-time error 110 in source line 6: output limit of 15 bytes reached
both_fit     | both | 20  | 0   | ninebytes\n | ninebytes\n | -
TABLE

name=options
"$run86" --sandbox nowhere out.asm > /dev/null 2> err.txt; got=$?
[ $got = 1 ] && grep -q -F 'run86: --sandbox nowhere: No such file or directory' err.txt || fail "--sandbox of a missing folder: $got $(cat err.txt)"
"$run86" --max-output=-1 out.asm > /dev/null 2> err.txt; got=$?
[ $got = 1 ] && grep -q -F 'run86: --max-output needs a number of bytes' err.txt || fail "--max-output=-1: $got $(cat err.txt)"

[ $failures = 0 ] && echo "all sandbox cases passed" || exit 1
