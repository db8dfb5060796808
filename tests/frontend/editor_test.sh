#!/bin/bash
# An editor's error parser finds every message form the front end prints:
# vim's errorformat for gcc ("%f:%l:%c: %m" and "%f:%l: %m", and vim's
# default, which holds them) reads compile errors, warnings, notes and
# run-time errors, and its quickfix list names the .pas file and the line
# (and the column, where the message has one).
. "$(dirname "$0")/lib.sh"
command -v vim > /dev/null || { echo "skipped: vim is not installed (Debian package vim)"; exit 77; }

printf 'program t(output);\nconst c = 5;\nvar i: foo;\nbegin\n  c := 6;\n  writeln(1)\n  writeln(2)\nend.\n' > t.pas
printf 'program d(output);\nvar i: integer;\nbegin\n  i := 0;\n  writeln(1 div i)\nend.\n' > d.pas
printf 'program w(output);\nvar ~: integer;\nbegin\nend.\n' > w.pas
{
  "$pascal" --color=never t.pas
  "$pascal" --color=never w.pas
  "$pascal" run --color=never d.pas
  "$pascal" run --color=never --thai d.pas
} > /dev/null 2> messages.txt < /dev/null

# The valid entries of the quickfix list: FILE:LINE:COLUMN TEXT.
quickfix() {
  vim -es -N -u NONE -i NONE "$@" \
    -c 'cgetfile messages.txt' \
    -c "call writefile(map(filter(getqflist(), 'v:val.valid'), 'bufname(v:val.bufnr) . \":\" . v:val.lnum . \":\" . v:val.col . \" \" . v:val.text'), 'quickfix.txt')" \
    -c 'qa!' < /dev/null
}
cat > want.txt <<'TEXT'
t.pas:3:8 error: undefined identifier 'foo'
t.pas:5:5 error: invalid identifier usage 'c'
t.pas:5:9 note: assign type mismatch or not allow
t.pas:7:3 error: syntax error
t.pas:6:13 note: expected ';' here, before the statement on the next line
w.pas:2:5 warning: unknown character assume blank
w.pas:2:6 error: syntax error
d.pas:5:0 error: division by zero (run-time error 200)
d.pas:5:0 error: หารด้วยศูนย์ (ที่ผิดขณะทำงาน 200)
TEXT
quickfix -c 'set errorformat=%f:%l:%c:\ %m,%f:%l:\ %m'
check "gcc's errorformat: every message, its file and line" same_bytes want.txt quickfix.txt
# vim's default takes "%f:%l:%m", the text then keeps its blank: the
# places are the same
rm -f quickfix.txt
quickfix
cut -d' ' -f1 want.txt > want_places.txt
cut -d' ' -f1 quickfix.txt > places.txt
check "vim's default errorformat: every message, its file and line" same_bytes want_places.txt places.txt
finish
