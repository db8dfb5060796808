# The reports of the diagnostics, called through the probe: every message
# text of both editions, the line forms, the one-report-per-token rule, the
# warning flag, the error limit and the fatal errors' statuses.
source "$(dirname "$0")/lib.sh"

# diag NAME COMMAND...: runs the probe; sets $status, leaves diag.lst,
# diag.out (the counters) and diag.console.
diag() {
  set +e
  "$PROBE" diag diag.lst "$@" > diag.out 2> diag.console
  status=$?
  set -e
}

# Line forms, with L C MESSAGE [TEXT].
error_line() { printf "$(pick '* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s' '* error * :line %d :column %d %s')\n" "$@"; }
error1_line() { printf "$(pick '* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s, %s' '* error * :line %d :column %d %s, %s')\n" "$@"; }
warning_line() { printf "$(pick '* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s' '* warning * :line %d :column %d %s')\n" "$@"; }
warning1_line() { printf "$(pick '* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s, %s' '* Warning * :line %d :column %d %s, %s')\n" "$@"; }
fatal_line() { printf "$(pick '* ผิดร้ายแรง * : %s' '* fatal error * : %s')\n" "$@"; }

# Every message text: each error and warning at a column of its own.
declare -A text
commands=() expected=''
while IFS=$'\t' read -r kind number thai english; do
  [ "${kind:0:1}" = '#' ] && continue
  text[$kind.$number]=$(pick "$thai" "$english")
  case $kind in
    error) commands+=("@2:$((number + 1))" "E:$number")
           expected+=$(error_line 2 $((number + 1)) "${text[$kind.$number]}")$'\n' ;;
    warning) commands+=("@3:$((number + 1))" "W:$number")
             expected+=$(warning_line 3 $((number + 1)) "${text[$kind.$number]}")$'\n' ;;
  esac
done < "$HERE/messages.tsv"
diag "${commands[@]}"
check_status 'every message' 0 "$status"
check_text 'every message: listing' "$expected" diag.lst
check_text 'every message: counters' $'errors 85 warning 1\n' diag.out

# Every fatal error: its line in the listing and on the console, status n + 1.
for ((n = 0; n < 18; n++)); do
  diag @5:6 "F:$n"
  check_status "fatal $n" $((n + 1)) "$status"
  check_text "fatal $n: listing" "$(fatal_line "${text[fatal.$n]}")"$'\n' diag.lst
  check_text "fatal $n: console" "$(fatal_line "${text[fatal.$n]}")"$'\n' diag.console
done

E5=${text[error.5]} E6=${text[error.6]} E7=${text[error.7]} E28=${text[error.28]}
W0=${text[warning.0]} W4=${text[warning.4]}

# diag_case NAME COMMANDS LISTING COUNTERS: LISTING without its last line end.
diag_case() {
  local name=$1 listing=$3 args
  [ -n "$listing" ] && listing+=$'\n'
  read -ra args <<< "$2"
  diag "${args[@]}"
  check_status "$name" 0 "$status"
  check_text "$name: listing" "$listing" diag.lst
  check_text "$name: counters" "$4"$'\n' diag.out
}
nl=$'\n'

#         name                           commands                      listing                                                           counters
diag_case 'second error at one token'    '@3:4 E:5 E:6'                "$(error_line 3 4 "$E5")"                                          'errors 1 warning 0'
diag_case 'Error1 after Error'           '@3:4 E:5 E1:28:FOO'          "$(error_line 3 4 "$E5")$nl$(error1_line 3 4 "$E28" FOO)"          'errors 2 warning 0'
diag_case 'Error after Error1'           '@3:4 E1:28:FOO E:5'          "$(error1_line 3 4 "$E28" FOO)$nl$(error_line 3 4 "$E5")"          'errors 2 warning 0'
diag_case 'Error, Error1, Error'         '@3:4 E:5 E1:28:FOO E:6'      "$(error_line 3 4 "$E5")$nl$(error1_line 3 4 "$E28" FOO)"          'errors 2 warning 0'
diag_case 'Error1 twice'                 '@3:4 E1:28:A E1:28:B'        "$(error1_line 3 4 "$E28" A)$nl$(error1_line 3 4 "$E28" B)"        'errors 2 warning 0'
diag_case 'back to an earlier token'     '@3:4 E:5 @3:5 E:6 @3:4 E:7'  "$(error_line 3 4 "$E5")$nl$(error_line 3 5 "$E6")$nl$(error_line 3 4 "$E7")" 'errors 3 warning 0'
diag_case 'same column, other line'      '@3:4 E:5 @4:4 E:6'           "$(error_line 3 4 "$E5")$nl$(error_line 4 4 "$E6")"                'errors 2 warning 0'
diag_case 'before any token'             '@0:0 E:5'                    ''                                                                 'errors 0 warning 0'
diag_case 'warnings never suppressed'    '@1:1 W:0 W:0'                "$(warning_line 1 1 "$W0")$nl$(warning_line 1 1 "$W0")"            'errors 0 warning 1'
diag_case 'Warning1 and Warning'         '@1:1 W1:4:TAG W:0'           "$(warning1_line 1 1 "$W4" TAG)$nl$(warning_line 1 1 "$W0")"       'errors 0 warning 1'
diag_case 'a warning is not an error'    '@1:1 E:5 W:0'                "$(error_line 1 1 "$E5")$nl$(warning_line 1 1 "$W0")"              'errors 1 warning 1'

# The error limit through Error1: 100 lines, then the limit line without a
# line end, status 2, nothing on the console.
commands=(@1:1) expected=''
for ((i = 0; i < 101; i++)); do commands+=(E1:28:N$i); done
for ((i = 0; i < 100; i++)); do expected+=$(error1_line 1 1 "$E28" N$i)$'\n'; done
diag "${commands[@]}"
check_status 'error limit' 2 "$status"
check_text 'error limit: listing' "$expected$(pick 'ผิดมากกว่า  100 ที่ หยุดแปล' 'Number of error greater than 100 compiler terminate')" diag.lst
check_text 'error limit: console' '' diag.console
finish
