#!/bin/bash
# The grammar reader's parse driver is tolvane's own output for the reader's
# grammar. Runs the built tolvane on that grammar with the reader's stack size
# of 8 and checks that the committed parser and header files come out again
# byte for byte.
#   bootstrap_test.sh TOLVANE GRAMMAR COMMITTED_DIR
set -u
tolvane=$(realpath "$1")
grammar=$2
committed=$3

source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"
cd "$work" || exit 1

printf '8\n' | "$tolvane" -s "$grammar" > progress 2> console
status=$?
if [ "$status" != 0 ]; then
  fail "tolvane ended with status $status"
  cat console
fi
for file in llparse.c llparse.h; do
  if ! cmp -s "$committed/$file" "$file"; then
    fail "$file differs from the committed copy"
    diff "$committed/$file" "$file" | head -40
  fi
done
# The reader's grammar has no conflicts.
if grep -q 'conflict' console tolvane.lst; then
  fail "conflicts in the reader's grammar"
fi
[ "$failed" = 0 ] && echo "passed: the reader's parser reproduced"
exit "$failed"
