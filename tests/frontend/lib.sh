# Shared by the front end's tests. Usage of every test script:
#   TEST.sh BIN_DIR TEST_DIR SOURCE_ROOT
# BIN_DIR holds pascal, pascal-en, pascal-th and run86. Each script works in
# a directory of its own made by mktemp, with TMPDIR pointing into it, so
# that the front end's temporary directories can be seen to go away.
set -u
bin=$1 here=$2 root=$3
pascal=$bin/pascal
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR" "$work/user"
cd "$work/user" || exit 2
export LC_ALL=C.UTF-8
failures=0 passes=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }
# check NAME COMMAND...: the command must succeed.
check() {
  local name=$1
  shift
  if "$@"; then pass; else fail "$name"; fi
}
# Every temporary directory of the front end has been removed.
temporaries_gone() { [ -z "$(ls -A "$TMPDIR")" ]; }
# Byte comparison that shows both sides when they differ.
same_bytes() {
  cmp -s "$1" "$2" && return 0
  echo "--- $1"; od -c "$1" | head -20; echo "--- $2"; od -c "$2" | head -20
  return 1
}
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
