#!/bin/bash
# Runs the cases of an instruction table with run86. A case is the body of
# the main program and, if it needs them, routines (placed before the main
# program) and global data lines, written in the compiler's line forms ("\t"
# for a tab); the script puts them in the compiler's program frame and adds
# the routine SHOW, which writes ax as WRITELN(V) of an integer does. A body
# line "SHOW" stands for the call SHOW(ax) as the compiler writes it. Every
# "call\t_name" of the case gets its extrn line.
#
# Case table: lines beginning with "#" are comments; "=== name", then sections "--- routines", "--- main",
# "--- data", "--- options" (run86 options), "--- shows" (the values that
# SHOW writes, one a line, each in a field of 7 on a line of its own),
# "--- status" (expected exit status, 0 if not given) and "--- stderr" (texts
# that standard error must contain, one a line; it must be empty for
# status 0).
# Usage: cpu_test.sh RUN86 TABLE WORK_DIR
run86=$1 table=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") work=$3
golden=$(cd "$(dirname "$0")/../core/golden" && pwd)
source "$golden/../golden_lib.sh"
mkdir -p "$work" && cd "$work" || exit 2

show_routine='$N_901\tEQU\t[bp+6]\t;V
; source line 1
$N_900\tproc\tnear\t;SHOW
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,$W_900
; source line 1
\tlea\tbx,$N_901\t;V
\tmov\tax,WORD PTR [bx]
\tlea\tbx,$N_2\t;OUTPUT
\tpush\tbx
\tpush\tax
\tmov\tax,7
\tpush\tax
\tcall\t_write_integer
\tcall\t_writeln
\tmov\tsp,bp
\tpop\tbp
\tret\t4
$N_900\tendp\t;SHOW
$W_900\tEQU\t0'

# Bytes of the data lines of a case: dw 2, dd 4, db N dup(...) N, db 1.
data_bytes() {
  awk -F'\\\\t' '{ for (i = 1; i <= NF; i++) if ($i == "dw") n += 2; else if ($i == "dd") n += 4;
                   else if ($i == "db") { if ($(i+1) ~ / dup\(/) { split($(i+1), a, " "); n += a[1] } else n += 1 } }
                 END { print n + 0 }' "$1"
}

with_show_calls() {  # file -> its lines with each SHOW line made the call
  awk '$0 != "SHOW" { print; next }
       { print "\\tpush\\tax"; print "\\tpush\\tbp\\t;static link"; print "\\tcall\\t$N_900\\t;SHOW" }' "$1"
}

make_program() {  # case directory -> the program's lines in golden notation
  local d=$1 bytes
  bytes=$(data_bytes "$d/data")
  echo '@head'
  printf '%s\n' "$show_routine"
  with_show_calls "$d/routines"
  echo '; source line 1'
  echo '@main_prologue_3'
  with_show_calls "$d/main"
  echo '@main_epilogue_3'
  { echo '\tcall\t_write_integer'; echo '\tcall\t_writeln'; cat "$d/routines" "$d/main"; } |
    grep -o '\\tcall\\t_[a-z_]*' | sed 's/.*\\t//' | awk '!seen[$0]++ { print "\\textrn\\t" $0 ":near" }'
  echo '_DATA\tsegment'
  echo '@std_files'
  cat "$d/data"
  echo '_main_data_end\tdb\t0'
  echo '_DATA\tends'
  echo "STACK\tsegment\tpara stack 'STACK'"
  echo "\tdb\t$((64793 - bytes)) dup(?)"
  echo 'STACK\tends'
  echo '\tend\t_vedevorov'
}

failures=0 count=0
run_case() {
  local name=$1 d=$work/$1 status
  [ -z "$name" ] && return
  count=$((count + 1))
  make_program "$d" > "$d/program.golden"
  expand "$d/program.golden" > "$d/$name.asm"
  # shellcheck disable=SC2046
  "$run86" $(cat "$d/options") "$d/$name.asm" > "$d/got.txt" 2> "$d/err.txt" < /dev/null
  status=$?
  while read -r v; do [ -n "$v" ] && printf '%7d\n' "$v"; done < "$d/shows" > "$d/want.txt"
  local want_status
  want_status=$(cat "$d/status")
  if [ "$status" != "${want_status:-0}" ]; then
    echo "FAIL $name: status $status, want ${want_status:-0}"; cat "$d/err.txt"; failures=$((failures + 1)); return
  fi
  if ! cmp -s "$d/got.txt" "$d/want.txt"; then
    echo "FAIL $name: standard output differs"; diff "$d/want.txt" "$d/got.txt"; failures=$((failures + 1)); return
  fi
  while IFS= read -r text; do
    [ -z "$text" ] && continue
    if ! grep -q -F -- "$text" "$d/err.txt"; then
      echo "FAIL $name: standard error lacks \"$text\":"; cat "$d/err.txt"; failures=$((failures + 1)); return
    fi
  done < "$d/stderr"
  if [ "${want_status:-0}" = 0 ] && [ -s "$d/err.txt" ]; then
    echo "FAIL $name: unexpected standard error:"; cat "$d/err.txt"; failures=$((failures + 1))
  fi
}

current='' section=''
while IFS= read -r line; do
  if [[ $line == '=== '* ]]; then
    run_case "$current"
    current=${line#=== }
    rm -rf "${work:?}/$current" && mkdir -p "$work/$current"
    for s in routines main data options shows status stderr; do : > "$work/$current/$s"; done
    section=main
  elif [[ $line == '--- '* ]]; then
    section=${line#--- }
  elif [[ $line == '#'* ]]; then
    continue
  elif [ -n "$current" ]; then
    printf '%s\n' "$line" >> "$work/$current/$section"
  fi
done < "$table"
run_case "$current"
[ $failures = 0 ] && echo "all $count cases passed" || { echo "$failures of $count cases failed"; exit 1; }
