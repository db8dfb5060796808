# The table of examples.txt, shared by the example tests. A line that begins
# with "examples/" describes one program:
#   source | editions | standard output | assembly file | twin

# field LINE N: the N-th field of a table line, without the blanks around it.
field() { echo "$1" | cut -d'|' -f"$2" | sed 's/^ *//; s/ *$//'; }

# expected_output LINE TABLE FILE: writes the standard output the line
# expects, in UTF-8, into FILE: the text of a file beside the table when the
# field names one (NAME.out), else the field's printf %b text with "␣" for
# a blank.
expected_output() {
  local want
  want=$(field "$1" 3)
  case "$want" in
    *.out) cp "$(dirname "$2")/$want" "$3" ;;
    *) printf '%b' "$(echo "$want" | sed 's/␣/ /g')" >"$3" ;;
  esac
}

# input_of SOURCE: the standard input file of an example, NAME.in beside
# NAME.pas (NAME.utf8.in, in UTF-8, beside NAME.utf8.pas).
input_of() { echo "${1%.pas}.in"; }

# is_utf8 FILE: whether an example file is kept in UTF-8 for TIS-620 text.
is_utf8() { case "$1" in *.utf8.pas | *.utf8.in) return 0 ;; esac; return 1; }
