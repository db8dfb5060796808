#!/bin/bash
# Procedures of 200 local variables each: every procedure and variable takes
# a number, and the locals' table space is given back after each procedure,
# so the numbers run out (after 32767) before any table does.
exec bash "$(dirname "$0")/limit_program.sh" labels en over
