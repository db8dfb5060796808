#!/bin/bash
# Writes a program that takes one of the compiler's fixed pools or counters
# exactly to its capacity ("fit") or one step past it ("over").
#
# usage: limit_program.sh KIND en|th fit|over
#   symbols  global integer variables up to the 500th symbol node
#   types    global variables of type array[1..1] of integer (an array node
#            and an index subrange node each) up to the 500th type node
#   strings  global variables with long names up to the 5000th string byte
#   nesting  procedures nested down to level 19 (one more is level 20)
#   labels   procedures with 200 local variables each, whose numbers run up
#            to 32767 (locals are released after each procedure, names stay)
#
# What the standard identifiers take before the program starts: 54 symbol
# nodes and 311 string bytes in the English edition, 108 nodes and 827 bytes
# in the Thai edition; 6 type nodes in both. The program name P takes one
# more node and 2 bytes.
set -eu
kind=$1 edition=$2 variant=$3
if [ "$edition" = th ]; then std_nodes=108 std_bytes=827; else std_nodes=54 std_bytes=311; fi
extra=0
[ "$variant" = over ] && extra=1

echo 'program p;'
case $kind in
symbols)
  echo 'var'
  for i in $(seq $((500 - std_nodes - 1 + extra))); do echo "  v$i: integer;"; done
  ;;
types)
  echo 'var'
  for i in $(seq $(((500 - 6) / 2 + extra))); do echo "  a$i: array[1..1] of integer;"; done
  ;;
strings)
  # names of 255 characters (256 bytes with the terminator), then one name
  # that ends exactly on the last byte, or one byte past it
  spare=$((5000 - std_bytes - 2))
  echo 'var'
  for i in $(seq $((spare / 256))); do
    printf '  n%03d%s: integer;\n' "$i" "$(printf 'x%.0s' $(seq 251))"
  done
  rest=$((spare % 256 - 1 + extra))
  printf '  z%s: integer;\n' "$(printf 'y%.0s' $(seq $((rest - 1))))"
  ;;
nesting)
  depth=$((18 + extra))
  for i in $(seq $depth); do echo "procedure q$i;"; done
  for i in $(seq $depth); do echo 'begin end;'; done
  ;;
labels)
  # P takes 3; each procedure takes one number and one per variable:
  # 163 procedures of 200 variables end at 3 + 163 * 201 = 32766, and a
  # last procedure takes 32767 (plus 32768 for a variable when "over").
  for p in $(seq 163); do
    echo "procedure q$p;"
    echo 'var'
    for v in $(seq 0 19); do
      echo "  v${v}a, v${v}b, v${v}c, v${v}d, v${v}e, v${v}f, v${v}g, v${v}h, v${v}i, v${v}j: integer;"
    done
    echo 'begin end;'
  done
  echo 'procedure last;'
  [ "$extra" = 1 ] && echo 'var one_more: integer;'
  echo 'begin end;'
  ;;
*)
  echo "unknown kind $kind" >&2
  exit 1
  ;;
esac
echo 'begin end.'
