# Helpers shared by the core test scripts (sourced).
#
# Golden files are written as the assembly lines are quoted: "\t" stands for
# a tab, a line "@name" for the lines of $golden/name.part (which may hold
# such lines too), Thai text as UTF-8.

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
  if ! cmp -s "$2" "$3"; then
    echo "FAIL $case_name: $1 differs"
    diff "$2" "$3" | head -20
    failed=1
  fi
}

# RESULT is an exit status (the number of errors) or F<n> for fatal error n,
# which ends the run with status n + 1.
status_of() {
  if [[ $1 == F* ]]; then echo $((${1#F} + 1)); else echo "$1"; fi
}
