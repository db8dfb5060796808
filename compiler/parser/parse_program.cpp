// The compiler's form of the parse driver that tolvane writes into llparse.c:
// the same tables (copied out of that file at build time), the same steps and
// the same failures. Where the generated driver scans a nonterminal's row for
// the lookahead, this one finds the rule in a table indexed by nonterminal and
// lookahead, made from the rows at compile time, and it checks the stack room
// for a whole right side at once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "action1/action1.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

extern "C" {
#include "llparse.h"
}

namespace {

#include "parse_tables.inc"

constexpr int NONTERMINALS = LLNONTERMINAL_RANGE - LLTERMINAL_RANGE;
constexpr int LOOKAHEADS = LLTERMINAL_RANGE + 1;   // the end of file and the terminals
constexpr int NO_RULE = 0;                         // rules are numbered from 1

// rule[X - LLTERMINAL_RANGE][lookahead]: the rule that expands nonterminal X
// for the lookahead, NO_RULE where X's row has no entry for it. Row 0 is unused.
struct RULE_INDEX {
  int16_t rule[NONTERMINALS + 1][LOOKAHEADS];
};

constexpr RULE_INDEX make_rule_index() {
  static_assert(sizeof Row_Table / sizeof Row_Table[0] == NONTERMINALS + 2,
                "a row start for every nonterminal and one past the last");
  RULE_INDEX index{};
  for (int row = 1; row <= NONTERMINALS; row++) {
    for (int i = Row_Table[row]; i < Row_Table[row + 1]; i++) {
      int lookahead = Column_Table[i];
      if (lookahead < 0 || lookahead >= LOOKAHEADS) throw "a lookahead that is no terminal";
      if (index.rule[row][lookahead] == NO_RULE)   // the first entry, as a scan finds it
        index.rule[row][lookahead] = Index_Table[i];
    }
  }
  return index;
}

constexpr RULE_INDEX rule_index = make_rule_index();

// Each rule's right side from its last symbol to its first, at the places of
// RHS_Table, so that an expansion copies it onto the stack as it stands.
constexpr int RULES = sizeof Production_Table / sizeof Production_Table[0] - 2;
constexpr int RHS_SYMBOLS = sizeof RHS_Table / sizeof RHS_Table[0];

struct REVERSED_RHS {
  int symbol[RHS_SYMBOLS];
};

constexpr REVERSED_RHS make_reversed_rhs() {
  REVERSED_RHS reversed{};
  for (int rule = 1; rule <= RULES; rule++) {
    int first = Production_Table[rule], end = Production_Table[rule + 1];
    for (int i = first; i < end; i++) reversed.symbol[i] = RHS_Table[end - 1 - (i - first)];
  }
  return reversed;
}

constexpr REVERSED_RHS reversed_rhs = make_reversed_rhs();

[[noreturn]] void stack_fault(const char *message, int status) {
  fputs(message, stderr);
  exit(status);
}

int rule_for(int X, int lookahead) {
  if (lookahead < 0 || lookahead >= LOOKAHEADS) return NO_RULE;
  return rule_index.rule[X - LLTERMINAL_RANGE][lookahead];
}

// Replaces the nonterminal on top of the stack whose top is `top` by the
// rule's right side, its first symbol on top; returns the new top.
int expand(int top, int rule) {
  --top;
  int first = Production_Table[rule];
  int count = Production_Table[rule + 1] - first;
  if (top + count > LLMAXDEPTH) stack_fault("Syntax Stack Overflow\n", 1);
  const int *symbol = &reversed_rhs.symbol[first];
  for (int i = 0; i < count; i++) llstack[top + 1 + i] = symbol[i];   // right sides are short
  return top + count;
}

}  // namespace

// The top is kept in a local between the calls that may look at the stack
// (the actions and the syntax error report).
int parse_program() {
  if (lltop >= LLMAXDEPTH) stack_fault("Syntax Stack Overflow\n", 1);
  llstack[++lltop] = LLSTART_SYM;
  int top = lltop;
  int lookahead = yylex();
  int X;
  do {
    X = llstack[top];
    if (X > LLTERMINAL_RANGE && X <= LLNONTERMINAL_RANGE) {
      int rule = rule_for(X, lookahead);
      if (rule == NO_RULE) {
        lltop = top;
        llerror(X, &lookahead);
        return 1;
      }
      top = expand(top, rule);
    } else if (X <= LLTERMINAL_RANGE) {
      if (X != lookahead) {
        lltop = top;
        llerror(X, &lookahead);
        return 1;
      }
      --top;
      lookahead = yylex();
    } else {
      lltop = top;
      llaction(X - LLNONTERMINAL_RANGE - 1, &lookahead);
      top = lltop;
      if (top <= 0) stack_fault("Syntax Stack Underflow\n", 2);
      --top;
    }
  } while (top > 0);
  lltop = top;
  if (lookahead > LL_EOF) {
    llerror(X, &lookahead);
    return 1;
  }
  return 0;
}
