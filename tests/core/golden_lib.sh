# Helpers shared by the core test scripts (sourced).
#
# Golden files are written as the assembly lines are quoted: "\t" stands for
# a tab, a line "@name" for the lines of $golden/name.part (which may hold
# such lines too), Thai text as UTF-8. A line "..." stands for any lines
# (the code of other constructs): the lines before it must begin the file
# and the lines after it must end it.

expand_parts() {  # golden file -> its lines with every part put in
  local line
  while IFS= read -r line; do
    if [[ $line == @* ]]; then
      expand_parts "$golden/${line#@}.part"
    else
      printf '%s\n' "$line"
    fi
  done < "$1"
}

expand() {  # golden file -> the bytes it stands for
  expand_parts "$1" | sed 's/\\t/\t/g' | iconv -f UTF-8 -t TIS-620
}

check() {  # what, expected file, actual file; sets failed
  if grep -q -x -F '...' "$2"; then
    check_around_gap "$@"
  elif ! cmp -s "$2" "$3"; then
    echo "FAIL $case_name: $1 differs"
    diff "$2" "$3" | head -20
    failed=1
  fi
}

check_around_gap() {  # what, expected file with one "..." line, actual file
  local gap before after
  gap=$(grep -n -x -F '...' "$2" | head -1 | cut -d: -f1)
  before=$((gap - 1))
  after=$(($(wc -l < "$2") - gap))
  if ! cmp -s <(head -n "$before" "$2") <(head -n "$before" "$3") ||
     ! cmp -s <(tail -n "$after" "$2") <(tail -n "$after" "$3") ||
     [ "$(wc -l < "$3")" -lt $((before + after)) ]; then
    echo "FAIL $case_name: $1 differs around the gap"
    diff <(head -n "$before" "$2") <(head -n "$before" "$3") | head -10
    diff <(tail -n "$after" "$2") <(tail -n "$after" "$3") | head -10
    failed=1
  fi
}

# RESULT is an exit status (the number of errors) or F<n> for fatal error n,
# which ends the run with status n + 1.
status_of() {
  if [[ $1 == F* ]]; then echo $((${1#F} + 1)); else echo "$1"; fi
}
