#!/bin/bash
# Runs the bundled assembly programs of the table and compares their output.
# Usage: examples_test.sh RUN86 TABLE TOP_DIR WORK_DIR
run86=$1 table=$2 top=$3 work=$4
mkdir -p "$work" || exit 2
failures=0
while IFS='|' read -r file output; do
  file=$(echo $file)
  [ -z "$file" ] || [ "${file:0:1}" = '#' ] && continue
  output=$(echo "$output" | sed 's/^ *//; s/ *$//; s/␣/ /g')
  printf '%b' "$output" > "$work/want.txt"
  "$run86" "$top/$file" > "$work/got.txt" 2> "$work/err.txt" < /dev/null
  status=$?
  if [ $status != 0 ] || [ -s "$work/err.txt" ] || ! cmp -s "$work/want.txt" "$work/got.txt"; then
    echo "FAIL $file: status $status"; cat "$work/err.txt"; diff "$work/want.txt" "$work/got.txt"
    failures=$((failures + 1))
  fi
done < "$table"
[ $failures = 0 ] && echo "all examples passed" || exit 1
