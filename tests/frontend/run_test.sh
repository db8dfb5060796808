#!/bin/bash
# pascal run: the program runs on run86 with the arguments after "--"; its
# output is shown in the terminal's encoding and its input converted to
# TIS-620 (through a stand-in run86 that shows what it was given); run86's
# status is passed on and its messages name the assembly file without the
# temporary directory; nothing is left behind unless asked for.
. "$(dirname "$0")/lib.sh"

printf 'program t; begin end.\n' > t.pas
"$pascal" run t.pas > out.txt 2> err.txt < /dev/null
check "empty program: status" test $? = 0
check "empty program: no output" test ! -s out.txt
check "empty program: quiet without -v" test ! -s err.txt
check "empty program: nothing left" test "$(ls)" = "$(printf 'err.txt\nout.txt\nt.pas')"
check "empty program: temporaries removed" temporaries_gone

"$pascal" run t.pas -- --steps 1 > out.txt 2> err.txt < /dev/null
check "run86's status passed on" test $? = 4
check "the step limit before the first source line names t.pas alone" grep -q -x 't.pas: error: step limit of 1 instructions reached' err.txt
check "run86's message without the temporary directory" test "$(grep -c "$TMPDIR" err.txt)" = 0
check "step limit: nothing left" test ! -e t.asm

"$bin/pascal-en" t.pas ref.asm ref.lst > /dev/null 2>&1
"$pascal" run -o kept.asm t.pas > /dev/null 2>&1 < /dev/null
check "-o keeps the assembly" same_bytes ref.asm kept.asm
"$pascal" run --keep t.pas > /dev/null 2>&1 < /dev/null
check "--keep: assembly" same_bytes ref.asm t.asm
check "--keep: listing" same_bytes ref.lst t.lst
rm -f kept.asm t.asm t.lst ref.asm ref.lst

printf 'program t;\nvar i: foo;\nbegin\nend.\n' > bad.pas
"$pascal" run --run86="$PWD/missing-run86" bad.pas > out.txt 2> err.txt < /dev/null
check "errors: the compiler's status" test $? = 1
check "errors: nothing runs" test ! -s out.txt
check "errors: the message" grep -q "^bad.pas:2:8: error: undefined identifier 'foo'$" err.txt
check "errors: no assembly" test ! -e bad.asm

# A stand-in run86: keeps what it reads, writes "สวัสดี" in TIS-620, an
# undefined TIS-620 byte and what it read, and its arguments on standard error.
cat > fake_run86.sh <<'SCRIPT'
#!/bin/bash
here=$(dirname "$0")
cat > "$here/seen.bin"
printf '\312\307\321\312\264\325\n\377\n'
cat "$here/seen.bin"
printf '%s\n' "$@" >&2
exit 7
SCRIPT
chmod +x fake_run86.sh
printf 'กขค é\n' > input.txt
"$pascal" run --run86="$PWD/fake_run86.sh" t.pas -- --steps 5 < input.txt > out.txt 2> err.txt
check "stand-in: status passed on" test $? = 7
printf '\241\242\244 ?\n' > want.txt
check "utf-8: the program reads TIS-620" same_bytes want.txt seen.bin
printf 'สวัสดี\n\357\277\275\nกขค ?\n' > want.txt
check "utf-8: the program's output in UTF-8" same_bytes want.txt out.txt
printf '%s\n' --machine-messages --steps 5 -- t.asm > want.txt
check "arguments after -- go to run86, then the assembly" same_bytes want.txt err.txt
"$pascal" run -v --steps 9 --run86="$PWD/fake_run86.sh" t.pas -- --seed=3 < input.txt > out.txt 2> err.txt
printf '%s\n' --machine-messages --steps=9 --stats --seed=3 -- t.asm > want.txt
check "--steps and -v go to run86 before the arguments after --" same_bytes want.txt <(tail -6 err.txt)
LC_ALL=C "$pascal" run --run86="$PWD/fake_run86.sh" t.pas < input.txt > out.txt 2> err.txt
check "raw: the program reads the bytes as they are" same_bytes input.txt seen.bin
{ printf '\312\307\321\312\264\325\n\377\n'; cat input.txt; } > want.txt
check "raw: the program's output as it is" same_bytes want.txt out.txt
"$pascal" run --raw --run86="$PWD/fake_run86.sh" t.pas < input.txt > out.txt 2> err.txt
check "--raw: the program's output as it is" same_bytes want.txt out.txt
head -c 300000 /dev/zero | tr '\0' 'a' > big.txt
"$pascal" run --run86="$PWD/fake_run86.sh" t.pas < big.txt > out.txt 2> err.txt
check "a long input passes whole" same_bytes big.txt seen.bin
check "stand-in runs: temporaries removed" temporaries_gone

# The bundled Thai example: its output in UTF-8 and, on a terminal that is
# not UTF-8, in TIS-620.
printf '%s\n' 'สวัสดีชาวโลก ครั้งที่ 1' 'สวัสดีชาวโลก ครั้งที่ 2' 'สวัสดีชาวโลก ครั้งที่ 3' > want.txt
"$pascal" run --thai "$root/examples/hello_th.utf8.pas" > out.txt 2> err.txt < /dev/null
check "hello: status" test $? = 0
check "hello: output in UTF-8" same_bytes want.txt out.txt
LC_ALL=C "$pascal" run --thai "$root/examples/hello_th.utf8.pas" > out.txt 2> err.txt < /dev/null
iconv -f UTF-8 -t TIS-620 want.txt > want.raw
check "hello: output in TIS-620" same_bytes want.raw out.txt
printf "program hello(output);\nbegin\n  writeln('Hello, world')\nend.\n" > hello.pas
"$pascal" run hello.pas > out.txt 2> /dev/null < /dev/null
check "hello in English" test "$(cat out.txt)" = "Hello, world"

# A program that reads: the Thai letters typed in UTF-8 reach it as TIS-620
# (it counts the letter ก of its source) and come back in UTF-8.
printf 'กขค ก\nabc\n' > input.txt
printf 'กขค ก\nabc\nก: 2\n' > want.txt
for edition in english thai; do
  "$pascal" run --edition=$edition "$here/programs/echo.utf8.pas" < input.txt > out.txt 2> /dev/null
  check "echo $edition: status" test $? = 0
  check "echo $edition: output" same_bytes want.txt out.txt
  LC_ALL=C "$pascal" run --edition=$edition "$here/programs/echo.utf8.pas" < input.txt > out.txt 2> /dev/null
  { cat input.txt; printf '\241: 0\n'; } > want.raw
  check "echo $edition raw: the bytes as they are" same_bytes want.raw out.txt
done

# No step limit unless one is asked for: the benchmark that the old default
# of 500 million instructions stopped with status 4 runs to its end.
"$pascal" run "$root/bench/programs/arrays.pas" > out.txt 2> err.txt < /dev/null
check "no default step limit: arrays.pas ends with 0" test $? = 0
check "no default step limit: arrays.pas's output" same_bytes "$root/bench/programs/arrays.out" out.txt

# A run-time error: run86's status, the message naming the source (the
# forms of the messages are in learner_cases.txt).
printf 'program divide(output);\nbegin\n  writeln(1 div 0)\nend.\n' > divide.pas
"$pascal" run divide.pas > out.txt 2> err.txt < /dev/null
check "run-time error: status" test $? = 200
check "run-time error: message" grep -q -x 'divide.pas:3: error: division by zero (run-time error 200)' err.txt
check "run-time error: nothing left" test ! -e divide.asm
check "temporaries removed" temporaries_gone

finish
