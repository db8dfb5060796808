#!/bin/bash
# Messages: the cases of messages.txt through both editions, shown in UTF-8
# and as raw TIS-620 bytes; every line form of the listing (through a
# stand-in compiler); colour; the -l and -s listings; the front end's own
# messages in Thai.
. "$(dirname "$0")/lib.sh"

# Runs pascal on t.pas with the options in $options; the standard error
# stream must be want.txt (converted with the command in $convert).
run_case() {
  local locale=$1 label=$2
  # shellcheck disable=SC2086
  LC_ALL=$locale "$pascal" --color=never $options t.pas > out.txt 2> err.txt < /dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "$name ($label): status $got, want $status"
  if [ "$label" = raw ]; then iconv -f UTF-8 -t TIS-620 want.txt > want.raw; else cp want.txt want.raw; fi
  check "$name ($label): messages" same_bytes want.raw err.txt
}

finish_case() {
  [ -n "$name" ] || return 0
  printf '%b' "$source" > t.pas
  printf '%s' "$expect" > want.txt
  run_case C.UTF-8 utf-8
  run_case C raw
  options="$options --charset=raw" run_case C.UTF-8 raw
  options="$options --charset=utf-8" run_case C utf-8
  check "$name: no assembly after errors" test "$status" = 0 -o ! -e t.asm
  rm -f t.asm
  check "$name: temporaries removed" temporaries_gone
}

name=
while IFS= read -r line; do
  if [[ $line == '### '* ]]; then
    finish_case
    IFS='|' read -r name status options <<< "${line#'### '}"
    name=$(echo $name) status=$(echo $status) options=$(echo $options)
    source= expect= part=source
  elif [ -z "$name" ]; then
    continue
  elif [ "$line" = --- ]; then
    part=expect
  elif [ $part = source ]; then
    source+="$line\n"
  elif [ -n "$line" ]; then
    expect+="$line"$'\n'
  fi
done < "$here/messages.txt"
finish_case

# Every line form of the listing in both editions, as a stand-in compiler
# writes them (the banner, its "Compiling ..." line and its fatal error line
# on the console, the listing into its last argument). The limit message
# has no line end. The fatal error line is shown once, without a position.
cat > fake_compiler.sh <<'SCRIPT'
#!/bin/bash
here=$(dirname "$0")
printf 'banner one\nbanner two\nbanner three\n' >&2
cat "$here/console.txt" >&2
cp "$here/listing.txt" "${@: -1}"
exit 6
SCRIPT
chmod +x fake_compiler.sh
printf 'program t;\nvar a: integer;\nbegin\nend.\n' > t.pas
printf '%s\n' 'Compiling ...' '* fatal error * : symbol table overflow' > console.txt
printf '%s\n' '* error * :line 2 :column 5 invalid token' \
  '* warning * :line 2 :column 8 unknown character assume blank' \
  '* Warning * :line 1 :column 9 (ISO) no tag constant, KIND' \
  '* fatal error * : symbol table overflow' > listing.txt
printf 'Number of error greater than 100 compiler terminate' >> listing.txt
cat > want.txt <<'TEXT'
t.pas:2:5: error: invalid token
t.pas:2:8: warning: unknown character assume blank
var a: integer;
    ^  ^
t.pas:1:9: warning: (ISO) no tag constant, KIND
program t;
        ^
t.pas: fatal error: symbol table overflow
Number of error greater than 100 compiler terminate
TEXT
"$pascal" --color=never --compiler="$PWD/fake_compiler.sh" t.pas 2> err.txt
check "english line forms: status passed on" test $? = 6
check "english line forms" same_bytes want.txt err.txt

printf '%s\n' 'กำลังแปล ...' '* ผิดร้ายแรง * : ตารางสัญลักษณ์ล้น' | iconv -f UTF-8 -t TIS-620 > console.txt
printf '%s\n' '* ผิด * :บรรทัด 2 :ข้างสดมภ์ 5 โทเค็นผิด' \
  '* คำเตือน * :บรรทัด 2 :ข้างสดมภ์ 8 ไม่รู้จักอักขระกำหนดให้เป็นว่าง' \
  '* คำเตือน * :บรรทัด 1 :ข้างสดมภ์ 9 ป้ายระบุยังไม่ครบ, KIND' \
  '* ผิดร้ายแรง * : ตารางสัญลักษณ์ล้น' | iconv -f UTF-8 -t TIS-620 > listing.txt
printf 'ผิดมากกว่า  100 ที่ หยุดแปล' | iconv -f UTF-8 -t TIS-620 >> listing.txt
cat > want.txt <<'TEXT'
t.pas:2:5: error: โทเค็นผิด
t.pas:2:8: warning: ไม่รู้จักอักขระกำหนดให้เป็นว่าง
var a: integer;
    ^  ^
t.pas:1:9: warning: ป้ายระบุยังไม่ครบ, KIND
program t;
        ^
t.pas: fatal error: ตารางสัญลักษณ์ล้น
ผิดมากกว่า  100 ที่ หยุดแปล
TEXT
"$pascal" --thai --color=never --compiler="$PWD/fake_compiler.sh" t.pas 2> err.txt
check "thai line forms: status passed on" test $? = 6
check "thai line forms" same_bytes want.txt err.txt

# A fatal error that the console has and the listing has not (the listing
# could not take it) is shown as a message all the same.
printf '%s\n' 'Compiling ...' '* fatal error * : can not write file, t.lst: No space left on device' > console.txt
: > listing.txt
printf '%s\n' 't.pas: fatal error: can not write file, t.lst: No space left on device' > want.txt
"$pascal" --color=never --compiler="$PWD/fake_compiler.sh" t.pas 2> err.txt
check "fatal error on the console only: status passed on" test $? = 6
check "fatal error on the console only" same_bytes want.txt err.txt

# Colour: the place in bold, the kind in red (error) or magenta (warning),
# the caret in green; none when told so, nor on a stream that is not a
# terminal unless always is asked for.
printf 'program t;\nlabel 10000;\nvar i: foo;\nbegin\n10000:\nend.\n' > t.pas
esc=$'\033'
cat > want.txt <<TEXT
${esc}[1mt.pas:2:7:${esc}[0m ${esc}[1;35mwarning:${esc}[0m (ISO) label > 9999
label 10000;
      ${esc}[1;32m^${esc}[0m
${esc}[1mt.pas:3:8:${esc}[0m ${esc}[1;31merror:${esc}[0m undefined identifier 'foo'
var i: foo;
       ${esc}[1;32m^${esc}[0m
TEXT
"$pascal" --color=always t.pas 2> err.txt
head -6 err.txt > got.txt
check "colour always" same_bytes want.txt got.txt
for when in never auto; do
  "$pascal" --color=$when t.pas 2> err.txt
  check "colour $when: no escape" test "$(grep -c "$esc" err.txt)" = 0
done
"$pascal" --color t.pas 2> err.txt
check "--color alone is always" grep -q "$esc" err.txt
if command -v script > /dev/null; then
  TERM=xterm script -qec "\"$pascal\" t.pas" /dev/null > err.txt < /dev/null
  check "colour auto on a terminal" grep -q "${esc}\[1;31merror:" err.txt
  TERM=dumb script -qec "\"$pascal\" t.pas" /dev/null > err.txt < /dev/null
  check "no colour on a dumb terminal" test "$(grep -c "${esc}\[" err.txt)" = 0
fi

# -l and -s: the compiler's listing, less its messages, on the standard
# output in the terminal's encoding; the messages on the standard error
# stream as always; the compiler's status.
cp "$root/tests/frontend/programs/declarations_th.utf8.pas" u.pas
iconv -f UTF-8 -t TIS-620 u.pas > tis.pas
for switch in -l -s; do
  "$bin/pascal-th" $switch tis.pas ref.asm ref.lst > /dev/null 2>&1 < /dev/null
  want=$?
  iconv -f TIS-620 -t UTF-8 ref.lst > want.txt
  "$pascal" --thai $switch u.pas > out.txt 2> err.txt
  got=$?
  check "listing $switch: status $got, want $want" test "$got" = "$want"
  check "listing $switch: on the standard output" same_bytes want.txt out.txt
  LC_ALL=C "$pascal" --thai $switch u.pas > out.txt 2> /dev/null
  check "listing $switch: raw" same_bytes ref.lst out.txt
done
rm -f u.asm
check "-l writes no assembly" test ! -e u.asm
printf 'program t;\nvar ~: integer;\nbegin\nend.\n' > t.pas
"$pascal" -l t.pas > out.txt 2> err.txt
cat > want.txt <<'TEXT'
t.pas:2:5: warning: unknown character assume blank
var ~: integer;
    ^
       5 Source lines compiled (lexical analyzer phase only).
* There are some warnings.
TEXT
check "-l: a lexical warning on the standard error stream" same_bytes want.txt err.txt
check "-l: the token after it" grep -q '^line : 2 column : 6 : :$' out.txt

# The front end's own messages in the edition's language.
"$pascal" --thai nothing.pas 2> err.txt
printf '%s\n' "pascal: error: อ่านแฟ้ม 'nothing.pas' ไม่ได้: No such file or directory" > want.txt
check "thai own message" same_bytes want.txt err.txt
LC_ALL=C "$pascal" --thai nothing.pas 2> err.txt
iconv -f UTF-8 -t TIS-620 want.txt > want.raw
check "thai own message, raw" same_bytes want.raw err.txt
"$pascal" --thai --bogus 2> err.txt
printf '%s\n' "pascal: error: ไม่รู้จักตัวเลือก '--bogus'" "pascal: ดูวิธีใช้ได้จาก 'pascal --help'" > want.txt
check "thai usage message" same_bytes want.txt err.txt
"$pascal" --thai --help > out.txt
check "thai help" grep -q '^  113      ต้นฉบับไม่ใช่ข้อความ UTF-8 หรือ TIS-620' out.txt
"$pascal" --help > out.txt
check "help: exit statuses" grep -q '^  114      the compiler, run86, asm86 or DOSBox cannot be run, or failed$' out.txt
check "help: usage" grep -q '^usage: pascal \[options\] FILE.pas$' out.txt
check "version" test "$("$pascal" --version)" = "pascal 1.0 (front end of the Ombrik Pascal compiler)"
check "temporaries removed" temporaries_gone

finish
