#!/bin/bash
# The front end as a learner meets it: the cases of learner_cases.txt, each
# a source, its standard input, the exact text of the standard error stream
# (colour off, UTF-8) and the exit status; the program's output where the
# case gives it. A case with a signal sends it to pascal once the program
# has started its endless loop (see learner_cases.txt).
. "$(dirname "$0")/lib.sh"

# The times and counts of -v notes stand as "#": "compiled in # ms".
steady_times() {
  sed -E '/^pascal: note: /s/[0-9][0-9.]* /# /g' "$1"
}

# Runs pascal with the case's options, sending the signal (if any) once the
# program wrote "started" and was given the line it then waits for.
run_pascal() {
  if [ -z "$signal" ]; then
    # shellcheck disable=SC2086
    "$pascal" --color=never $options < in.txt > out.txt 2> err.txt
    return
  fi
  rm -f feed.fifo out.txt && mkfifo feed.fifo
  set -m  # a job of its own, which takes SIGINT
  # shellcheck disable=SC2086
  "$pascal" --color=never $options < feed.fifo > out.txt 2> err.txt &
  local pid=$!
  exec 3> feed.fifo
  echo x >&3
  for _ in $(seq 200); do grep -q started out.txt 2> /dev/null && break; sleep 0.05; done
  echo >&3
  sleep 0.3
  kill -s "$signal" $pid
  wait $pid
  local status=$?
  exec 3>&-
  set +m
  return $status
}

# A section's text without the blank lines at its end.
trimmed() {
  local text=$1
  while [[ $text == *$'\n' ]]; do text=${text%$'\n'}; done
  [ -z "$text" ] || printf '%s\n' "$text"
}

finish_case() {
  [ -n "$name" ] || return 0
  trimmed "$source" > t.pas
  trimmed "$input" > in.txt
  trimmed "$stderr" > want.txt
  run_pascal
  local got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, want $status"
  steady_times err.txt > got.txt
  check "$name: standard error" same_bytes want.txt got.txt
  if [ -n "$stdout" ]; then
    trimmed "$stdout" > want.txt
    check "$name: output" same_bytes want.txt out.txt
  fi
  check "$name: temporaries removed" temporaries_gone
  rm -f t.asm
}

name=
while IFS= read -r line; do
  if [[ $line == '### '* ]]; then
    finish_case
    IFS='|' read -r name status signal options <<< "${line#'### '}"
    name=$(echo $name) status=$(echo $status) signal=$(echo $signal) options=$(echo $options)
    source= input= stderr= stdout= part=source
  elif [ -z "$name" ] || [[ $line == '#'* ]]; then
    continue  # a comment
  elif [[ $line == '--- '* ]]; then
    part=${line#'--- '}
  else
    case $part in
      source) source+="$line"$'\n' ;;
      input) input+="$line"$'\n' ;;
      stderr) stderr+="$line"$'\n' ;;
      stdout) stdout+="$line"$'\n' ;;
    esac
  fi
done < "$here/learner_cases.txt"
finish_case
finish
