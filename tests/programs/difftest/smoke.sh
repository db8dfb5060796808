#!/bin/bash
# A short run of the differential tester with a fixed seed, for CTest.
# Skipped (status 77) when python3 or Free Pascal is missing.
#
#   smoke.sh PASCAL_EN PASCAL_TH RUN86 KEEP_DIR
set -u
if [ $# -ne 4 ]; then
  echo "usage: $0 PASCAL_EN PASCAL_TH RUN86 KEEP_DIR" >&2
  exit 2
fi
for tool in python3 fpc; do
  if ! command -v $tool > /dev/null; then
    echo "$tool is not installed: the differential test against Free Pascal is skipped"
    exit 77
  fi
done
rm -rf "$4"
exec python3 "$(dirname "$0")/difftest.py" --pascal "$1" --pascal-th "$2" --run86 "$3" \
  --seed 1 --count 30 --jobs 4 --reduce-seconds 15 --keep "$4"
