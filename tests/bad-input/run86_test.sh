#!/bin/bash
# run86 on assembly texts its loader must refuse: every case of the table
# gives exactly its one message line and status 3, and nothing on standard
# output. Then hostile files: a binary file, and a whole program after 10 MB
# of comment lines or after a comment line of 1 MB, which runs as it does
# alone.
#   run86_test.sh RUN86 TABLE PROGRAM
set -uo pipefail
export LC_ALL=C
run86=$(realpath "$1") table=$(realpath "$2") program=$(realpath "$3")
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
# ends NAME STATUS STDERR STDOUT_FILE: the run of NAME.asm
ends() {
  timeout 60 "$run86" "$1.asm" < /dev/null > out.txt 2> err.txt
  status=$?
  if [ $status = "$2" ] && [ "$(cat err.txt)" = "$3" ] && cmp -s out.txt "$4"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $1: status $status, want $2; message:"; cat err.txt; echo "want: $3"
  fi
}
timeout 60 "$run86" "$program" < /dev/null > alone.txt 2>&1 || { echo "FAIL: $program does not run"; exit 1; }
{ printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00\x3e\x00\x01\x00\x00\x00'
  awk 'BEGIN { srand(7); for (n = 0; n < 4000; n++) printf "%c", int(rand() * 256) }'; } > binary.asm
ends binary 3 "run86: binary.asm:1: NUL byte in the line" /dev/null
{ awk 'BEGIN { line = sprintf("; %331s", ""); gsub(/ /, "x", line); for (n = 0; n < 30000; n++) print line }'
  cat "$program"; } > ten_mb.asm
ends ten_mb 0 "" alone.txt
{ printf '; '; head -c 1000000 /dev/zero | tr '\0' x; printf '\n'; cat "$program"; } > one_mb_line.asm
ends one_mb_line 0 "" alone.txt

echo "$passed passed, $failed failed"
[ $failed = 0 ]
