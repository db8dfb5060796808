# The command line and the prompts: which files are named or asked for, the
# 65-character rule, the "not found" messages, the console listing and the
# exit statuses. Most runs are lexical traces, whose results do not depend on
# the rest of the compiler.
source "$(dirname "$0")/lib.sh"

printf 'x\n' > src.pas
nl=$'\n'
TRACE=$(listing_line 1 1 id X)$'\n'
SUMMARY=$(lexical_summary 2)$'\n'
NAME65=$(repeat n 65)
printf 'x\n' > "$NAME65"

# not_found LABEL NAME / not_found_argument LABEL NAME / not_created LABEL NAME;
# each message ends with a line end, which the uses add after "$(...)".
not_found() { pick "ไม่พบ "$'\n'"$1 $2"$'\n' $'\n'"$1 $2 not found"$'\n'; }
not_found_argument() { pick $'\n'"ไม่พบ$1$2"$'\n' $'\n'"$1$2 not found"$'\n'; }
not_created() { pick $'\n'"ไม่สามารถสร้าง$1 $2"$'\n' $'\n'"$1 $2 can not be created"$'\n'; }

# run NAME STATUS STDIN CONSOLE ARGS...: STDIN goes through printf %b; CONSOLE
# is the whole console text after the banner.
run() {
  local name=$1 status=$2 input=$3 console=$4
  shift 4
  rm -f out.obj out.lst
  set +e
  printf '%b' "$input" | tis | "$COMPILER" "$@" 2> console
  local actual=$?
  set -e
  check_status "$name" "$status" "$actual"
  check_text "$name: console" "$BANNER$console" console
}

# has_file NAME FILE EXPECTED-UTF8-TEXT
has_file() {
  if [ -f "$2" ]; then check_text "$1: $2" "$3" "$2"; else fail "$1: $2 missing"; fi
}

#   name                      status stdin                      console after the banner                     arguments
run 'all three by prompt'          1 'src.pas\nout.obj\nout.lst\n' "$SRC_F$OBJ_F$LST_F$COMPILING$SUMMARY"        -l
has_file 'all three by prompt' out.lst "$TRACE"
has_file 'all three by prompt' out.obj ''
run 'object and listing by prompt' 1 'out.obj\nout.lst\n'       "$OBJ_F$LST_F$COMPILING$SUMMARY"              -l src.pas
has_file 'object and listing by prompt' out.lst "$TRACE"
run 'listing by prompt'            1 'out.lst\n'                 "$LST_F$COMPILING$SUMMARY"                    -l src.pas out.obj
has_file 'listing by prompt' out.lst "$TRACE"
run 'no prompt'                    1 ''                          "$COMPILING$SUMMARY"                          -l src.pas out.obj out.lst
has_file 'no prompt' out.lst "$TRACE"
run 'further arguments ignored'    1 ''                          "$COMPILING$SUMMARY"                          -l src.pas out.obj out.lst more.lst
has_file 'further arguments ignored' out.lst "$TRACE"
[ ! -e more.lst ] && pass || fail 'further arguments ignored: more.lst made'

run 'empty listing answer'         1 '\n'                        "$LST_F$COMPILING$TRACE$SUMMARY"              -l src.pas out.obj
run 'input ends at the listing'    1 ''                          "$LST_F$COMPILING$TRACE$SUMMARY"              -l src.pas out.obj
run 'empty source answer'          1 '\nout.obj\nout.lst\n'      "$SRC_F$(not_found "$SRC_F" '')"$'\n'              -l
run 'input ends at the source'     1 ''                          "$SRC_F$(not_found "$SRC_F" '')"$'\n'              -l
run 'empty object answer'          1 '\nout.lst\n'               "$OBJ_F$(not_found "$OBJ_F" '')"$'\n'              -l src.pas
run 'input ends at the object'     1 ''                          "$OBJ_F$(not_found "$OBJ_F" '')"$'\n'              -l src.pas
run 'an answer ended by the input' 1 'src.pas'                   "$SRC_F$OBJ_F$(not_found "$OBJ_F" '')"$'\n'  -l
run 'source not found by prompt'   1 '   missing.pas\n'          "$SRC_F$(not_found "$SRC_F" missing.pas)"$'\n'     -l
run 'a tab is part of the name'    1 '\tsrc.pas\n'               "$SRC_F$(not_found "$SRC_F" $'\tsrc.pas')"$'\n'    -l
run 'trailing blanks kept'         1 'src.pas  \n'               "$SRC_F$(not_found "$SRC_F" 'src.pas  ')"$'\n'     -l
run 'source not found by argument' 1 ''                    "$(not_found_argument "$SRC_F" missing.pas)"$'\n'  -l missing.pas out.obj out.lst
run 'only the first switch'        1 ''                          "$(not_found_argument "$SRC_F" -s)"$'\n'           -l -s src.pas
run 'switches are case-sensitive'  1 ''                          "$(not_found_argument "$SRC_F" -L)"$'\n'           -L src.pas
run 'object cannot be made'        1 ''                  "$(not_created "$OBJ_F" no/such/dir/out.obj)"$'\n'         -l src.pas no/such/dir/out.obj out.lst
run 'listing cannot be made'       1 'no/such/dir/out.lst\n'  "$LST_F$(not_created "$LST_F" no/such/dir/out.lst)"$'\n'  -l src.pas out.obj
run 'leading blanks skipped'       1 '  src.pas\n   out.obj\n  out.lst\n' "$SRC_F$OBJ_F$LST_F$COMPILING$SUMMARY" -l
has_file 'leading blanks skipped' out.lst "$TRACE"
run 'carriage returns in answers'  1 'src.pas\r\nout.obj\r\nout.lst\r\n' "$SRC_F$OBJ_F$LST_F$COMPILING$SUMMARY" -l
has_file 'carriage returns in answers' out.lst "$TRACE"

# A name of exactly 65 characters; then one of 70: the 66th is dropped and
# the rest of the line answers the next prompt.
run '65 characters'                1 "$NAME65\nout.obj\nout.lst\n" "$SRC_F$OBJ_F$LST_F$COMPILING$SUMMARY"      -l
has_file '65 characters' out.lst "$TRACE"
rm -f rest.obj
run 'the 66th character dropped'   1 "${NAME65}Xrest.obj\nout.lst\n" "$SRC_F$OBJ_F$LST_F$COMPILING$SUMMARY"    -l
has_file 'the 66th character dropped' rest.obj ''
has_file 'the 66th character dropped' out.lst "$TRACE"

# Compiling runs of a correct program by prompts: the summary counts the line
# on which the end of the file lies; the listing stays empty without a switch
# and receives the symbol tables with -s.
printf 'program p;\nbegin\nend.\n' > prog.pas
compiled() { printf "$(pick 'แปลทั้งหมด %8d บรรทัด\n' '%8d Source lines compiled.\n')" "$1"; }
run 'compiling run'                0 'prog.pas\nout.obj\nout.lst\n' "$SRC_F$OBJ_F$LST_F$COMPILING$(compiled 4)"$'\n'
has_file 'compiling run' out.lst ''
[ -s out.obj ] && pass || fail 'compiling run: object file empty'
run 'compiling run with -s'        0 'prog.pas\nout.obj\nout.lst\n' "$SRC_F$OBJ_F$LST_F$COMPILING$(compiled 4)"$'\n' -s
[ -s out.lst ] && pass || fail 'compiling run with -s: listing empty'

# The listing on the console in a compiling run: the error line comes before
# the summary, which still follows.
printf 'program p;\nvar x : integer;\nbegin\n  x := 32768\nend.\n' > one.pas
errors=$(printf "$(pick 'ผิด %8d ที่' '%8d Errors.')" 1)$'\n'
run 'compiling run, listing on the console' 1 '\n'            "$LST_F$COMPILING$(listing_line 4 8 E 0)$nl$(compiled 6)$nl$errors" one.pas out.obj

# A compiling run with three lexical errors and a warning: status 3, and the
# summary gives the line count, the warning line and the error count.
printf 'program p;\nvar x : integer;\nbegin\n  x := 32768;;\n  x := 40000;\n  x := 50000\nend.\n' > three.pas
summary=$(printf "$(pick 'แปลทั้งหมด %8d บรรทัด\n* มีข้อความเตือน\nผิด %8d ที่' '%8d Source lines compiled.\n* There are some warnings.\n%8d Errors.')" 8 3)$'\n'
run 'three errors'                 3 ''                          "$COMPILING$summary"                          three.pas out.obj out.lst
check_text 'three errors: listing' "$(listing_line 4 8 E 0)$nl$(listing_line 4 13 W 1)$nl$(listing_line 5 8 E 0)$nl$(listing_line 6 8 E 0)$nl" out.lst
finish
