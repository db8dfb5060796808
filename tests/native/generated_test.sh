#!/bin/bash
# The random-program tester's programs (tests/programs/difftest/gen.py),
# each compiled by pascal-en and run interpreted and natively by
# run86_both.sh, which fails on any difference. Skipped (status 77) without
# python3.
#
#   generated_test.sh PASCAL_EN FIRST_SEED COUNT
set -u
pascal_en=$1 first=$2 count=$3
here=$(cd "$(dirname "$0")" && pwd)
gen=$here/../programs/difftest/gen.py
command -v python3 > /dev/null || { echo "python3 is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failures=0
for seed in $(seq "$first" $((first + count - 1))); do
  python3 "$gen" "$seed" > p.pas || { echo "FAIL gen.py $seed"; failures=$((failures + 1)); continue; }
  "$pascal_en" p.pas p.asm p.lst > /dev/null 2>&1
  status=$?
  [ $status = 0 ] || { echo "FAIL seed $seed: pascal-en status $status"; failures=$((failures + 1)); continue; }
  "$here/run86_both.sh" --steps 200000000 p.asm < /dev/null > run.out 2> run.err
  [ $? = 99 ] && { echo "FAIL seed $seed:"; head -5 run.err; failures=$((failures + 1)); }
done
echo "$count programs from seed $first, $failures failed"
[ $failures = 0 ]
