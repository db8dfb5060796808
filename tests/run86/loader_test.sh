#!/bin/bash
# The loader's refusals: every case of the table gives its one message line
# "run86: FILE:LINE: message" and status 3. Then every truncation of a whole
# program after each of its lines, and the program with each line left out
# in turn, must either run or be refused with a message of that form, never
# crash or hang.
# Usage: loader_test.sh RUN86 TABLE PROGRAM WORK_DIR
run86=$1 table=$2 program=$3 work=$4
mkdir -p "$work" || exit 2
failures=0
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf %s "${s%"${s##*[![:space:]]}"}"; }
while IFS='|' read -r name message text; do
  name=$(trim "$name")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  message=$(trim "$message") text=$(trim "$text")
  file=$work/$name.asm
  printf '%b' "$text" > "$file"
  "$run86" "$file" > "$work/out.txt" 2> "$work/err.txt" < /dev/null
  status=$?
  want="run86: $file:$message"
  if [ $status != 3 ] || [ "$(cat "$work/err.txt")" != "$want" ] || [ -s "$work/out.txt" ]; then
    echo "FAIL $name: status $status, want 3; message:"; cat "$work/err.txt"; echo "want: $want"
    failures=$((failures + 1))
  fi
done < "$table"

# Status 0 with no message, or status 3 with one message line in the form.
check_damaged() {  # file, what
  timeout 20 "$run86" --steps 100000 "$1" > /dev/null 2> "$work/err.txt" < /dev/null
  local status=$?
  if [ $status = 3 ]; then
    if [ "$(wc -l < "$work/err.txt")" != 1 ] || ! grep -q "^run86: $1:[0-9][0-9]*: ." "$work/err.txt"; then
      echo "FAIL $2: message not in the form FILE:LINE:"; cat "$work/err.txt"; failures=$((failures + 1))
    fi
  elif [ $status -ge 124 ] || [ $status = 1 ] || [ $status = 2 ]; then
    echo "FAIL $2: status $status"; cat "$work/err.txt"; failures=$((failures + 1))
  fi
}
lines=$(wc -l < "$program")
for ((n = 0; n < lines; n++)); do
  head -n "$n" "$program" > "$work/cut.asm"
  check_damaged "$work/cut.asm" "first $n lines"
  sed "$((n + 1))d" "$program" > "$work/gap.asm"
  check_damaged "$work/gap.asm" "without line $((n + 1))"
done
[ $failures = 0 ] && echo "all loader cases passed" || exit 1
