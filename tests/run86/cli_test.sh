#!/bin/bash
# The command line of run86, the bundled example of the road of one program,
# and programs with empty statement parts as the compiler writes them.
# Usage: cli_test.sh RUN86 PASCAL_EN ROAD_ASM WORK_DIR
run86=$1 pascal=$2 road=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work" && cd "$work" || exit 2
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
cp "$road" road.asm
# tests/native/run86_both.sh in run86's place reads the whole standard
# input first, to give it to both runs: the cases of a standard input left
# unread or never ending are then tests/native/build_test.sh's.
case $run86 in */run86_both.sh) input_kept=no ;; *) input_kept=yes ;; esac
# The stop signals reach no two runs alike: under the wrapper they are sent
# to the native run alone (RUN86 is the wrapper's real run86).
if [ $input_kept = yes ]; then stopped=("$run86"); else stopped=("$RUN86" --native); fi

# name | expected status | text that standard error must hold | arguments
while IFS='|' read -r name status text args; do
  name=$(echo $name) status=$(echo $status) text=$(echo "$text" | sed 's/^ *//; s/ *$//')
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  # shellcheck disable=SC2086
  eval "\"$run86\" $args" > out.txt 2> err.txt < /dev/null
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, want $status"
  [ -z "$text" ] || grep -q -F -- "$text" err.txt || { fail "$name: standard error lacks \"$text\""; cat err.txt; }
done <<TABLE
no_file         | 1 | run86: no program file                           |
two_files       | 1 | run86: more than one program file                | a.asm b.asm
unknown_option  | 1 | run86: unknown option --fast                     | --fast road.asm
steps_missing   | 1 | run86: option --steps needs a value              | road.asm --steps
steps_zero      | 1 | the step limit must be a number from 1 to 10^18  | --steps=0 road.asm
steps_text      | 1 | the step limit must be a number from 1 to 10^18  | -s ten road.asm
steps_negative  | 1 | the step limit must be a number from 1 to 10^18  | -s -5 road.asm
seed_text       | 1 | --seed needs a number                            | --seed=x road.asm
missing         | 2 | run86: nothing.asm: No such file or directory    | nothing.asm
directory       | 2 | run86: .:                                        | .
road            | 0 |                                                  | road.asm
road_options    | 0 |                                                  | --steps 1000 --seed=7 -- road.asm
road_too_short  | 4 | step limit of 10 instructions reached            | -s 10 road.asm
TABLE

"$run86" road.asm > out.txt 2> err.txt
[ "$(od -An -c out.txt | tr -s ' ')" = " 2 \n" ] || { fail "road: output"; od -c out.txt; }
[ -s err.txt ] && { fail "road: standard error"; cat err.txt; }

"$run86" --help > out.txt 2> err.txt && head -1 out.txt | grep -q '^usage: run86 \[options\] program.asm$' ||
  fail "--help"
[ "$("$run86" --version)" = "run86 1.0" ] || fail "--version"

# the trace: one line per instruction, the first being the entry's first
# line; --stats counts the same instructions
"$run86" --trace --stats road.asm > out.txt 2> err.txt || fail "trace: status"
traced=$(grep -c '^ *[0-9][0-9]* ' err.txt)
head -1 err.txt | grep -q '^ *1 *14  mov ax,DGROUP  *ax=0000' || { fail "trace: first line"; head -2 err.txt; }
grep -q "^run86: $traced instructions in " err.txt || { fail "stats: count $traced"; tail -1 err.txt; }
grep -q 'call _write_integer' err.txt || fail "trace: the library call"

# programs as the compiler writes them, with empty statement parts: the
# empty program, and declarations of every kind (EQU lines, reals, dup
# data, the clearing loop of a routine with a file) load and end with 0
printf 'program p;\nbegin\nend.\n' > empty.pas
cp "$here/declarations.pas" .
for prog in empty declarations; do
  "$pascal" $prog.pas $prog.asm $prog.lst > /dev/null 2>&1 || fail "$prog: compile"
  "$run86" $prog.asm > out.txt 2> err.txt || fail "$prog: status $?"
  [ -s out.txt ] || [ -s err.txt ] && fail "$prog: output"
done

# A program whose code never names INPUT leaves its standard input unread,
# for whoever reads it next (a shell loop); one that reads has its first
# character read ahead, so input^ holds it at once.
printf "program quiet(output);\nbegin\n  writeln('hi')\nend.\n" > quiet.pas
"$pascal" quiet.pas quiet.asm quiet.lst > /dev/null 2>&1 || fail "quiet: compile"
if [ $input_kept = yes ]; then
  printf 'rest\n' | { "$run86" quiet.asm > out.txt; cat > rest.txt; }
  [ "$(cat out.txt)" = hi ] || fail "quiet: output $(cat out.txt)"
  [ "$(cat rest.txt)" = rest ] || fail "a program that never reads took its standard input: $(cat rest.txt)"
fi
printf "program peek(input, output);\nbegin\n  writeln(input^)\nend.\n" > peek.pas
"$pascal" peek.pas peek.asm peek.lst > /dev/null 2>&1 || fail "peek: compile"
[ "$(printf 'xy\n' | "$run86" peek.asm)" = x ] || fail "input^ alone: not read ahead through a pipe"

# The library's work counts in steps, one a byte read or written: a read
# that never ends stops at the limit, named at the call; the fewest steps a run needs are its
# instructions (--stats) and its bytes read and written.
printf "program zero(output);\nvar f: text;\nbegin\n  writeln('start');\n  assign(f, '/dev/zero');\n  reset(f);\n  readln(f);\n  writeln('never')\nend.\n" > zero.pas
printf "program copy(input, output);\nvar c: char;\nbegin\n  while not eof do begin\n    while not eoln do begin read(c); write(c) end;\n    readln; writeln\n  end\nend.\n" > copy.pas
for prog in zero copy; do "$pascal" $prog.pas $prog.asm $prog.lst > /dev/null 2>&1 || fail "$prog: compile"; done
timeout 20 "$run86" --steps 100000 zero.asm > out.txt 2> err.txt < /dev/null
status=$?
[ $status = 4 ] || fail "readln of /dev/zero: status $status"
[ "$(cat out.txt)" = start ] || fail "readln of /dev/zero: output $(head -c 100 out.txt)"
grep -q 'step limit of 100000 instructions reached in source line 7$' err.txt || { fail "readln of /dev/zero: message"; cat err.txt; }
if [ $input_kept = yes ]; then
  tr '\0' x < /dev/zero | timeout 20 "$run86" --steps 100000 copy.asm > out.txt 2> err.txt
  status=${PIPESTATUS[1]}
  [ $status = 4 ] || fail "an endless line: status $status"
  grep -q 'step limit of 100000 instructions reached in source line 5$' err.txt || { fail "an endless line: message"; cat err.txt; }
fi
printf 'ab\n' > ab.txt
"$run86" --stats copy.asm < ab.txt > out.txt 2> err.txt || fail "copy: status $?"
instructions=$(sed -n 's/^run86: \([0-9]*\) instructions in .*/\1/p' err.txt)
need=$((instructions + 3 + 3))   # 'a', 'b' and the line end read, and written
"$run86" --steps $need copy.asm < ab.txt > out.txt 2> err.txt || fail "copy in $need steps: status $?"
[ "$(cat out.txt)" = ab ] || fail "copy in $need steps: output"
"$run86" --steps $((need - 1)) copy.asm < ab.txt > out.txt 2> err.txt
status=$?
[ $status = 4 ] || fail "copy in $((need - 1)) steps: status $status"

# --machine-messages: each end of a run as one line of tab-separated fields
# (run86, kind, number, source line, text); the loader's messages keep
# their form.
printf "program d(output);\nvar i, j: integer;\nbegin\n  j := 0;\n  i := 5 div j\nend.\n" > div.pas
printf "program l(output);\nvar i: integer;\nbegin\n  i := 0;\n  while true do i := i + 1\nend.\n" > loop.pas
for prog in div loop; do "$pascal" $prog.pas $prog.asm $prog.lst > /dev/null 2>&1 || fail "$prog: compile"; done
tab=$'\t'
# name | status | the whole of standard error | arguments
while IFS='|' read -r name status text args; do
  name=$(echo $name) status=$(echo $status) text=$(echo "$text" | sed 's/^ *//; s/ *$//')
  # shellcheck disable=SC2086
  eval "\"$run86\" $args" > out.txt 2> err.txt < /dev/null
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, want $status"
  printf '%s\n' "${text//\\t/$tab}" > want.txt
  cmp -s want.txt err.txt || { fail "$name: standard error"; cat err.txt; }
done <<TABLE
division_text   | 200 | run86: div.asm:$(grep -n 'idiv' div.asm | head -1 | cut -d: -f1): run-time error 200 in source line 5: division by zero | div.asm
division_fields | 200 | run86\terror\t200\t5\tdivision by zero                                  | --machine-messages div.asm
steps_fields    | 4   | run86\tsteps\t1000\t5\tstep limit of 1000 instructions reached          | --machine-messages -s 1000 loop.asm
loader_kept     | 2   | run86: nothing.asm: No such file or directory                           | --machine-messages nothing.asm
TABLE
"$run86" --machine-messages --stats div.asm > out.txt 2> err.txt
grep -q "^run86${tab}stats${tab}[0-9][0-9]*${tab}[0-9.]*\$" err.txt || { fail "--stats as fields"; cat err.txt; }

# No step limit unless asked for: the loop runs until a stop signal ends
# it. SIGINT and SIGTERM stop a run cleanly with 128 + the signal's number
# and name the source line running: the loop's, or that of a read that
# waits. The program reads its first character ahead at the start, writes
# "started" and reads to the end of a line; the test gives it one line at
# once, then waits for "started" and gives it the next one or holds it back.
printf "program w(input, output);\nvar i: integer;\nbegin\n  writeln('started'); readln;\n  i := 0;\n  while true do i := i + 1\nend.\n" > wait.pas
"$pascal" wait.pas wait.asm wait.lst > /dev/null 2>&1 || fail "wait: compile"
set -m  # background jobs of their own, which take SIGINT
# name | signal | the line fed (the loop runs) or not (the read waits) | status | pattern of standard error | options
while IFS='|' read -r name signal feed status pattern args; do
  name=$(echo $name) signal=$(echo $signal) feed=$(echo $feed) status=$(echo $status)
  pattern=$(echo "$pattern" | sed 's/^ *//; s/ *$//')
  rm -f feed.fifo out.txt && mkfifo feed.fifo
  # shellcheck disable=SC2086
  "${stopped[@]}" $args wait.asm < feed.fifo > out.txt 2> err.txt &
  pid=$!
  exec 3> feed.fifo
  echo x >&3
  for _ in $(seq 200); do grep -q started out.txt 2> /dev/null && break; sleep 0.05; done
  if [ "$feed" = fed ]; then echo >&3; sleep 0.5; fi
  kill -s "$signal" $pid
  wait $pid
  got=$?
  exec 3>&-
  [ "$got" = "$status" ] || fail "$name: status $got, want $status"
  [ "$(wc -l < err.txt)" = 1 ] && grep -q -- "${pattern//\\t/$tab}" err.txt || { fail "$name: standard error"; cat err.txt; }
done <<TABLE
sigint_loop    | INT  | fed  | 130 | ^run86: wait.asm:[0-9]*: stopped by SIGINT in source line 6$ |
sigterm_fields | TERM | fed  | 143 | ^run86\tsignal\t15\t6\tstopped by SIGTERM$                 | --machine-messages
sigint_read    | INT  | held | 130 | ^run86\tsignal\t2\t4\tstopped by SIGINT$                   | --machine-messages
TABLE
# A library call that never returns (READLN of /dev/zero, without a limit)
# stops at a signal too, named at the call.
rm -f out.txt
"${stopped[@]}" zero.asm > out.txt 2> err.txt < /dev/null &
pid=$!
for _ in $(seq 200); do grep -q start out.txt 2> /dev/null && break; sleep 0.05; done
sleep 0.2
kill -s INT $pid
for _ in $(seq 100); do kill -0 $pid 2> /dev/null || break; sleep 0.05; done
kill -0 $pid 2> /dev/null && { fail "readln of /dev/zero: SIGINT did not stop it"; kill -s KILL $pid; }
wait $pid
status=$?
[ $status = 130 ] || fail "readln of /dev/zero, SIGINT: status $status"
grep -q -x 'run86: zero.asm:[0-9]*: stopped by SIGINT in source line 7' err.txt || { fail "readln of /dev/zero, SIGINT: message"; cat err.txt; }
set +m

[ $failures = 0 ] && echo "all command line cases passed" || exit 1
