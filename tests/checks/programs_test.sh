#!/bin/bash
# Every program of tests/programs and examples compiled with -r: it must
# print what it prints unchecked and end as it ends unchecked, on run86 with
# its NAME.in as input. The programs listed in checked_errors.txt test on
# purpose what ISO 7185 calls an error (a wrapping sum, a write width of 0,
# a CASE selector that matches no label): checked, each must end with the
# run-time error the list gives, after printing the beginning of what it
# prints unchecked.
#
#   programs_test.sh BIN LIST SOURCE...
set -u
bin=$1 list=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0 count=0

fail() {
  echo "FAIL $name: $1"
  failures=$((failures + 1))
}

for source in "$@"; do
  name=$(basename "$source" .pas)
  name=${name%.utf8}
  count=$((count + 1))
  if [[ $source == *.utf8.pas ]]; then
    iconv -f UTF-8 -t TIS-620 "$source" > "$work/P.PAS" || { fail "cannot convert"; continue; }
  else
    cp "$source" "$work/P.PAS"
  fi
  input=${source%.pas}.in
  [ -f "$input" ] || input=/dev/null
  "$bin/pascal-th" "$work/P.PAS" "$work/u.asm" "$work/u.lst" > /dev/null 2>&1 || { fail "does not compile"; continue; }
  "$bin/pascal-th" -r "$work/P.PAS" "$work/c.asm" "$work/c.lst" > /dev/null 2>&1 || { fail "does not compile with -r"; continue; }
  (cd "$work" && "$bin/run86" u.asm < "$input" > u.out 2> u.err)
  unchecked=$?
  (cd "$work" && "$bin/run86" c.asm < "$input" > c.out 2> c.err)
  checked=$?
  want=$(awk -v n="$name" '$1 == n { $1 = ""; print substr($0, 2) }' "$list")
  if [ -z "$want" ]; then
    [ $checked = $unchecked ] || fail "status $checked with -r, $unchecked without: $(head -c 300 "$work/c.err")"
    cmp -s "$work/u.out" "$work/c.out" || fail "prints otherwise with -r"
  else
    message=$(sed 's/^run86: [^:]*:[0-9]*: //' "$work/c.err")
    [ "$message" = "run-time error $want" ] || fail "'$message' with -r, want 'run-time error $want'"
    [ $checked = "${want%% *}" ] || fail "status $checked with -r, want ${want%% *}"
    cmp -s "$work/c.out" <(head -c "$(stat -c %s "$work/c.out")" "$work/u.out") ||
      fail "prints with -r what it does not print unchecked"
  fi
done
[ $count -ge 40 ] || { echo "FAIL: only $count programs"; exit 1; }
echo "$count programs, $failures failures"
[ $failures = 0 ]
