#!/bin/bash
# The messages of the driver, the grammar reader and the checks, and the exit
# status of each way a run ends, one small case each. The console (standard
# error) is compared in full, byte for byte.
#   messages_test.sh TOLVANE
set -u
tolvane=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"

BANNER='TOLVANE Version 3.0\nLL(1) parser generator for grammars with numbered semantic actions\n'
FILES='HEADER FILE: llparse.h\nPARSER FILE: llparse.c\nLISTING FILE: tolvane.lst\n'
USE='use tolvane [-s] [-t] [grammar file] [header file] [parser file] [listing file]\n'
USAGE="$USE"'EBNF FOR INPUT GRAMMAR:\n\n'\
'    <grammar> ::= { <nonterminal> '"':'"' <rhs> '"'.'"' } { <alias> }\n'\
'    <rhs> ::= <symbol> { <symbol> } | '"'@'"'\n'\
'              | <rhs> '"'|'"' <rhs>\n'\
'    <alias> ::= '"'\$'"' { <terminal> <alias name> | <nonterminal> <alias name> }\n'\
'    <alias name> ::= <term1 char> { <term1 char> } \n'\
'                     | '"'\"'"' <term2 char> { <term2 char> } '"'\"'"'\n'\
'    <symbol> ::= <nonterminal> | <terminal> | <action>\n'\
'    <nonterminal> ::= '"'<'"' <non char> { <non char> } '"'>'"'\n'\
'    <terminal> ::= <term1 char> { <term1 char> } \n'\
'                   | '"'\"'"' <term2 char> { <term2 char> } '"'\"'"'\n'\
'    <action>   ::= '"'#'"' <digit> { <digit> }\n'\
'    <non char> ::= any character except '"'>'"' or newline\n'\
'    <term1 char> ::= any character except '"'<' '>' ':' '|' '.' '\"' '@' '/' '#'"'\n'\
'                     '"'\$'"' or white space\n'\
'    <term2 char> ::= any character or '"'\"\"'"' except '"'\"'"' or white space\n'\
'    <digit> ::= 0 | 1 | ... | 9\n'\
'Remark: white space is blank, tab or newline\n'\
'        <comment> ::= '"'/'"' any character '"'/'"'\n'
P1='process check input grammar .....\n'
P2='process completeness .....\n'
P3='process empty nonterminal .....\n'
P4='process active nonterminal .....\n'
P5='process reachable symbol .....\n'
P6='process assign code .....\n'
P7='process find FIRST .....\n'
P8='process find FOLLOW .....\n'
P9='process find RHS_FIRST .....\n'
CHECKS="$P2$P3$P4$P5"
TABLES="$P6$P7$P8$P9"
GENERATED='process print Row_Table[] .....\nprocess print Column_Table[] .....\nprocess print Index_Table[] .....\nprocess print Production_Table[] .....\nprocess print RHS_Table[] .....\n'

# check NAME STATUS ARGS STDIN GRAMMAR CONSOLE [CONDITION]
# Runs tolvane in a fresh folder with the grammar (printf escapes) in g.grm,
# the words of ARGS as its command line and STDIN (printf escapes) as its
# input; CONSOLE is what follows the banner on standard error. A run that
# ends before the parser is written leaves the parser and header files empty;
# CONDITION, when given, is a further shell test run in the folder.
check() {
  local name=$1 status=$2 args=$3 input=$4 grammar=$5 console=$6 condition=${7:-}
  local dir="$work/$name"
  mkdir "$dir"
  (
    cd "$dir" || exit 1
    printf '%b' "$grammar" > g.grm
    printf '%b' "$input" > input
    printf '%b' "$BANNER$console" > expected.err
    # shellcheck disable=SC2086
    "$tolvane" $args < input > actual.out 2> actual.err
    actual=$?
    bad=0
    if [ "$actual" != "$status" ]; then
      echo "FAIL: $name: status $actual, expected $status"
      bad=1
    fi
    if ! cmp -s expected.err actual.err; then
      echo "FAIL: $name: console differs"
      diff expected.err actual.err | head -20
      bad=1
    fi
    if [[ "$console" == *"$P9"* ]]; then
      printf '%b' "$GENERATED" | cmp -s - actual.out || { echo "FAIL: $name: standard output"; bad=1; }
    elif [ -s actual.out ]; then
      echo "FAIL: $name: unexpected standard output"
      bad=1
    fi
    if [ "$status" != 0 ] && [ "$status" != 5 ]; then
      for f in llparse.c llparse.h; do
        [ -f $f ] && [ ! -s $f ] || { echo "FAIL: $name: $f not created empty"; bad=1; }
      done
    fi
    if [ -n "$condition" ] && ! eval "$condition"; then
      echo "FAIL: $name: $condition"
      bad=1
    fi
    exit $bad
  ) || failed=1
}

ok='<s> : a .\n'

# The command line, the prompts and the files. A bad command line or a file
# that cannot be opened ends with status 5.
check five_names 5 "a b c d e" "" "$ok" "$USE"
check switch_and_five_names 5 "-s a b c d e" "" "$ok" "$USE"
check two_switches_five_names 5 "-s -t a b c d e" "" "$ok" "$USE"
check no_arguments 0 "" "g.grm\n" "$ok" "${USAGE}GRAMMAR FILE:$FILES$P1$CHECKS$TABLES"
check switches_only 0 "-t -s" "20\n300\ng.grm\n" "$ok" \
  "STACK SIZE:TABLE SIZE:${USAGE}GRAMMAR FILE:$FILES$P1$CHECKS$TABLES" \
  'head -1 llparse.h | grep -qx "#define LLMAXDEPTH 20"'
check same_switch_twice 0 "-s -s g.grm" "7\n" "$ok" "STACK SIZE:$FILES$P1$CHECKS$TABLES" \
  'head -1 llparse.h | grep -qx "#define LLMAXDEPTH 7"'
check third_switch_is_a_name 5 "-s -t -s" "9\n99\n" "$ok" \
  'STACK SIZE:TABLE SIZE:can not open grammar file : -s\n'
check four_names 0 "g.grm h.h p.c l.lst" "" "$ok" \
  "HEADER FILE: h.h\nPARSER FILE: p.c\nLISTING FILE: l.lst\n$P1$CHECKS$TABLES" \
  '[ -s h.h ] && [ -s l.lst ] && head -3 p.c | tail -1 | grep -qx "#include \"h.h\"" && [ ! -e llparse.c ]'
check no_grammar_file 5 "missing.grm" "" "$ok" 'can not open grammar file : missing.grm\n'
check no_parser_file 5 "g.grm h.h none/p.c" "" "$ok" 'can not open parser file : none/p.c\n'
check no_listing_file 5 "g.grm h.h p.c none/l.lst" "" "$ok" 'can not open listing file : none/l.lst\n'
check no_header_file 5 "g.grm none/h.h" "" "$ok" 'can not open header file : none/h.h\n' \
  '[ -f llparse.c ] && [ ! -s llparse.c ] && [ -f tolvane.lst ]'

# Too many errors: the 101st ends the run, in reading and in checking.
many_actions='<s> :'
many_lines=''
for ((k = 0; k < 101; k++)); do many_actions+=' #'; done
for ((k = 0; k < 100; k++)); do
  many_lines+="* error * :line 1 :column $((7 + 2 * k)) (05) Invalid action value\n"
done
check errors_in_reading 10 "g.grm" "" "$many_actions .\n" \
  "$FILES$P1${many_lines}Number of error greater than 100 tolvane terminate"
many_nonterminals='<s> :'
many_lines=''
for ((k = 1; k <= 101; k++)); do many_nonterminals+=" <n$k>"; done
for ((k = 1; k <= 100; k++)); do many_lines+="* error * : (23) no lhs <n$k>\n"; done
check errors_in_checking 10 "g.grm" "" "$many_nonterminals .\n" \
  "$FILES$P1$P2${many_lines}Number of error greater than 100 tolvane terminate"

# Fatal errors: the name table (a name that just fits, one byte too many) and
# the 32767 limit of a symbol code (action 32763 gets the code 32766).
check table_just_fits 0 "-t g.grm" "7\n" '<s> : abcdef .\n' "TABLE SIZE:$FILES$P1$CHECKS$TABLES"
check table_overflow 9 "-t g.grm" "6\n" '<s> : abcdef .\n' \
  "TABLE SIZE:$FILES$P1* fatal error * :line 1 :column 7 (24) Name table overflow (see -t option)\n"
check action_code_limit 0 "g.grm" "" '<s> : a #32763 .\n' "$FILES$P1$CHECKS$TABLES" \
  'grep -qx "    ,1,32766" llparse.c'
check action_code_overflow 9 "g.grm" "" '<s> : a #32764 .\n' \
  "$FILES$P1$CHECKS$P6* fatal error * :line 2 :column 1 (27) Integer overflow\n"

# The reader: lexical errors, syntax errors, the actions' errors and warning.
E='* error * :line'
check alias_duplicates_terminal 0 "g.grm" "" '<s> : a b .\n$ a b\n' \
  "$FILES$P1* warning * :line 2 :column 5 (01) Alias name duplicate terminal name\n$CHECKS$TABLES" \
  'grep -qx "#define b 1" llparse.h'
check empty_nonterminal_name 1 "g.grm" "" '<s> : <> a .\n' \
  "$FILES$P1$E 1 :column 7 (03) Invalid nonterminal name\n"
check empty_name_left_side 1 "g.grm" "" '<> : a | <> b .\n<s> : <> .\n' \
  "$FILES$P1$E 1 :column 1 (03) Invalid nonterminal name\n$E 1 :column 10 (03) Invalid nonterminal name\n$E 2 :column 7 (03) Invalid nonterminal name\n"
check empty_name_alias 1 "g.grm" "" '<s> : a .\n$ <> A\n' \
  "$FILES$P1$E 2 :column 3 (03) Invalid nonterminal name\n$E 2 :column 3 (20) nonterminal not found\n"
check nonterminal_line_end 1 "g.grm" "" '<s> : <ab\n a .\n' \
  "$FILES$P1$E 1 :column 7 (03) Invalid nonterminal name\n"
check nonterminal_at_end 1 "g.grm" "" '<s> : a <ab' \
  "$FILES$P1$E 1 :column 9 (03) Invalid nonterminal name\n* error * :line: 1 :column 12 (13) Expected nonterminal terminal action @ | or .\n"
check action_overflow 1 "g.grm" "" '<s> : #32768 a .\n' \
  "$FILES$P1$E 1 :column 7 (04) Action value overflow\n"
check action_without_digits 1 "g.grm" "" '<s> : #a .\n' \
  "$FILES$P1$E 1 :column 7 (05) Invalid action value\n"
check empty_quoted_terminal 1 "g.grm" "" '<s> : "" .\n' \
  "$FILES$P1$E 1 :column 7 (06) Invalid terminal name\n"
check quoted_terminal_line_end 1 "g.grm" "" '<s> : "ab\n .\n' \
  "$FILES$P1$E 1 :column 7 (06) Invalid terminal name\n"
check open_comment 1 "g.grm" "" '<s> : a . / no end\n' \
  "$FILES$P1$E 1 :column 11 (07) Invalid comment\n"
check expected_colon 1 "g.grm" "" '<s> a .\n' \
  "$FILES$P1$E 1 :column 5 (08) Expected : But found terminal or alias name\n"
check expected_alias_name 1 "g.grm" "" '<s> : a .\n$ a :\n' \
  "$FILES$P1$E 2 :column 5 (08) Expected terminal or alias name But found :\n"
check expected_statement 1 "g.grm" "" 'a .\n' \
  "$FILES$P1* error * :line: 1 :column 1 (09) Expected nonterminal \$ or eof\n"
check expected_next_statement 1 "g.grm" "" '<s> : a . :\n' \
  "$FILES$P1* error * :line: 1 :column 11 (09) Expected nonterminal \$ or eof\n"
check expected_right_side 1 "g.grm" "" '<s> : .\n' \
  "$FILES$P1* error * :line: 1 :column 7 (11) Expected nonterminal terminal action or @\n"
check expected_alternative 1 "g.grm" "" '<s> : a | .\n' \
  "$FILES$P1* error * :line: 1 :column 11 (11) Expected nonterminal terminal action or @\n"
check expected_symbol_or_end 1 "g.grm" "" '<s> : a :\n' \
  "$FILES$P1* error * :line: 1 :column 9 (13) Expected nonterminal terminal action @ | or .\n"
check expected_alias 1 "g.grm" "" '<s> : a .\n$ a A :\n' \
  "$FILES$P1* error * :line: 2 :column 7 (14) Expected nonterminal terminal or eof\n"
check first_syntax_error_ends 1 "g.grm" "" '<s> : .\n<t> : .\n<u> : # .\n' \
  "$FILES$P1* error * :line: 1 :column 7 (11) Expected nonterminal terminal action or @\n"
check skipped_lexical_error 1 "g.grm" "" '<s> : : <> .\n<t> : .\n' \
  "$FILES$P1* error * :line: 1 :column 7 (11) Expected nonterminal terminal action or @\n$E 1 :column 9 (03) Invalid nonterminal name\n"
check empty_with_action 1 "g.grm" "" '<s> : #1 @ .\n' \
  "$FILES$P1$E 2 :column 1 (17) Before . invalid RHS string\n"
check empty_with_symbol 1 "g.grm" "" '<s> : a | @ a .\n' \
  "$FILES$P1$E 2 :column 1 (17) Before . invalid RHS string\n"
check empty_before_bar 1 "g.grm" "" '<s> : @ #1 | a .\n' \
  "$FILES$P1$E 1 :column 14 (18) Before | invalid RHS string\n"
check alias_unknown_terminal 1 "g.grm" "" '<s> : a .\n$ b B\n' \
  "$FILES$P1$E 2 :column 3 (19) terminal not found\n"
check alias_unknown_nonterminal 1 "g.grm" "" '<s> : a .\n$ <t> T\n' \
  "$FILES$P1$E 2 :column 3 (20) nonterminal not found\n"

# A grammar without any statement: an error, since the later phases need a
# start symbol.
check empty_file 1 "g.grm" "" '' "$FILES$P1$E 1 :column 1 (29) Grammar has no statement\n"
check comment_only 1 "g.grm" "" '/ nothing here /\n' \
  "$FILES$P1$E 2 :column 1 (29) Grammar has no statement\n"
check aliases_only 1 "g.grm" "" '$\n' "$FILES$P1$E 2 :column 1 (29) Grammar has no statement\n"

# The checks, each stopping the run with its own status.
check no_rule 2 "g.grm" "" '<s> : <a> b <c> .\n' \
  "$FILES$P1$P2* error * : (23) no lhs <a>\n* error * : (23) no lhs <c>\n" '[ ! -s tolvane.lst ]'
check not_active 3 "g.grm" "" '<s> : <t> | a .\n<t> : <t> b .\n<u> : <u> .\n' \
  "$FILES$P1$P2$P3$P4* error * : (21) no active <t>\n* error * : (21) no active <u>\n"
check not_reached 4 "g.grm" "" '<s> : a .\n<u> : <v> """" .\n<v> : c | <w> .\n<w> : @ .\n' \
  "$FILES$P1$CHECKS* error * : (22) no reach <u>\n* error * : (22) no reach <v>\n* error * : (22) no reach <w>\n* error * : (22) no reach \"\"\"\n* error * : (22) no reach \"c\"\n"

exit $failed
