// The grammar reader's syntax error report: one message chosen by the symbol
// on top of the syntax stack, then the input is skipped to the end of the
// statement. Reading ends at the first syntax error.
#include "main/tolvane.h"
#include "parser/llparse.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

// The names that messages use for the tokens.
static const char *const token_name[] = {
    "eof", "nonterminal", ":", ".", "|", "terminal or alias name", "action", "@", "$",
};

// The message for each nonterminal of the reader's grammar, from <grammar>
// (code 9) to <alias list> (code 18).
static const char *const nonterminal_message[] = {
    "(09) Expected nonterminal $ or eof",               // <grammar>
    "(09) Expected nonterminal $ or eof",               // <rules>
    "(10) Expected $ or eof",                           // <aliases>
    "(15) Syntax error",                                // <rule>
    "(11) Expected nonterminal terminal action or @",   // <rhs>
    "(11) Expected nonterminal terminal action or @",   // <alternative>
    "(12) Expected | or .",                             // <alternatives>
    "(11) Expected nonterminal terminal action or @",   // <symbol>
    "(13) Expected nonterminal terminal action @ | or .",  // <symbols>
    "(14) Expected nonterminal terminal or eof",        // <alias list>
};

static void report(const char *message) {
  fprintf(stderr, "* error * :line: %d :column %d %s\n", token_line, token_column, message);
}

static void report_symbol(int X, int lookahead) {
  if (X > 0 && X <= LLTERMINAL_RANGE) {
    fprintf(stderr, "* error * :line %d :column %d %s %s %s %s\n", token_line, token_column,
            "(08) Expected", token_name[X], "But found", token_name[lookahead]);
  } else if (X > LLTERMINAL_RANGE && X <= LLNONTERMINAL_RANGE) {
    report(nonterminal_message[X - LLSTART_SYM]);
  } else {
    report("(15) Syntax error");
  }
}

// Skips to the end of the statement and shortens the stack to match.
static void skip_statement(int *lookahead) {
  while (*lookahead != PERIOD_TOKEN && *lookahead != EOF_TOKEN) *lookahead = yylex();
  if (*lookahead == EOF_TOKEN) {
    lltop = 0;
    return;
  }
  while (lltop > 0 && llstack[lltop] != PERIOD_TOKEN) --lltop;
}

extern "C" int llerror(int X, int *lookahead) {
  accumulate_error();
  if (lltop <= 0)
    report("(16) Syntax error can not continue");
  else
    report_symbol(X, *lookahead);
  skip_statement(lookahead);
  return 0;
}
