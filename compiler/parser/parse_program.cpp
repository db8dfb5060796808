// The compiler's form of the parse driver that tolvane writes into llparse.c:
// the same tables (copied out of that file at build time), the same steps and
// the same failures. Where the generated driver scans a nonterminal's row for
// the lookahead, this one finds the rule in a table indexed by nonterminal and
// lookahead, made from the rows at compile time; there it also finds the
// rules that follow without a token read or an action run, so that one copy
// pushes all of their symbols, and it checks the stack room for them at once.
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

// A nonterminal's expansion for a lookahead, carried on while the top is a
// nonterminal again (whose rule for the same lookahead is then certain to be
// used next, with nothing read and no action run in between), and up to the
// match of the lookahead itself when the top becomes that terminal. Where a
// nonterminal on the way has no rule for the lookahead it is left on top, so
// that the syntax error is found with the stack as one step at a time leaves it.
constexpr int CHAIN_MAX = 64;   // longer expansions are left to single steps

struct EXPANSION {
  int16_t first;    // its symbols in expanded_symbols, bottom first
  int8_t count;     // symbols left on the stack in place of the nonterminal
  int8_t peak;      // the highest the steps take the stack above the place below it
  bool matched;     // the last step put the lookahead on top, and it is taken off
  bool exists;      // false where the nonterminal has no rule for the lookahead
};

struct CHAIN {
  int symbol[CHAIN_MAX];
  int count = 0;
  int peak = 0;
  bool matched = false;
};

constexpr bool is_nonterminal(int X) { return X > LLTERMINAL_RANGE && X <= LLNONTERMINAL_RANGE; }

// Expands X for the lookahead on a stack of its own, one rule at a time.
constexpr CHAIN expand_chain(int X, int lookahead) {
  CHAIN chain{};
  chain.symbol[chain.count++] = X;
  int steps = 0;
  while (chain.count > 0 && is_nonterminal(chain.symbol[chain.count - 1])) {
    int rule = rule_index.rule[chain.symbol[chain.count - 1] - LLTERMINAL_RANGE][lookahead];
    if (rule == NO_RULE) break;
    int first = Production_Table[rule], count = Production_Table[rule + 1] - first;
    if (chain.count - 1 + count > CHAIN_MAX) break;
    --chain.count;
    for (int i = 0; i < count; i++) chain.symbol[chain.count++] = reversed_rhs.symbol[first + i];
    if (chain.count > chain.peak) chain.peak = chain.count;
    steps++;
  }
  if (steps == 0) throw "a right side longer than CHAIN_MAX";
  if (chain.count > 0 && chain.symbol[chain.count - 1] == lookahead) {
    --chain.count;
    chain.matched = true;
  }
  return chain;
}

constexpr int expanded_symbol_count() {
  int total = 0;
  for (int X = LLTERMINAL_RANGE + 1; X <= LLNONTERMINAL_RANGE; X++)
    for (int lookahead = 0; lookahead < LOOKAHEADS; lookahead++)
      if (rule_index.rule[X - LLTERMINAL_RANGE][lookahead] != NO_RULE)
        total += expand_chain(X, lookahead).count;
  return total;
}

constexpr int EXPANDED_SYMBOLS = expanded_symbol_count();
static_assert(EXPANDED_SYMBOLS <= INT16_MAX, "an expansion's first symbol fits its field");

struct EXPANSIONS {
  EXPANSION entry[NONTERMINALS + 1][LOOKAHEADS];
  int symbol[EXPANDED_SYMBOLS + 1];
};

constexpr EXPANSIONS make_expansions() {
  EXPANSIONS table{};
  int used = 0;
  for (int X = LLTERMINAL_RANGE + 1; X <= LLNONTERMINAL_RANGE; X++) {
    for (int lookahead = 0; lookahead < LOOKAHEADS; lookahead++) {
      if (rule_index.rule[X - LLTERMINAL_RANGE][lookahead] == NO_RULE) continue;
      CHAIN chain = expand_chain(X, lookahead);
      table.entry[X - LLTERMINAL_RANGE][lookahead] =
          EXPANSION{int16_t(used), int8_t(chain.count), int8_t(chain.peak), chain.matched, true};
      for (int i = 0; i < chain.count; i++) table.symbol[used++] = chain.symbol[i];
    }
  }
  return table;
}

constexpr EXPANSIONS expansions = make_expansions();

[[noreturn]] void stack_fault(const char *message, int status) {
  fputs(message, stderr);
  exit(status);
}

// Nonterminal X's expansion for the lookahead, nullptr where it has none.
const EXPANSION *expansion_for(int X, int lookahead) {
  if (lookahead < 0 || lookahead >= LOOKAHEADS) return nullptr;
  const EXPANSION &expansion = expansions.entry[X - LLTERMINAL_RANGE][lookahead];
  return expansion.exists ? &expansion : nullptr;
}

// Replaces the nonterminal on top of the stack whose top is `top` by its
// expansion; returns the new top.
int expand(int top, const EXPANSION &expansion) {
  --top;
  if (top + expansion.peak > LLMAXDEPTH) stack_fault("Syntax Stack Overflow\n", 1);
  const int *symbol = &expansions.symbol[expansion.first];
  for (int i = 0; i < expansion.count; i++) llstack[top + 1 + i] = symbol[i];
  return top + expansion.count;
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
    if (is_nonterminal(X)) {
      const EXPANSION *expansion = expansion_for(X, lookahead);
      if (expansion == nullptr) {
        lltop = top;
        llerror(X, &lookahead);
        return 1;
      }
      top = expand(top, *expansion);
      if (expansion->matched) lookahead = yylex();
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
