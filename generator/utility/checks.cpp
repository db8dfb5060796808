// The checks of a grammar that has been read: every nonterminal has a rule,
// derives some terminal string and is reachable from the start symbol, and
// every terminal is reachable. Between them, the empty nonterminals are
// found. Each check reports every offending symbol.
#include "main/tolvane.h"
#include "scanner/scanner.h"
#include "utility/utility.h"

static void report_nonterminal(const char *message, const nln *n) {
  accumulate_error();
  fprintf(stderr, "* error * : %s <", message);
  write_text(stderr, n->nameptr, n->length);
  fputs(">\n", stderr);
}

static void report_terminal(const char *message, const tln *t) {
  accumulate_error();
  fprintf(stderr, "* error * : %s \"", message);
  write_text(stderr, t->nameptr, t->length);
  fputs("\"\n", stderr);
}

void complete() {
  for_each_nonterminal(n) if (!n->head) report_nonterminal("(23) no lhs", n);
}

// Some alternative is made only of actions, empty marks and empty
// nonterminals (as they stand now).
static bool deletable(gn *head) {
  for (gn *alt = head; alt; alt = alt->lp) {
    bool all_empty = true;
    for_each_symbol(sym, alt) {
      if (sym->type == 't' || (sym->type == 'n' && sym->nonbackptr->del != '1')) {
        all_empty = false;
        break;
      }
    }
    if (all_empty) return true;
  }
  return false;
}

// Repeats passes over the nonterminals whose mark is still "0" until a pass
// sets none: found decides from the alternatives whether to set it.
static void mark_until_stable(char nln::*mark, bool (*found)(gn *head)) {
  bool changed;
  do {
    changed = false;
    for_each_nonterminal(n) {
      if (n->*mark == '0' && found(n->head)) {
        n->*mark = '1';
        changed = true;
      }
    }
  } while (changed);
}

// An empty nonterminal is also active: it derives the empty string.
void empty() {
  mark_until_stable(&nln::del, deletable);
  for_each_nonterminal(n) if (n->del == '1') n->active = '1';
}

// Some alternative holds no nonterminal that is not active (yet).
static bool rhsactive(gn *head) {
  for (gn *alt = head; alt; alt = alt->lp) {
    bool blocked = false;
    for_each_symbol(sym, alt) {
      if (sym->type == 'n' && sym->nonbackptr->active == '0') {
        blocked = true;
        break;
      }
    }
    if (!blocked) return true;
  }
  return false;
}

void activenonterm() {
  mark_until_stable(&nln::active, rhsactive);
  for_each_nonterminal(n) if (n->active == '0') report_nonterminal("(21) no active", n);
}

// Marks every symbol of every alternative reached; true when a mark changed.
static bool rhsreach(gn *head) {
  bool changed = false;
  for (gn *alt = head; alt; alt = alt->lp) {
    for_each_symbol(sym, alt) {
      if (sym->type == 't' && sym->termbackptr->reach == '0') {
        sym->termbackptr->reach = '1';
        changed = true;
      } else if (sym->type == 'n' && sym->nonbackptr->reach == '0') {
        sym->nonbackptr->reach = '1';
        changed = true;
      }
    }
  }
  return changed;
}

void reachable() {
  nonterm_list->reach = '1';
  bool changed;
  do {
    changed = false;
    for_each_nonterminal(n) {
      if (n->reach == '1' && rhsreach(n->head)) {
        n->reach = '2';
        changed = true;
      }
    }
  } while (changed);
  for_each_nonterminal(n) if (n->reach == '0') report_nonterminal("(22) no reach", n);
  for_each_terminal(t) if (t->reach == '0') report_terminal("(22) no reach", t);
}
