#!/bin/bash
# The generated parser file as C source: made by tolvane from list.grm, it
# compiles with the system C compiler without warnings (plainly, with LLDEBUG
# and with LLRECOVER), links with a small scanner and action routine, and
# parses: the actions come in order with their lookahead, a wrong token calls
# llerror and ends the parse with 1, and the stack limits end the program.
#   driver_test.sh TOLVANE C_COMPILER TEST_DIR
set -u
tolvane=$(realpath "$1")
cc=$2
tests=$(realpath "$3")
source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"
cd "$work" || exit 1

# make NAME STACK_SIZE [C FLAGS]: a parser with its own stack size
make() {
  local name=$1 stack=$2
  shift 2
  mkdir -p "$name"
  (cd "$name" && printf '%s\n' "$stack" | "$tolvane" -s "$tests/list.grm" > /dev/null 2>&1) ||
    fail "$name: tolvane ended with status $?"
  if ! "$cc" -Wall -Wextra -Werror "$@" -I "$name" -o "$name/run" "$name/llparse.c" \
      "$tests/list_user.c" 2> "$name/cc.log"; then
    fail "$name: does not compile"
    cat "$name/cc.log"
  fi
}

# run PARSER INPUT STATUS EXPECTED [MORE ARGUMENTS]: standard output and
# status of one parse; the standard error stream is appended to the output.
run() {
  local parser=$1 input=$2 status=$3 expected=$4
  shift 4
  local actual code
  actual=$("./$parser/run" "$input" "$@" 2>&1)
  code=$?
  [ "$code" = "$status" ] || fail "$parser '$input': status $code, expected $status"
  [ "$actual" = "$(printf '%b' "$expected")" ] ||
    fail "$parser '$input': got $(printf '%s' "$actual" | tr '\n' '|'), expected $(printf '%b' "$expected" | tr '\n' '|')"
}

make plain 150 -O2
make small 4
make debug 150 -DLLDEBUG
make recover 150 -DLLRECOVER

# The header: the constants and the alias names with their codes.
printf '%s\n' '#define LLMAXDEPTH 150' '#define LLTERMINAL_RANGE 4' '#define LLNONTERMINAL_RANGE 7' \
  '#define LL_EOF 0' '#define COMMA 1' '#define NUM 2' '#define LP 3' '#define RP 4' \
  '#define LLSTART_SYM 5' '#define LIST 5' | cmp -s - plain/llparse.h || fail "header file"

# Accepted: each action sees the token after it (codes: "," 1, num 2, "(" 3,
# ")" 4, end 0).
run plain '7' 0 'action 1 2\nresult 0'
run plain '(1,2)' 0 'action 1 2\naction 2 2\naction 1 2\naction 3 0\nresult 0'
run plain '((3)),4' 0 'action 1 2\naction 3 4\naction 3 1\naction 2 2\naction 1 2\nresult 0'
# Rejected: llerror gets the symbol on top and the lookahead, the parse ends.
run plain ',' 0 'error 5 1\nresult 1'
run plain '(1' 0 'action 1 2\nerror 4 0\nresult 1'
run plain 'x' 0 'error 5 99\nresult 1'
# The stack emptied before the end of the input: the last symbol handled.
run plain '1)' 0 'action 1 2\nerror 7 4\nresult 1'
# The stack limits end the program.
run small '1' 0 'action 1 2\nresult 0'
run small '(1)' 1 'Syntax Stack Overflow'
run plain '1,2' 2 'action 1 2\naction 2 2\nSyntax Stack Underflow' underflow
# With LLRECOVER the parse goes on with what llerror left.
run recover '(1' 0 'action 1 2\nerror 4 0\naction 3 0\nresult 0'
run recover '1)' 0 'action 1 2\nerror 7 4\nresult 0'
# With LLDEBUG every step is traced (list 5, item 6, more 7, action 1 is 9).
run debug '1' 0 'top of stack symbol code: 5\ntop of stack symbol is nonterminal: pop\npush: 7\npush: 6
top of stack symbol code: 6\ntop of stack symbol is nonterminal: pop\npush: 2\npush: 9
top of stack symbol code: 9\ntop of stack symbol is action: call llaction then pop\naction 1 2
top of stack symbol code: 2\ntop of stack symbol is terminal.\npop and get next token
top of stack symbol code: 7\ntop of stack symbol is nonterminal: pop\nresult 0'
run debug ',' 0 'top of stack symbol code: 5\nsyntax error\nerror 5 1\nresult 1'

[ "$failed" = 0 ] && echo "passed: the generated parse driver"
exit "$failed"
