#!/bin/bash
# Runs a table of whole programs that use files and the standard input, and
# checks what each prints, its exit status, its run-time error message and
# the files it leaves behind.
#
#   files_test.sh PASCAL_EN RUN86 TABLE
#   files_test.sh PASCAL_EN RUN86 TABLE dos BIN DOS_TEST
#
# On run86 every case runs twice, with its input from a file and through a
# pipe, each in a fresh folder with a fresh TMPDIR: both runs must print the
# same, as the case says. After the run the folder must hold exactly the
# files of the case's "file" sections with their contents, and TMPDIR must
# be empty (a file without a name leaves nothing). With "dos" every case is
# run by DOS_TEST (tests/dos/dos_test.sh) under DOSBox instead, with its
# input redirected from a file: it must print what run86 prints and the
# case's output, and leave the files run86 leaves.
#
# The table (UTF-8) is a list of cases, each a line "### <name>" followed by
# sections, each opened by a line "--- <section>":
#   source      the Pascal program
#   input       its standard input; "--- input unended": without the line
#               end of the last line
#   output      the whole standard output (no section: nothing)
#   terminal    the whole standard output when run86 takes its input as
#               typed at a terminal (--terminal-input, through a pipe): a
#               third run on run86
#   status      the exit status (no section: 0)
#   message     the standard error without run86's "run86: FILE:LINE: " (no
#               section: nothing)
#   file NAME   the whole contents of a file the program leaves in its folder
# Lines before the first case are comments. Blank lines at the end of a
# section are not part of it.
set -u
if [ $# -ne 3 ] && { [ $# -ne 6 ] || [ "$4" != dos ]; }; then
  echo "usage: $0 PASCAL_EN RUN86 TABLE [dos BIN DOS_TEST]" >&2
  exit 2
fi
pascal=$1 run86=$2 table=$3 mode=${4:-run86}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# One folder a case: name, source, input, output, status, message and
# files/NAME, each as written (unended.input marks an input without its
# last line end).
awk -v dir="$work" '
  function close_out() { if (out != "") close(out); out = ""; blanks = 0 }
  /^### / {
    close_out(); n++; d = dir "/" n; system("mkdir -p " d "/files")
    print substr($0, 5) > (d "/name"); close(d "/name"); section = ""; next
  }
  n > 0 && /^--- / {
    close_out(); section = substr($0, 5)
    if (section == "input unended") { section = "input"; printf "" > (d "/unended.input"); close(d "/unended.input") }
    out = section ~ /^file / ? d "/files/" substr(section, 6) : d "/" section
    printf "" > out; next
  }
  section == "" { next }
  $0 == "" { blanks++; next }
  { for (; blanks > 0; blanks--) print "" >> out; print >> out }
' "$table"
for d in "$work"/[0-9]*; do
  if [ -f "$d/unended.input" ] && [ -s "$d/input" ]; then
    printf '%s' "$(cat "$d/input")" > "$d/input.cut" && mv "$d/input.cut" "$d/input"
  fi
done

failures=0
fail() { echo "FAIL $name${how:+ ($how)}: $1"; failures=$((failures + 1)); }

# check_run DIR HOW: one run of the case in DIR, the input from a file,
# through a pipe or as from a terminal.
check_run() {
  local d=$1 run=$1/run.$2 input=/dev/null want output=$1/output
  how=$2
  mkdir "$run" "$run/tmp" "$run/folder"
  [ -f "$d/input" ] && input=$d/input
  if [ "$2" = terminal ]; then
    output=$d/terminal
    (cd "$run/folder" && cat "$input" |
      TMPDIR=$run/tmp timeout 60 "$run86" --terminal-input ../../p.asm > ../out 2> ../err)
  elif [ "$2" = pipe ]; then
    (cd "$run/folder" && cat "$input" | TMPDIR=$run/tmp timeout 60 "$run86" ../../p.asm > ../out 2> ../err)
  else
    (cd "$run/folder" && TMPDIR=$run/tmp timeout 60 "$run86" ../../p.asm < "$input" > ../out 2> ../err)
  fi
  local status=$?
  want=$(cat "$d/status" 2>/dev/null || echo 0)
  [ "$status" = "$want" ] || fail "status $status, expected $want"
  [ -f "$d/output" ] || : > "$d/output"
  cmp -s "$output" "$run/out" || fail "output differs:$(printf '\n'; diff "$output" "$run/out" | head -8)"
  [ -f "$d/message" ] || : > "$d/message"
  sed 's/^run86: [^:]*:[0-9]*: //' "$run/err" > "$run/message"
  cmp -s "$d/message" "$run/message" || fail "message: $(cat "$run/err"), expected: $(cat "$d/message")"
  [ "$(ls "$run/folder")" = "$(ls "$d/files")" ] ||
    fail "files left: $(ls "$run/folder" | tr '\n' ' '), expected: $(ls "$d/files" | tr '\n' ' ')"
  for file in "$d"/files/*; do
    [ -f "$file" ] && [ -f "$run/folder/${file##*/}" ] || continue
    cmp -s "$file" "$run/folder/${file##*/}" || fail "contents of ${file##*/}:$(printf '\n'; diff "$file" "$run/folder/${file##*/}" | head -5)"
  done
  [ -z "$(ls -A "$run/tmp")" ] || fail "left in TMPDIR: $(ls -A "$run/tmp" | tr '\n' ' ')"
  how=
}

cases=$(ls -d "$work"/[0-9]* 2>/dev/null | wc -l)
[ "$cases" -gt 0 ] || { echo "no cases in $table"; exit 1; }
for n in $(seq 1 "$cases"); do
  d=$work/$n name=$(cat "$work/$n/name") how=
  if [ "$mode" = dos ]; then
    cp "$d/source" "$d/case.pas"
    [ -f "$d/output" ] || : > "$d/output"
    bash "$6" "$5" "$d/case.pas" "$d/output" $([ -f "$d/input" ] && echo "$d/input") \
      > "$d/dos.log" 2>&1
    case $? in
      0) ;;
      77) cat "$d/dos.log"; exit 77 ;;
      *) sed 's/^/  /' "$d/dos.log"; fail "under DOS" ;;
    esac
    continue
  fi
  "$pascal" "$d/source" "$d/p.asm" "$d/p.lst" > /dev/null 2>&1 < /dev/null ||
    { fail "the compiler refuses the program: $(head -3 "$d/p.lst")"; continue; }
  check_run "$d" file
  check_run "$d" pipe
  [ -f "$d/terminal" ] && check_run "$d" terminal
done
echo "$cases cases, $failures failed"
[ "$failures" -eq 0 ]
