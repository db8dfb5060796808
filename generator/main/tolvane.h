// The parser generator's shared records and run state: the grammar as the
// reader builds it (terminals, nonterminals, symbol nodes), the four files,
// the error counters and the two sizes set by the prompts.
#ifndef TOLVANE_MAIN_TOLVANE_H
#define TOLVANE_MAIN_TOLVANE_H

#include <cstdio>
#include <vector>

struct gn;

// One distinct terminal, in order of first appearance.
struct tln {
  int code = 0;
  int nameptr = 0, length = 0;        // the name's text in str_tab
  int alsnameptr = 0, alslength = 0;  // the alias name's text; length 0: none
  char reach = '0';
  tln *next = nullptr;
};

// One entry of a parse table row: the rule to apply for a lookahead code.
struct rn {
  int rule;
  int code;
};

// One distinct nonterminal, in order of first appearance.
struct nln {
  int code = 0;
  int nameptr = 0, length = 0;
  int alsnameptr = 0, alslength = 0;
  gn *head = nullptr;   // first node of its first alternative; none: no rule
  gn *tail = nullptr;   // the node added last to it
  gn *first = nullptr;  // first and last occurrence in right sides,
  gn *last = nullptr;   // chained through the nodes' chain
  char del = '0';       // it can derive the empty string
  char active = '0';    // it derives some terminal string
  char reach = '0';     // 0 unreached, 1 reached, 2 reached and scanned
  std::vector<int> FIRST, FOLLOW;  // ascending code sets
  std::vector<rn> RHSFIRST;        // its parse table row, ascending by code
  nln *next = nullptr;
};

// One symbol written in a right side.
struct gn {
  nln *lhsnonterm = nullptr;  // left side of the alternative
  gn *lp = nullptr;           // first node of an alternative: the next one
  char type = 'e';            // n nonterminal, t terminal, a action, e empty
  gn *chain = nullptr;        // n: the next occurrence of the same nonterminal
  int action_code = 0;        // a: the action number
  nln *nonbackptr = nullptr;  // n: the nonterminal
  tln *termbackptr = nullptr; // t: the terminal
  gn *rp = nullptr;           // next symbol of the same alternative
};

extern tln *term_list;
extern nln *nonterm_list;

// The grammar, parser, listing and header files.
extern FILE *f1, *f2, *f3, *f4;

extern int error;        // errors counted so far
extern int no_conflict;  // parse table conflicts
extern int max_str;      // size of str_tab
extern int max_top_syntax_stack;

enum EXIT_STATUS {
  EXIT_SUCCESS_STATUS = 0,
  EXIT_READ_ERRORS = 1,
  EXIT_INCOMPLETE = 2,
  EXIT_INACTIVE = 3,
  EXIT_UNREACHABLE = 4,
  EXIT_BAD_USE = 5,  // bad command line or prompt answer, file not opened, read or written
  EXIT_FATAL = 9,
  EXIT_TOO_MANY_ERRORS = 10
};

enum FATAL_CODE {
  NAME_TABLE_OVERFLOW = 0,
  STACK_UNDERFLOW = 1,
  STACK_OVERFLOW = 2,
  INTEGER_OVERFLOW = 3,
  MEMORY_OVERFLOW = 4
};

// Largest value a code, rule number or table index may take.
enum { MAX_NUMBER = 32766 };

void accumulate_error();
[[noreturn]] void fatal_error(int code);
// The grammar file cannot be read (errno's value error_number): its name
// and the reason, status 5.
[[noreturn]] void grammar_read_failure(int error_number);

// Every alternative of a nonterminal, then every symbol of an alternative.
#define for_each_alternative(alt, nonterm) \
  for (auto *alt = (nonterm)->head; alt; alt = alt->lp)
#define for_each_symbol(sym, alt) for (auto *sym = (alt); sym; sym = sym->rp)
#define for_each_nonterminal(n) for (nln *n = nonterm_list; n; n = n->next)
#define for_each_terminal(t) for (tln *t = term_list; t; t = t->next)

#endif
