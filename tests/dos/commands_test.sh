#!/bin/bash
# pascal exe and pascal dos themselves. Most cases run a stand-in DOSBox
# that shows what the front end gave it (the configuration and the files of
# the D: drive) and leaves the files the DOS helper would leave, so they run
# everywhere; the last ones run the real DOSBox and are skipped (status 77)
# where it is not installed.
#   commands_test.sh BIN_DIR TEST_DIR SOURCE_ROOT
. "$(dirname "$0")/../frontend/lib.sh"

printf 'program hello(output);\nbegin\n  writeln(%s)\nend.\n' "'hi'" > hello.pas
printf 'program echo(input, output);\nvar c: char;\nbegin\n  while not eof do begin read(c); write(c) end\nend.\n' \
  > echo.pas
"$bin/pascal-en" hello.pas ref.asm ref.lst > /dev/null 2>&1
"$bin/asm86" ref.asm -o ref.exe

# ---- pascal exe

"$pascal" exe hello.pas > out.txt 2> err.txt
check "exe: status" test $? = 0
check "exe: the .EXE that asm86 makes" same_bytes ref.exe hello.exe
check "exe: nothing on the standard output" test ! -s out.txt
check "exe: quiet without -v" test ! -s err.txt
"$pascal" exe -v -o verbose.exe hello.pas > /dev/null 2> err.txt
check "exe -v: the compiler's line count" grep -q -x '       5 Source lines compiled.' err.txt
rm -f verbose.exe
check "exe: no assembly or listing left" test ! -e hello.asm -a ! -e hello.lst
check "exe: temporaries removed" temporaries_gone
rm -f hello.exe

"$pascal" exe -o PROG.EXE hello.pas > /dev/null 2>&1
check "exe -o" same_bytes ref.exe PROG.EXE
"$pascal" exe --keep -o PROG.EXE hello.pas > /dev/null 2>&1
check "exe --keep: the assembly beside the .EXE" same_bytes ref.asm PROG.asm
check "exe --keep: the listing beside the .EXE" same_bytes ref.lst PROG.lst
rm -f PROG.EXE PROG.asm PROG.lst

printf 'program bad;\nvar i: foo;\nbegin\nend.\n' > bad.pas
"$pascal" exe bad.pas > /dev/null 2> err.txt
check "exe of a program with errors: the compiler's status" test $? = 1
check "exe of a program with errors: the message" grep -q "^bad.pas:2:8: error: undefined identifier 'foo'$" err.txt
check "exe of a program with errors: no .EXE" test ! -e bad.exe

"$pascal" exe -o hello.pas hello.pas > /dev/null 2> err.txt
check "exe over its source: status 111" test $? = 111
check "exe over its source: the message" grep -q "the output 'hello.pas' would overwrite the source" err.txt

# A stand-in asm86 that refuses the text, naming the file it was given.
cat > fake_asm86.sh << 'SCRIPT'
#!/bin/bash
echo "asm86: ${*: -1}:3: code too large" >&2
exit 3
SCRIPT
chmod +x fake_asm86.sh
"$pascal" exe --asm86="$PWD/fake_asm86.sh" hello.pas > /dev/null 2> err.txt
check "asm86 refuses: status 114" test $? = 114
check "asm86 refuses: its message without the temporary directory" grep -qx 'asm86: hello.asm:3: code too large' err.txt
check "asm86 refuses: the front end says so" grep -q "fake_asm86.sh' ended with status 3$" err.txt
check "asm86 refuses: no .EXE" test ! -e hello.exe
check "asm86 refuses: temporaries removed" temporaries_gone

# ---- pascal dos with a stand-in DOSBox

# It keeps the configuration and the D: drive's files in seen/, writes on
# the program's standard output "สวัสดี" in TIS-620 and what the program
# would read, on its standard error a line, and STATUS.TXT; FAKE decides
# what goes wrong: "unfinished" leaves no STATUS.TXT, "unstarted" writes
# 65535 as the helper does when DOS cannot start the program.
cat > fake_dosbox.sh << 'SCRIPT'
#!/bin/bash
here=$(dirname "$0")
[ "$1" = -conf ] || exit 9
rm -rf "$here/seen" && mkdir "$here/seen"
cp "$2" "$here/seen/dosbox.conf"
d=$(sed -n 's/^mount d "\(.*\)"$/\1/p' "$2")
cp "$d"/* "$here/seen/"
printf '\312\307\321\312\264\325\n' > "$d/OUT.TXT"
cat "$d/IN.TXT" >> "$d/OUT.TXT"
printf 'trouble\r\n' > "$d/ERR.TXT"
case ${FAKE:-} in
  unfinished) echo "DOSBox: no room" >&2; exit 3 ;;
  unstarted) echo 65535 > "$d/STATUS.TXT" ;;
  *) echo 7 > "$d/STATUS.TXT" ;;
esac
SCRIPT
chmod +x fake_dosbox.sh
dosbox=--dosbox=$PWD/fake_dosbox.sh

printf 'กขค é\n' > input.txt
"$pascal" dos "$dosbox" echo.pas -- one 'two  three' < input.txt > out.txt 2> err.txt
check "dos: the program's status" test $? = 7
printf 'สวัสดี\nกขค ?\n' > want.txt
check "dos: the program's output in UTF-8, its input in TIS-620" same_bytes want.txt out.txt
printf 'trouble\r\n' > want.txt
check "dos: the program's standard error as it is, no summary without -v" same_bytes want.txt err.txt
printf '\241\242\244 ?\n' > want.txt
check "dos: IN.TXT is the standard input in TIS-620" same_bytes want.txt seen/IN.TXT
"$pascal" exe -o echo_ref.exe echo.pas > /dev/null 2>&1
check "dos: P.EXE is the program" same_bytes echo_ref.exe seen/P.EXE
check "dos: DOSRUN.EXE is the helper" same_bytes "$bin/dosrun.exe" seen/DOSRUN.EXE
sed -n '/^\[autoexec\]$/,$p' seen/dosbox.conf > autoexec.txt
d=$(sed -n 's/^mount d "\(.*\)"$/\1/p' autoexec.txt)
cat > want.txt << END
[autoexec]
mount c "$PWD"
mount d "$d"
c:
set TEMP=D:\\
D:\\DOSRUN.EXE D:\\P.EXE one two  three < D:\\IN.TXT > D:\\OUT.TXT
exit
END
check "dos: the current directory is C:, TEMP and the program on D:, then DOSBox exits" same_bytes want.txt autoexec.txt
check "dos: D: is a temporary directory" test "${d#"$TMPDIR"/}" != "$d"
check "dos: no window" grep -qx 'output=surface' seen/dosbox.conf
check "dos: no .EXE or assembly left" test ! -e echo.exe -a ! -e echo.asm
check "dos: temporaries removed" temporaries_gone

"$pascal" dos "$dosbox" --dos-temp='C:\MISSING' echo.pas < input.txt > /dev/null 2>&1
check "dos --dos-temp: the TEMP given" grep -qx 'set TEMP=C:\\MISSING' seen/dosbox.conf

LC_ALL=C "$pascal" dos "$dosbox" echo.pas < input.txt > out.txt 2> /dev/null
{ printf '\312\307\321\312\264\325\n'; cat input.txt; } > want.txt
check "dos --raw: bytes pass unchanged" same_bytes want.txt out.txt

{ "$pascal" dos "$dosbox" hello.pas > /dev/null 2>&1; cat > rest.txt; } < input.txt
check "dos: a program that reads nothing is given an empty input" test ! -s seen/IN.TXT
check "dos: ... and the standard input is left unread" same_bytes input.txt rest.txt

"$pascal" dos -o kept.exe --keep "$dosbox" hello.pas < /dev/null > /dev/null 2>&1
check "dos -o: the .EXE kept" same_bytes ref.exe kept.exe
check "dos --keep: the assembly kept beside it" same_bytes ref.asm kept.asm
rm -f kept.exe kept.asm kept.lst

"$pascal" dos "$dosbox" --exe ref.exe < /dev/null > out.txt 2> err.txt
check "dos --exe: the program's status" test $? = 7
check "dos --exe: the program as given" same_bytes ref.exe seen/P.EXE
printf 'trouble\r\n' > want.txt
check "dos --exe: no compiler summary" same_bytes want.txt err.txt

FAKE=unfinished "$pascal" dos "$dosbox" hello.pas < /dev/null > out.txt 2> err.txt
check "DOSBox fails: status 114" test $? = 114
check "DOSBox fails: what the program wrote is shown" grep -q 'สวัสดี' out.txt
check "DOSBox fails: DOSBox's last words" grep -qx 'DOSBox: no room' err.txt
check "DOSBox fails: the message" \
  grep -qx 'pascal: error: DOSBox ended (status 3) before the program had run to its end' err.txt
check "DOSBox fails: temporaries removed" temporaries_gone

FAKE=unstarted "$pascal" dos "$dosbox" --exe ref.exe < /dev/null > /dev/null 2> err.txt
check "DOS cannot start the program: status 114" test $? = 114
check "DOS cannot start the program: the message" \
  grep -qx "pascal: error: DOS could not start the program 'ref.exe'" err.txt

# The helper is looked for beside pascal, then where the package puts it.
mkdir -p tools/bin tools/share/ombrik-pascal
for tool in pascal-en asm86; do ln -s "$bin/$tool" tools/bin/$tool; done
"$pascal" dos --tool-dir=tools/bin "$dosbox" hello.pas < /dev/null > /dev/null 2> err.txt
check "no helper: status 114" test $? = 114
check "no helper: the message names both places" \
  grep -qF "cannot find the DOS helper at 'tools/bin/dosrun.exe' or at 'tools/bin/../share/ombrik-pascal/dosrun.exe'" err.txt
cp "$bin/dosrun.exe" tools/share/ombrik-pascal/
"$pascal" dos --tool-dir=tools/bin "$dosbox" hello.pas < /dev/null > /dev/null 2>&1
check "the installed helper" same_bytes "$bin/dosrun.exe" seen/DOSRUN.EXE

# ---- faults found before anything runs: a case a line, the arguments
# after pascal, the status and the message, apart by #.
while IFS='#' read -r arguments status message; do
  [ -z "$arguments" ] && continue
  eval "args=($arguments)"
  rm -rf seen
  PATH=/nonexistent "$pascal" "${args[@]}" < /dev/null > out.txt 2> err.txt
  got=$?
  check "$arguments: status $status (got $got)" test "$got" = "$status"
  check "$arguments: message" grep -qF -- "$message" err.txt
  check "$arguments: DOSBox not run" test ! -e seen
  check "$arguments: nothing compiled" test ! -e hello.exe -a ! -s out.txt
done << 'CASES'
dos hello.pas#114#pascal: error: DOSBox is not installed ('dosbox' is not on PATH): install the Debian package dosbox, or name the program with --dosbox
--thai dos hello.pas#114#pascal: error: ไม่พบ DOSBox (ไม่มี 'dosbox' ใน PATH): ติดตั้งแพ็กเกจ dosbox ของ Debian
--exe hello.pas#111#pascal: error: --exe goes with 'pascal dos'
exe --exe hello.pas#111#pascal: error: --exe goes with 'pascal dos'
exe -l hello.pas#111#pascal: error: a token listing (-l) makes no program to run
dos "$dosbox" hello.pas -- 'a|b'#111#pascal: error: the argument 'a|b' cannot go to a DOS program
dos "$dosbox" hello.pas -- 50%#111#pascal: error: the argument '50%' cannot go to a DOS program
dos "$dosbox" --dos-temp='C:\A B' hello.pas#111#pascal: error: the argument 'C:\A B' cannot go to a DOS program
dos "$dosbox" hello.pas -- "$(printf 'a\tb')"#111#cannot go to a DOS program
dos "$dosbox" hello.pas -- "$(printf '%0117d' 0)" x#111#pascal: error: the program's arguments take 120 characters; a DOS command line has room for 117
dos "$dosbox" --exe missing.exe#112#pascal: error: cannot read 'missing.exe': No such file or directory
dos "$dosbox" --exe hello.pas#112#pascal: error: 'hello.pas' is not a DOS program (an .EXE begins with MZ)
CASES
"$pascal" dos "$dosbox" hello.pas -- "$(printf '%0116d' 0)" < /dev/null > /dev/null 2>&1
check "the longest tail DOS takes" grep -q "P.EXE $(printf '%0116d' 0) <" seen/dosbox.conf

# ---- the real DOSBox

if ! command -v dosbox > /dev/null; then
  echo "$passes passed, $failures failed; DOSBox cases skipped: dosbox is not installed (Debian package dosbox)"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi

"$bin/asm86" "$here/command_tail.asm" -o TAIL.EXE
"$pascal" dos --exe TAIL.EXE -- one 'two  three' < /dev/null > out.txt 2> err.txt
check "DOSBox: the program's own status" test $? = 42
printf '[ one two  three]\n' > want.txt
check "DOSBox: the arguments are the program's command tail" same_bytes want.txt out.txt
check "DOSBox: nothing on the standard error" test ! -s err.txt
longest=$(printf '%0116d' 0)
"$pascal" dos --exe TAIL.EXE -- "$longest" < /dev/null > out.txt 2> /dev/null
check "DOSBox: the longest tail reaches the program whole" test "$(cat out.txt)" = "[ $longest]"

printf "program files(output);\nvar f: text;\nbegin\n  assign(f, 'made.txt');\n  rewrite(f);\n  writeln(f, 'made under DOS');\n  close(f)\nend.\n" > files.pas
"$pascal" dos files.pas < /dev/null > /dev/null 2>&1
check "DOSBox: the program's files are in the current directory" grep -qx 'made under DOS' MADE.TXT

"$pascal" run --thai "$root/examples/hello_th.utf8.pas" > want.txt 2> want_err.txt
"$pascal" dos --thai "$root/examples/hello_th.utf8.pas" > out.txt 2> err.txt
check "DOSBox: Thai output in UTF-8 as pascal run shows it" same_bytes want.txt out.txt
check "DOSBox: the Thai summary" same_bytes want_err.txt err.txt
check "DOSBox: temporaries removed" temporaries_gone
finish
