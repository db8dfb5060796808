#!/bin/bash
# Runs each program of the table with run86 and compares its exit status and
# standard output; a run-time error must come with a message on standard
# error that names the program's source line.
# A program file is written as the core tests' golden files are: a line
# "@name" stands for the lines of name.part, the compiler's fixed lines from
# tests/core/golden or a statement's lines from PROGRAM_DIR/parts.
# Usage: run_programs.sh RUN86 TABLE PROGRAM_DIR WORK_DIR
run86=$1 table=$2 dir=$3 work=$4
core=$(cd "$(dirname "$0")/../core" && pwd)
source "$core/golden_lib.sh"
mkdir -p "$work/parts" && cd "$work" || exit 2
cp "$core"/golden/*.part "$dir"/parts/*.part parts/ || exit 2
golden=$work/parts
failures=0
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf %s "${s%"${s##*[![:space:]]}"}"; }
decode() { [ "$1" = - ] && return; printf '%b' "${1//␣/ }"; }
while IFS='|' read -r name input status output line; do
  name=$(trim "$name") input=$(trim "$input") status=$(trim "$status") output=$(trim "$output")
  line=$(trim "$line")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  decode "$input" > input.txt
  decode "$output" > want.txt
  expand "$dir/$name.asm" > "$name.asm"
  "$run86" "$name.asm" < input.txt > got.txt 2> err.txt
  got_status=$?
  if [ "$got_status" != "$status" ]; then
    echo "FAIL $name: status $got_status, want $status"; cat err.txt; failures=$((failures + 1))
  elif ! cmp -s got.txt want.txt; then
    echo "FAIL $name: output differs"; diff want.txt got.txt; failures=$((failures + 1))
  elif [ "$line" != - ] && ! grep -q "source line $line\b" err.txt; then
    echo "FAIL $name: the message does not name source line $line:"; cat err.txt; failures=$((failures + 1))
  fi
done < "$table"
[ $failures = 0 ] && echo "all programs passed" || exit 1
