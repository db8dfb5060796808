# The scanner's cases (scanner_cases.txt) as lexical traces: the listing of
# each case byte for byte, the status and, where given, the line count.
source "$(dirname "$0")/lib.sh"

# Expands every {X*N} into N copies of X.
expand() {
  local s=$1
  while [[ $s =~ \{(.)\*([0-9]+)\} ]]; do
    s=${s/"${BASH_REMATCH[0]}"/$(repeat "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")}
  done
  printf '%s' "$s"
}

name='' only='' src='' lines='' expected=''

run_case() {
  [ -n "$name" ] || return 0
  if [ -z "$only" ] || [ "$only" = "$EDITION" ]; then
    printf '%b' "$(expand "$src" | tis)" > case.pas
    set +e
    "$COMPILER" -l case.pas case.obj case.lst 2> case.console
    local status=$?
    set -e
    check_status "$name" 1 "$status"
    check_text "$name: listing" "$expected" case.lst
    if [ -n "$lines" ]; then
      local summary
      summary=$(lexical_summary "$lines" | tis)
      if grep -qxF -- "$summary" case.console; then pass; else fail "$name: line count $lines"; fi
    fi
  fi
  name='' only='' src='' lines='' expected=''
}

while IFS= read -r row || [ -n "$row" ]; do
  case $row in
    '#'* | '') continue ;;
    'case '*)
      run_case
      only=${row##* }
      name=${row#case }
      if [ "$only" = en ] || [ "$only" = th ]; then name=${name% *}; else only=''; fi ;;
    source) src='' ;;
    'source '*) src=${row#source } ;;
    'lines '*) lines=${row#lines } ;;
    *)
      read -r l c what arg <<< "$row" || true
      expected+=$(listing_line "$l" "$c" "$what" "$(expand "${arg-}")")$'\n' ;;
  esac
done < "$HERE/scanner_cases.txt"
run_case
finish
