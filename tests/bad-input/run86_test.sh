#!/bin/bash
# run86 on assembly texts its loader must refuse: every case of the table
# gives exactly its one message line and status 3, and nothing on standard
# output.
#   run86_test.sh RUN86 TABLE
set -uo pipefail
export LC_ALL=C
run86=$(realpath "$1") table=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
passed=0 failed=0
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf %s "${s%"${s##*[![:space:]]}"}"; }
while IFS='|' read -r name message text; do
  name=$(trim "$name")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  message=$(trim "$message") text=$(trim "$text")
  printf '%b' "$text" > "$name.asm"
  timeout 20 "$run86" "$name.asm" < /dev/null > out.txt 2> err.txt
  status=$?
  if [ $status = 3 ] && [ "$(cat err.txt)" = "run86: $name.asm:$message" ] && [ ! -s out.txt ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: status $status, want 3; message:"; cat err.txt; echo "want: run86: $name.asm:$message"
  fi
done < "$table"
echo "$passed passed, $failed failed"
[ $failed = 0 ]
