# The lexical trace of whole programs, byte for byte: a program that uses
# every token kind in both editions, and one written with Thai reserved
# words and names in the Thai edition.
source "$(dirname "$0")/lib.sh"

# trace_program NAME LINES: traces trace/NAME.pas and compares the listing with
# trace/NAME.EDITION.lst, the console with the banner and the summary.
trace_program() {
  local name=$1 lines=$2
  tis < "$HERE/trace/$name.pas" > "$name.pas"
  tis < "$HERE/trace/$name.$EDITION.lst" > "$name.expected"
  set +e
  "$COMPILER" -l "$name.pas" "$name.obj" "$name.lst" 2> "$name.console"
  local status=$?
  set -e
  check_status "$name: status" 1 "$status"
  check_file "$name: listing" "$name.expected" "$name.lst"
  check_text "$name: console" "$BANNER$COMPILING$(lexical_summary "$lines")"$'\n' "$name.console"
  if [ -f "$name.obj" ] && [ ! -s "$name.obj" ]; then pass; else fail "$name: object file not empty"; fi
}

trace_program all_tokens 23
if [ "$EDITION" = th ]; then trace_program thai_words 10; fi
finish
