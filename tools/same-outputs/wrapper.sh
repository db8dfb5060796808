#!/bin/bash
# Stand-in for @NAME@ while record.sh runs the suite: keeps its input, then
# runs the real program with the same arguments and standard input.
corpus=@CORPUS@
real="$0.real"
keep() {  # keep FILE DIR [EXTRA]: copy under its hash
  local h
  h=$(cat "$1" ${3:+"$3"} 2> /dev/null | sha1sum | cut -c1-16)
  cp "$1" "$corpus/$2/$h" 2> /dev/null
  echo "$h"
}
first_file() {
  for a in "$@"; do
    case $a in -*) continue ;; esac
    [ -f "$a" ] && echo "$a"
    return
  done
}
case @NAME@ in
  pascal-en|pascal-th)
    src=$(first_file "$@")
    [ -n "$src" ] && keep "$src" src > /dev/null ;;
  tolvane)
    src=$(first_file "$@")
    [ -n "$src" ] && keep "$src" grm > /dev/null ;;
  asm86)
    for a in "$@"; do [[ $a == *.asm && -f $a ]] && keep "$a" asm > /dev/null; done ;;
  run86)
    asm=
    opts=()
    for a in "$@"; do
      if [[ -f $a && -z $asm ]]; then asm=$a; else opts+=("$a"); fi
    done
    if [ -n "$asm" ]; then
      h=$(keep "$asm" asm)
      run=$corpus/run/$h-$$-$RANDOM
      mkdir -p "$run"
      cp "$asm" "$run/prog.asm"
      printf '%s\n' ${opts[@]+"${opts[@]}"} > "$run/options"
      if [ -f /dev/stdin ]; then
        # copied by name: reading fd 0 here would take the input from run86
        cp "$(readlink -f /proc/$$/fd/0)" "$run/stdin" 2> /dev/null
      elif [ -p /dev/stdin ]; then
        tee "$run/stdin" | "$real" "$@"
        exit "${PIPESTATUS[1]}"
      fi
    fi ;;
esac
exec "$real" "$@"
