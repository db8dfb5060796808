#!/bin/bash
# Bad input: a missing source, a source in another encoding, a compiler or a
# run86 that cannot run or fails, bad command lines, files that cannot be
# written. Each gets one clear message and its own non-zero status, and
# leaves nothing in the user's directory or the temporary one.
. "$(dirname "$0")/lib.sh"
ulimit -c 0

printf 'program t; begin end.\n' > t.pas
cp t.pas u.pas
mkdir dir.pas
printf 'program t; begin end.\n' | iconv -f UTF-8 -t UTF-16 > u16.pas
printf 'program caf\351;\n{ \374ber }\nbegin end.\n' > latin1.pas
printf 'program t; { \223quoted\224 }\nbegin end.\n' > cp1252.pas
printf 'program t;\000\nbegin end.\n' > nul.pas
printf 'program t;\n{ ทดสอบ }\nbegin end.\n' | iconv -f UTF-8 -t TIS-620 > tis.pas
printf 'program t; { café }\nbegin end.\n' > cafe.pas
printf '#!/bin/bash\nkill -USR1 $$\n' > crash.sh
printf '#!/bin/bash\nexit 3\n' > silent.sh
printf '#!/bin/bash\n: > "${@: -1}"\nexit 0\n' > empty.sh
printf '#!/bin/bash\nkill -KILL $$\n' > killed.sh
chmod +x crash.sh silent.sh empty.sh killed.sh
before=$(ls -A)

# name | status | the message ("@" stands for the working directory) | arguments
while IFS='|' read -r name status message args; do
  name=$(echo $name) status=$(echo $status)
  message=$(echo "$message" | sed "s/^ *//; s/ *\$//; s|@|$PWD|g")
  args=${args//@/$PWD}
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  # shellcheck disable=SC2086
  "$pascal" --color=never $args > out.txt 2> err.txt < /dev/null
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, want $status"
  errors=$(grep -c 'error:' err.txt)
  [ "$errors" = 1 ] || { fail "$name: $errors messages"; cat err.txt; }
  grep -q -x -F -- "$message" err.txt || { fail "$name: no line \"$message\""; cat err.txt; }
  rm -f out.txt err.txt
  [ "$(ls -A)" = "$before" ] || { fail "$name: left behind"; ls -A; }
  temporaries_gone || { fail "$name: temporary files left"; ls -AR "$TMPDIR"; rm -rf "${TMPDIR:?}"/*; }
  pass
done <<'TABLE'
missing              | 112 | pascal: error: cannot read 'nothing.pas': No such file or directory | nothing.pas
directory            | 112 | pascal: error: cannot read 'dir.pas': Is a directory | dir.pas
utf16                | 113 | u16.pas:1:1: error: the source is not UTF-8 or TIS-620 text (byte 0xFF) | u16.pas
latin1               | 113 | latin1.pas:2:3: error: the source is not UTF-8 or TIS-620 text (byte 0xFC) | latin1.pas
cp1252               | 113 | cp1252.pas:1:14: error: the source is not UTF-8 or TIS-620 text (byte 0x93) | cp1252.pas
nul                  | 113 | nul.pas:1:11: error: the source is not UTF-8 or TIS-620 text (byte 0x00) | nul.pas
tis620_as_utf8       | 113 | tis.pas:2:3: error: the source is not UTF-8 or TIS-620 text (byte 0xB7) | --source-charset=utf-8 tis.pas
no_tis620_code       | 113 | cafe.pas:1:17: error: the character U+00E9 has no TIS-620 code | cafe.pas
compiler_missing     | 114 | pascal: error: cannot run '@/none/pascal-en': No such file or directory | --tool-dir=@/none t.pas
thai_compiler_missing| 114 | pascal: error: เรียกใช้ '@/none/pascal-th' ไม่ได้: No such file or directory | --tool-dir=@/none --edition=th run t.pas
compiler_not_program | 114 | pascal: error: cannot run '@/u.pas': Permission denied | --compiler=@/u.pas t.pas
compiler_crash       | 138 | pascal: error: '@/crash.sh' was ended by signal 10 (User defined signal 1) | --compiler=@/crash.sh t.pas
compiler_no_listing  | 114 | pascal: error: '@/silent.sh' ended with status 3 without writing its listing | --compiler=@/silent.sh t.pas
compiler_no_assembly | 114 | pascal: error: '@/empty.sh' found no errors but wrote no assembly | --compiler=@/empty.sh t.pas
runner_missing       | 114 | pascal: error: cannot run '@/none/run86': No such file or directory | run --run86=@/none/run86 t.pas
runner_killed        | 137 | pascal: error: '@/killed.sh' was ended by signal 9 (Killed) | run --run86=@/killed.sh t.pas
no_source            | 111 | pascal: error: no source file given |
no_source_run        | 111 | pascal: error: no source file given | run -- --steps 5 t.pas
two_sources          | 111 | pascal: error: only one source file can be compiled: 'u.pas' is one too many | t.pas u.pas
unknown_option       | 111 | pascal: error: unknown option '--fast' | --fast t.pas
unknown_short        | 111 | pascal: error: unknown option '-kx' | -kx t.pas
needs_value          | 111 | pascal: error: option '--edition' needs a value | --edition t.pas
o_needs_value        | 111 | pascal: error: option '-o' needs a value | t.pas -o
bad_value            | 111 | pascal: error: option '--color' does not take 'sometimes' (one of: auto, always, never) | --color=sometimes t.pas
bad_edition          | 111 | pascal: error: option '--edition' does not take 'fr' (one of: english, en, thai, th) | --edition=fr t.pas
two_listings         | 111 | pascal: error: -l and -s cannot be used together | -l -s t.pas
run_trace            | 111 | pascal: error: a token listing (-l) makes no program to run | run -l t.pas
overwrite            | 111 | pascal: error: the output 't.pas' would overwrite the source | -o t.pas t.pas
output_dir_missing   | 115 | pascal: error: cannot write 'none/t.asm': No such file or directory | -o none/t.asm t.pas
TABLE

# A temporary directory that cannot be made.
TMPDIR=$PWD/none "$pascal" t.pas > out.txt 2> err.txt
check "no temporary directory: status" test $? = 115
printf 'pascal: error: cannot make a temporary directory: No such file or directory\n' > want.txt
check "no temporary directory: message" same_bytes want.txt err.txt
rm -f out.txt err.txt want.txt
check "no temporary directory: nothing left" test "$(ls -A)" = "$before"

# Usage faults point to the help.
"$pascal" --fast t.pas 2> err.txt
check "usage: the pointer to --help" grep -q -x "pascal: try 'pascal --help' for more information" err.txt
rm -f err.txt

# An interrupted compilation or run leaves nothing behind either: run86 is
# ended by SIGTERM sent to pascal, which passes it on.
printf '#!/bin/bash\nexec sleep 20\n' > slow.sh
chmod +x slow.sh
"$pascal" run --run86="$PWD/slow.sh" t.pas > /dev/null 2>&1 < /dev/null &
front=$!
for _ in $(seq 50); do [ -n "$(ls -A "$TMPDIR")" ] && break; sleep 0.1; done
sleep 0.3
kill -TERM $front
wait $front
check "terminated: status 128 + SIGTERM" test $? = 143
check "terminated: temporaries removed" temporaries_gone
rm -f slow.sh
[ "$(ls -A)" = "$before" ] && pass || { fail "terminated: left behind"; ls -A; }

finish
