#!/bin/bash
# The "-s" listing sections against their golden files (kept in UTF-8; the
# Thai edition writes TIS-620), and no section at all while none is due.
# usage: listing_test.sh DRIVER en|th GOLDEN_DIR
set -u
driver=$1 edition=$2 golden=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

for section in predefined block; do
  if ! "$driver" "$section" "$work/$section.lst"; then
    echo "FAIL $section: driver failed"; status=1; continue
  fi
  if [ "$edition" = th ]; then
    iconv -f UTF-8 -t TIS-620 "$golden/$section-th.txt" > "$work/$section.expected"
  else
    cp "$golden/$section-en.txt" "$work/$section.expected"
  fi
  if cmp -s "$work/$section.expected" "$work/$section.lst"; then
    echo "ok   $section"
  else
    echo "FAIL $section: listing differs from $section-$edition.txt"
    diff <(iconv -f TIS-620 -t UTF-8 "$work/$section.expected") \
         <(iconv -f TIS-620 -t UTF-8 "$work/$section.lst") | head -20
    status=1
  fi
done

# Without the switch, or once an error has been counted, nothing is written.
if "$driver" silent "$work/silent.lst" && [ ! -s "$work/silent.lst" ]; then
  echo "ok   silent"
else
  echo "FAIL silent: a section was written"; status=1
fi
exit $status
