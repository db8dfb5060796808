# Shared by the tolvane test scripts (sourced): a fresh working folder,
# removed at the end, and the failure flag with its report.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
