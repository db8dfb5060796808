// The nine actions of the grammar reader. Each action that uses a token
// stands right before that token in the reader's grammar, so the token is
// the lookahead (and the scanner's state describes it) when the action runs.
#include "action/action.h"

#include <deque>

#include "main/tolvane.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

static std::deque<gn> nodes;

// The alternative being read.
static nln *lhs = nullptr;        // the current left side
static gn *alt_first = nullptr;   // first node of the left side's last alternative
static bool new_alternative = false;
static int symbols = 0, actions = 0, empties = 0;

// The alias section's record that waits for its alias name.
static tln *alias_term = nullptr;
static nln *alias_nonterm = nullptr;

static void report(const char *message) {
  fprintf(stderr, "* error * :line %d :column %d %s\n", token_line, token_column, message);
}

static void start_alternative() {
  new_alternative = true;
  symbols = actions = empties = 0;
}

// "@" must stand alone in its alternative.
static void check_alternative(const char *message) {
  if (empties > 0 && symbols > 1) {
    accumulate_error();
    report(message);
  }
}

static gn *new_node(int lookahead) {
  nodes.emplace_back();
  gn *node = &nodes.back();
  node->lhsnonterm = lhs;
  switch (lookahead) {
    case NONTERMINAL_TOKEN:
      node->type = 'n';
      node->nonbackptr = nonterm_ptr;
      if (nonterm_ptr->last)
        nonterm_ptr->last->chain = node;
      else
        nonterm_ptr->first = node;
      nonterm_ptr->last = node;
      break;
    case TERMINAL_TOKEN:
      node->type = 't';
      node->termbackptr = term_ptr;
      break;
    case ACTION_TOKEN:
      node->type = 'a';
      node->action_code = value;
      ++actions;
      break;
    default:
      node->type = 'e';
      ++empties;
      break;
  }
  ++symbols;
  return node;
}

// Appends a node to the current alternative, or starts a new one with it.
static void append_node(gn *node) {
  if (!new_alternative) {
    lhs->tail->rp = node;
  } else {
    if (alt_first)
      alt_first->lp = node;
    else
      lhs->head = node;
    alt_first = node;
    new_alternative = false;
  }
  lhs->tail = node;
}

static void warn_duplicate_alias() {
  if (term_ptr)
    fprintf(stderr, "* warning * :line %d :column %d (01) Alias name duplicate terminal name\n",
            token_line, token_column);
}

/*
** The actions
*/

static void begin_statement(int) {
  lhs = nonterm_ptr;
  alt_first = lhs->head;
  while (alt_first && alt_first->lp) alt_first = alt_first->lp;
  start_alternative();
}

static void end_statement(int) { check_alternative("(17) Before . invalid RHS string"); }

static void next_alternative(int) {
  check_alternative("(18) Before | invalid RHS string");
  start_alternative();
}

static void add_symbol(int lookahead) { append_node(new_node(lookahead)); }

static void begin_aliases(int) { alias = true; }

// The record named before its alias name: it must exist.
template <class RECORD>
static RECORD *remember(bool named, RECORD *record, const char *message) {
  if (named && record) return record;
  accumulate_error();
  report(message);
  return nullptr;
}

template <class RECORD>
static void take_alias_name(int lookahead, RECORD *record) {
  if (lookahead != TERMINAL_TOKEN) return;
  warn_duplicate_alias();
  if (!record) return;
  record->alsnameptr = value;
  record->alslength = value2;
}

static void alias_terminal(int lookahead) {
  alias_term = remember(lookahead == TERMINAL_TOKEN, term_ptr, "(19) terminal not found");
}

static void terminal_alias_name(int lookahead) { take_alias_name(lookahead, alias_term); }

static void alias_nonterminal(int lookahead) {
  alias_nonterm =
      remember(lookahead == NONTERMINAL_TOKEN, nonterm_ptr, "(20) nonterminal not found");
}

static void nonterminal_alias_name(int lookahead) { take_alias_name(lookahead, alias_nonterm); }

static void (*const action_table[])(int lookahead) = {
    nullptr,           begin_statement,  end_statement,
    next_alternative,  add_symbol,       begin_aliases,
    alias_terminal,    terminal_alias_name, alias_nonterminal,
    nonterminal_alias_name,
};

extern "C" void llaction(int action_no, int *lookahead) {
  int count = int(sizeof action_table / sizeof action_table[0]);
  if (action_no > 0 && action_no < count) action_table[action_no](*lookahead);
}

void read_grammar() {
  llparse();
  if (error == 0 && nonterm_list == nullptr) {
    accumulate_error();
    report("(29) Grammar has no statement");
  }
}
