// Codes of the symbols, FIRST and FOLLOW sets and the LL(1) parse table.
// Terminals get the codes 1 to T and nonterminals T + 1 to T + N, each in
// order of first appearance; rules are numbered in nonterminal order. Sets
// and rows are kept ascending by code; in a conflict the earlier rule keeps
// the entry.
#include <algorithm>

#include "main/tolvane.h"
#include "printab/printab.h"
#include "utility/utility.h"

int term_range = 0;
int nonterm_range = 0;

static int checked(long number) {
  if (number > MAX_NUMBER) fatal_error(INTEGER_OVERFLOW);
  return int(number);
}

int action_symbol_code(int a) { return nonterm_range + 1 + a; }

// Every rule number, action code and table index that the tables will hold
// must stay below the limit.
static void check_numbers() {
  long rules = 0, symbols = 0;
  for_each_nonterminal(n) {
    for_each_alternative(alt, n) {
      checked(++rules);
      for_each_symbol(sym, alt) {
        if (sym->type == 'e') continue;
        checked(++symbols + 1);
        if (sym->type == 'a') checked(long(nonterm_range) + 1 + sym->action_code);
      }
    }
  }
}

void assign_code() {
  long code = 0;
  for_each_terminal(t) t->code = checked(++code);
  term_range = int(code);
  for_each_nonterminal(n) n->code = checked(++code);
  nonterm_range = int(code);
  check_numbers();
  list_grammar();
  list_codes();
  list_empty_nonterminals();
}

/*
** Sets
*/

bool inset(int code, const std::vector<int> &set) {
  for (int member : set) {
    if (member == code) return true;
    if (member > code) return false;
  }
  return false;
}

static bool insert_code(std::vector<int> &set, int code) {
  auto place = std::lower_bound(set.begin(), set.end(), code);
  if (place != set.end() && *place == code) return false;
  set.insert(place, code);
  return true;
}

bool firstinsert(nln *n, int code) { return insert_code(n->FIRST, code); }

bool followinsert(nln *n, int code) { return insert_code(n->FOLLOW, code); }

struct SCAN {
  bool found;    // the code can begin what the symbols derive
  bool ran_off;  // the symbols can derive the empty string
};

// Looks for a code at the start of the symbols from sym on.
static SCAN scan_symbols(const gn *sym, int code) {
  SCAN scan = {false, true};
  for (; sym; sym = sym->rp) {
    if (sym->type == 't') {
      scan.found = scan.found || sym->termbackptr->code == code;
      scan.ran_off = false;
      break;
    }
    if (sym->type == 'n') {
      scan.found = scan.found || inset(code, sym->nonbackptr->FIRST);
      if (sym->nonbackptr->del != '1') {
        scan.ran_off = false;
        break;
      }
    }
  }
  return scan;
}

bool firstfound(int code) {
  bool changed = false;
  for_each_nonterminal(n) {
    for_each_alternative(alt, n) {
      if (scan_symbols(alt, code).found && firstinsert(n, code)) changed = true;
    }
  }
  return changed;
}

bool followfound(int code) {
  bool changed = false;
  for_each_nonterminal(n) {
    for (const gn *occurrence = n->first; occurrence; occurrence = occurrence->chain) {
      SCAN scan = scan_symbols(occurrence->rp, code);
      bool follows = scan.found || (scan.ran_off && inset(code, occurrence->lhsnonterm->FOLLOW));
      if (follows && followinsert(n, code)) changed = true;
    }
  }
  return changed;
}

// Repeats passes, each over every code from the lowest on, until a pass
// changes no set.
static void pass_until_stable(int lowest, bool (*found)(int code)) {
  bool changed;
  do {
    changed = false;
    for (int code = lowest; code <= term_range; ++code)
      if (found(code)) changed = true;
  } while (changed);
}

void find_first() {
  pass_until_stable(1, firstfound);
  list_sets("\n** FIND FIRST **\n"
            "Note! empty string is also a member of FIRST(EMPTY NONTERMINAL) "
            "but not shown below\n\n",
            "FIRST(<", &nln::FIRST);
}

void find_follow() {
  followinsert(nonterm_list, 0);
  pass_until_stable(0, followfound);
  list_sets("\n** FIND FOLLOW **\n", "FOLLOW(<", &nln::FOLLOW);
}

/*
** Parse table
*/

// Merges a set into the row with rule r; both are ascending, and the row
// position moves on with the set.
void add_or_conflict(std::vector<rn> &row, const std::vector<int> &set, int rule) {
  size_t k = 0;
  for (int code : set) {
    while (k < row.size() && row[k].code < code) ++k;
    if (k < row.size() && row[k].code == code) {
      if (row[k].rule != rule) {
        list_conflict(row[k].rule, rule, code);
        ++no_conflict;
      }
      continue;
    }
    row.insert(row.begin() + long(k), rn{rule, code});
  }
}

// The row of one nonterminal, rule by rule; every merge is listed.
static void build_row(nln *n, int &rule, long &entries) {
  std::vector<rn> row;
  for_each_alternative(alt, n) {
    list_rule_heading(++rule);
    int listed = 0;  // nonterminal codes listed for this rule
    bool ran_off = true;
    for_each_symbol(sym, alt) {
      if (sym->type == 't') {
        add_or_conflict(row, {sym->termbackptr->code}, rule);
        list_terminal_code(sym->termbackptr->code);
        ran_off = false;
        break;
      }
      if (sym->type == 'n') {
        add_or_conflict(row, sym->nonbackptr->FIRST, rule);
        list_first_codes(sym->nonbackptr->FIRST, listed);
        if (sym->nonbackptr->del != '1') {
          ran_off = false;
          break;
        }
      }
    }
    if (ran_off) {
      add_or_conflict(row, n->FOLLOW, rule);
      list_empty_rhs();
    }
  }
  entries += long(row.size());
  checked(entries + 1);
  n->RHSFIRST = row;
}

void find_rhsfirst() {
  list_rhsfirst_heading();
  int rule = 0;
  long entries = 0;
  for_each_nonterminal(n) if (n->head) build_row(n, rule, entries);
}
