#!/bin/bash
# The Vim files of the editor kit: vim -es detects a sample's file type,
# colours its words of both editions by the syntax made from the compilers'
# tables, and the compiler file's errorformat reads the front end's
# messages into the quickfix list.
# usage: vim_test.sh BUILD_DIR
set -u
build=$1
if ! command -v vim > /dev/null; then
  echo "vim is not installed (Debian package vim): the Vim files are not tested"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

cat > "$work/sample.pas" <<'PAS'
program sample(output);
{ a comment: begin }
var n: integer; เริ่มต้น: จำนวนเต็ม;
เริ่ม
  n := 12;
  writeln('it''s', n, maxint, จริง)
จบ.
PAS

# Line, byte column (Vim's), and the syntax group expected there.
cat > "$work/expected_syntax" <<'TXT'
ombrikpascal
1:1 ombrikpascalReserved
1:9 
2:3 ombrikpascalComment
3:8 ombrikpascalType
3:17 
3:44 ombrikpascalType
4:1 ombrikpascalReserved
5:8 ombrikpascalNumber
6:3 ombrikpascalRoutine
6:11 ombrikpascalString
6:24 ombrikpascalConstant
6:32 ombrikpascalConstant
7:1 ombrikpascalReserved
TXT

cat > "$work/syntax.vim" <<VIM
filetype plugin on
syntax on
edit $work/sample.pas
let out = [&filetype]
for [l, c] in [[1,1],[1,9],[2,3],[3,8],[3,17],[3,44],[4,1],[5,8],[6,3],[6,11],[6,24],[6,32],[7,1]]
  call add(out, l . ':' . c . ' ' . synIDattr(synID(l, c, 1), 'name'))
endfor
call writefile(out, '$work/syntax')
qa!
VIM
vim -N -u NONE -i NONE -es --cmd "set rtp^=$build/editors/vim" -S "$work/syntax.vim" < /dev/null
if ! diff "$work/expected_syntax" "$work/syntax"; then
  echo "FAIL: the syntax groups of the sample"
  failures=$((failures + 1))
fi

# The front end's messages for a program with an error and a warning (the
# tab before "total" moves it to column 9 as Vim's %v counts).
printf 'program demo(output);\nvar count: integer;\n\ttotal: intger;\nbegin\n  count := 1;;\n  writeln(count)\nend.\n' \
  > "$work/demo.pas"
(cd "$work" && "$build/pascal" --color=never demo.pas 2> messages > /dev/null)
cat > "$work/expected_quickfix" <<'TXT'
demo.pas 3 16 1 e undefined identifier 'intger'
demo.pas 5 13 1 w (ISO) consecutive ; not permitted
TXT
cat > "$work/quickfix.vim" <<VIM
cd $work
compiler ombrikpascal
cgetfile messages
let out = []
for e in getqflist()
  if e.valid
    call add(out, join([bufname(e.bufnr), e.lnum, e.col, e.vcol, e.type, e.text]))
  endif
endfor
call add(out, &makeprg)
call writefile(out, '$work/quickfix')
qa!
VIM
vim -N -u NONE -i NONE -es --cmd "set rtp^=$build/editors/vim" -S "$work/quickfix.vim" < /dev/null
echo "pascal --color=never  %:S" >> "$work/expected_quickfix"
if ! diff "$work/expected_quickfix" "$work/quickfix"; then
  echo "FAIL: the quickfix list of the front end's messages"
  failures=$((failures + 1))
fi
echo "$failures failures"
[ "$failures" = 0 ]
