#!/bin/bash
# 180 procedures of 200 local variables each: every procedure and variable
# takes a number, and the locals' table space is given back after each
# procedure, so the numbers run out (after 32767) before any table does.
echo 'program p;'
for p in $(seq 180); do
  echo "procedure q$p;"
  echo 'var'
  for v in $(seq 0 19); do
    echo "  v${v}a, v${v}b, v${v}c, v${v}d, v${v}e, v${v}f, v${v}g, v${v}h, v${v}i, v${v}j: integer;"
  done
  echo 'begin end;'
done
echo 'begin end.'
