#!/bin/bash
# The run-time checks of -r, a table of cases: each case is a program whose
# checked values at the bound pass (what it prints first) and whose first
# value outside the bound then fails with a run-time error. Each program is
# compiled with -r by both editions, which must write the same assembly
# text; run86 must print the case's output on its standard output and
# "run86: P.asm:N: run-time error ERROR" on its standard error, and end
# with the error's number as its status. With "dos" the .EXE that asm86
# makes runs under DOSBox too (`pascal dos`), with the same output and the
# message "run-time error ERROR" and CR LF, and the same status; without
# DOSBox that part is skipped with a message.
#
#   checks_test.sh BIN TABLE [dos]
#
# BIN holds pascal, pascal-en, pascal-th, run86 and asm86. The table (UTF-8;
# a Thai source is turned into TIS-620) is a list of cases, each a line
# "### NAME" and the sections "--- source", "--- input" (optional: the
# standard input), "--- output" (optional: nothing printed) and "--- error"
# (the text after "run-time error ": the number, " in source line L: " and
# the message); an empty section "--- thai" makes a source in Thai words,
# compiled by the Thai edition only. Lines before the first case are
# comments.
set -u
bin=$1 table=$2 dos=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0

if [ "$dos" = dos ] && ! command -v dosbox > /dev/null; then
  echo "DOS part skipped: dosbox is not installed (Debian package dosbox)"
  dos=
fi

iconv -f UTF-8 -t TIS-620 "$table" > "$work/table" || exit 1
awk -v dir="$work/cases" '
  /^### / { n++; name = substr($0, 5); d = sprintf("%s/%03d", dir, n); system("mkdir -p " d);
            print name > (d "/name"); close(d "/name"); out = ""; next }
  /^--- / { if (out != "") close(out); out = d "/" substr($0, 5); printf "" > out; next }
  out != "" { print >> out }
' "$work/table"

fail() {
  echo "FAIL $name: $1"
  failures=$((failures + 1))
}

# The status of a run, its standard output and the message of its error.
check_run() {
  local side=$1 status=$2 out=$3 message=$4
  local number=${error%% *}
  [ "$status" = "$number" ] || fail "$side: status $status, want $number"
  cmp -s "$out" "$case/output" || fail "$side: output $(head -c 200 "$out"), want $(head -c 200 "$case/output")"
  [ "$(cat "$message")" = "run-time error $error" ] ||
    fail "$side: message '$(head -c 300 "$message")', want 'run-time error $error'"
}

for case in "$work"/cases/*; do
  name=$(cat "$case/name")
  [ -f "$case/output" ] || : > "$case/output"
  error=$(head -1 "$case/error")
  input=/dev/null
  [ -f "$case/input" ] && input=$case/input
  rm -f "$work"/P.* "$work"/T.*
  cp "$case/source" "$work/P.PAS"
  if [ -f "$case/thai" ]; then
    cp "$case/source" "$work/T.PAS"
  elif ! "$bin/pascal-en" -r "$work/P.PAS" "$work/T.ASM" "$work/T.LST" > /dev/null 2>&1; then
    fail "pascal-en refuses the program: $(head -3 "$work/T.LST")"
    continue
  fi
  if ! "$bin/pascal-th" -r "$work/P.PAS" "$work/P.ASM" "$work/P.LST" > /dev/null 2>&1; then
    fail "pascal-th refuses the program: $(head -3 "$work/P.LST")"
    continue
  fi
  [ -f "$case/thai" ] || cmp -s "$work/P.ASM" "$work/T.ASM" || fail "the editions write different assembly text"
  "$bin/run86" "$work/P.ASM" < "$input" > "$work/run86.out" 2> "$work/run86.err"
  status=$?
  sed 's/^run86: [^:]*:[0-9]*: //' "$work/run86.err" > "$work/run86.msg"
  check_run run86 $status "$work/run86.out" "$work/run86.msg"
  if [ "$dos" = dos ]; then
    if ! "$bin/asm86" "$work/P.ASM" -o "$work/P.EXE" 2> "$work/asm86.err"; then
      fail "asm86 refuses the program: $(head -3 "$work/asm86.err")"
      continue
    fi
    (cd "$work" && "$bin/pascal" dos --raw --exe P.EXE < "$input" > dos.out 2> dos.err)
    status=$?
    if [ "$(tail -c 2 "$work/dos.err" | od -An -c | tr -d ' ')" != '\r\n' ]; then
      fail "DOS: the message does not end in CR LF"
    fi
    tr -d '\r' < "$work/dos.err" > "$work/dos.msg"
    check_run DOS $status "$work/dos.out" "$work/dos.msg"
  fi
done
count=$(ls "$work/cases" | wc -l)
[ "$count" -ge 10 ] || { echo "FAIL: only $count cases read"; exit 1; }
echo "$count cases, $failures failures"
[ $failures = 0 ]
