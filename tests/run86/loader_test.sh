#!/bin/bash
# The loader's refusals: every case of the table gives its one message line
# "run86: FILE:LINE: message" and status 3. Then every truncation of a whole
# program after each of its lines, and the program with each line left out
# in turn, must either run or be refused with a message of that form, never
# crash or hang; so must texts made of random sequences of known words.
# Usage: loader_test.sh RUN86 TABLE PROGRAM WORK_DIR
run86=$1 table=$2 program=$3 work=$4
mkdir -p "$work" || exit 2
failures=0
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf %s "${s%"${s##*[![:space:]]}"}"; }
while IFS='|' read -r name message text; do
  name=$(trim "$name")
  [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
  message=$(trim "$message") text=$(trim "$text")
  file=$work/$name.asm
  printf '%b' "$text" > "$file"
  "$run86" "$file" > "$work/out.txt" 2> "$work/err.txt" < /dev/null
  status=$?
  want="run86: $file:$message"
  if [ $status != 3 ] || [ "$(cat "$work/err.txt")" != "$want" ] || [ -s "$work/out.txt" ]; then
    echo "FAIL $name: status $status, want 3; message:"; cat "$work/err.txt"; echo "want: $want"
    failures=$((failures + 1))
  fi
done < "$table"

# Status 3 with one message line in the form FILE:LINE:; or one message line
# with the step limit (4), a machine fault (5) or a run-time error (100 to
# 109, 200 to 210); or no message and the program's own exit status (a
# damaged program may pass anything to _exit), which is no signal's.
check_damaged() {  # file, what
  timeout 20 "$run86" --steps 100000 "$1" > /dev/null 2> "$work/err.txt" < /dev/null
  local status=$?
  if [ $status = 3 ]; then
    if [ "$(wc -l < "$work/err.txt")" != 1 ] || ! grep -q "^run86: $1:[0-9][0-9]*: ." "$work/err.txt"; then
      echo "FAIL $2: message not in the form FILE:LINE:"; cat "$work/err.txt"; failures=$((failures + 1))
    fi
  elif [ -s "$work/err.txt" ]; then
    if ! { [ $status = 4 ] || [ $status = 5 ] || { [ $status -ge 100 ] && [ $status -le 109 ]; } ||
           { [ $status -ge 200 ] && [ $status -le 210 ]; }; } ||
       [ "$(wc -l < "$work/err.txt")" != 1 ] || ! grep -q '^run86: ' "$work/err.txt"; then
      echo "FAIL $2: status $status with the message:"; cat "$work/err.txt"; failures=$((failures + 1))
    fi
  elif [ $status -ge 124 ]; then
    echo "FAIL $2: status $status without a message"; failures=$((failures + 1))
  fi
}
lines=$(wc -l < "$program")
for ((n = 0; n < lines; n++)); do
  head -n "$n" "$program" > "$work/cut.asm"
  check_damaged "$work/cut.asm" "first $n lines"
  sed "$((n + 1))d" "$program" > "$work/gap.asm"
  check_damaged "$work/gap.asm" "without line $((n + 1))"
done
# Token soup: lines of words the loader knows, in random order (the same
# each run), after a valid head so that pass 2 is reached too.
head -n 22 "$program" > "$work/head.asm"
for ((n = 1; n <= 150; n++)); do
  awk -v seed="$n" 'BEGIN {
    srand(seed)
    split("mov push pop lea add sub cmp jmp je call ret rep movsb db dw dd dup ( ) [ ] + - , : ax al bx bp si di ds es " \
          "WORD BYTE PTR OFFSET $N_1 $N_2 _main _init _exit _vedevorov DGROUP _TEXT _DATA STACK segment ends proc " \
          "endp EQU end assume extrn near 0 1 -1 65535 40000 7h 1.5e+00 \047A\047 \047CON\047 ?", w, " ")
    nw = 0; for (k in w) nw++
    split("mov add sub cmp and or xor test lea push pop inc dec neg not imul idiv mul div sar shl rol rcr " \
          "jmp je jl jg jb loop call ret cwd cbw cld std movsb cmpsb stosw lodsb scasb xchg in out int", m, " ")
    nm = 0; for (k in m) nm++
    split("ax|al|ah|bx|cx|cl|dx|si|di|bp|sp|ds|es|ss|cs|0|1|-1|255|65535|\047??\047|$N_1|$N_2+1|[bx]|[bx+2]|" \
          "[bp-4]|[bp+si]|[si+di]|WORD PTR [bx]|BYTE PTR $N_2|WORD PTR es:[di]|_init|_main|_vedevorov|" \
          "OFFSET $N_1|DGROUP|$L_1|[ax]|WORD PTR 5", o, "|")
    no = 0; for (k in o) no++
    split("mov\tax,bx|add\tWORD PTR $N_2,ax|jmp\t$L_1|idiv\tcx|push\tax|pop\tbx|ret|call\t_main|" \
          "rep\tmovsb|repe\tcmpsb|in\tal,dx|out\tdx,ax|lea\tbx,$N_1|mov\tWORD PTR [bx+2],dx|sub\tsp,100|" \
          "loop\t$L_1|call\tWORD PTR [bx]|mov\tds,ax|mov\tal,BYTE PTR [bp-4]|cmp\tal,-95|xchg\tax,dx|" \
          "call\t_write_integer|call\t_writeln|call\t_new|call\t_reset|call\t_read_integer|" \
          "mov\tcx,ax|mov\tax,-32768|mov\tsp,bp|mov\tbp,sp|ret\t4|push\tbp|je\t$L_1|jl\t$L_1|neg\tax|" \
          "cwd|imul\tdx|sar\tcx,1|inc\tWORD PTR $N_2|mov\tdx,ax|mov\tax,WORD PTR [bx]|mov\tbx,ax", v, "|")
    nv = 0; for (k in v) nv++
    print "\textrn\t_write_integer:near,_writeln:near,_new:near,_reset:near,_read_integer:near"
    print "_main:"; print "$L_1:"
    for (line = 0; line < 8; line++) {
      if (rand() < 0.85) {
        print "\t" v[int(rand() * nv) + 1]
        continue
      }
      if (rand() < 0.67) {
        text = "\t" m[int(rand() * nm) + 1]
        r = rand()
        if (r < 0.8) text = text "\t" o[int(rand() * no) + 1]
        if (r < 0.6) text = text "," o[int(rand() * no) + 1]
        print text
        continue
      }
      text = (rand() < 0.5) ? "\t" : ""
      for (t = int(rand() * 5) + 1; t > 0; t--) text = text w[int(rand() * nw) + 1] ((rand() < 0.6) ? "\t" : "")
      print text
    }
    print "_TEXT\tends"; print "_DATA\tsegment"; print "$N_1\tdb\t0"; print "$N_2\tdw\t0"; print "_DATA\tends"
    print "\tend\t_vedevorov"
  }' > "$work/soup.txt"
  cat "$work/head.asm" "$work/soup.txt" > "$work/soup.asm"
  check_damaged "$work/soup.asm" "token soup $n"
done
[ $failures = 0 ] && echo "all loader cases passed" || exit 1
