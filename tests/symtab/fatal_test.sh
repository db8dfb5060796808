#!/bin/bash
# Every limit of the tables ends the run with its fatal message on the console
# and in the listing, and the status number + 1; the driver reports on stdout
# how far it got before the limit (the exact capacities).
# usage: fatal_test.sh DRIVER en|th
set -u
driver=$1 edition=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# mode | status | driver's report before the fatal error | English text | Thai text
cases='
fatal-symbols|6|symbol nodes 500|symbol table overflow|ตารางสัญลักษณ์ล้น
fatal-types|7|type nodes 500|type table overflow|ตารางชนิดล้น
fatal-strings|8|string bytes 5000|string table overflow|ตารางกลุ่มอักขระล้น
fatal-strings-over|8|string bytes 4993|string table overflow|ตารางกลุ่มอักขระล้น
fatal-nesting|9|level 19|nesting too deep|ซ้อนกันมากเกินไป
fatal-labels|12|label 32767|label index overflow|ดรรชนีป้ายล้น
fatal-heap-string|15||memory overflow|หน่วยความจำล้น
fatal-heap-real|15||memory overflow|หน่วยความจำล้น
fatal-heap-set|15||memory overflow|หน่วยความจำล้น
'

while IFS='|' read -r mode expected_status report english thai; do
  [ -z "$mode" ] && continue
  if [ "$edition" = th ]; then
    printf '* ผิดร้ายแรง * : %s\n' "$thai" | iconv -f UTF-8 -t TIS-620 > "$work/expected"
  else
    printf '* fatal error * : %s\n' "$english" > "$work/expected"
  fi
  if [ -n "$report" ]; then printf '%s\n' "$report" > "$work/report"; else : > "$work/report"; fi
  "$driver" "$mode" "$work/lst" > "$work/out" 2> "$work/err"
  got=$?
  problems=""
  [ "$got" = "$expected_status" ] || problems+=" status $got (expected $expected_status)"
  cmp -s "$work/report" "$work/out" || problems+=" report '$(cat "$work/out")'"
  cmp -s "$work/expected" "$work/err" || problems+=" console text"
  cmp -s "$work/expected" "$work/lst" || problems+=" listing text"
  if [ -z "$problems" ]; then
    echo "ok   $mode"
  else
    echo "FAIL $mode:$problems"; status=1
  fi
done <<< "$cases"
exit $status
