#!/bin/bash
# The front end runs the compiler with -b: a program past the DOS
# compiler's capacities compiles and runs through it, and the compiler's
# command line starts with -b, then -r (the run-time checks, left out with
# --no-check), before -s or -l.
#
# usage: front_end_test.sh PASCAL ROOT
set -u
pascal=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

python3 "$root/tests/capacity/big_program.py" elseif 200 > chain.pas
got=$("$pascal" run -v --color=never chain.pas 2> err.txt)
status=$?
[ $status = 0 ] || fail "pascal run of 200 ELSE IFs: status $status: $(cat err.txt)"
[ "$got" = '    400' ] || fail "pascal run of 200 ELSE IFs printed \"$got\""
[ "$(grep -c -x "     209 Source lines compiled." err.txt)" = 1 ] || fail "pascal run: console \"$(cat err.txt)\""

# A stand-in compiler that writes its arguments into the listing's place.
cat > compiler.sh <<'SCRIPT'
#!/bin/bash
printf '%s\n' "${@:1:$#-3}" > "$(dirname "$0")/arguments.txt"
: > "${@: -1}"
SCRIPT
chmod +x compiler.sh
for listing in "" -s -l; do
  "$pascal" --compiler="$PWD/compiler.sh" $listing chain.pas > /dev/null 2>&1
  expected=$(printf '%s\n' -b -r $listing)
  [ "$(cat arguments.txt)" = "$expected" ] || fail "pascal $listing: compiler switches \"$(cat arguments.txt)\""
  "$pascal" --compiler="$PWD/compiler.sh" --no-check $listing chain.pas > /dev/null 2>&1
  expected=$(printf '%s\n' -b $listing)
  [ "$(cat arguments.txt)" = "$expected" ] ||
    fail "pascal --no-check $listing: compiler switches \"$(cat arguments.txt)\""
done
echo "front end with -b: $failures failed"
[ $failures = 0 ]
