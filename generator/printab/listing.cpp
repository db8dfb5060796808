// The listing file: the grammar with its rule numbers, the codes, the empty
// nonterminals, the FIRST and FOLLOW sets, the selection set of every rule
// and the conflict warnings, in the order the phases find them.
#include "main/tolvane.h"
#include "printab/printab.h"
#include "scanner/scanner.h"

enum { CODES_PER_LINE = 10 };

// The caller supplies the brackets, so a label can be part of the opening text, as in list_sets.
static void list_name(const char *open, const nln *n, const char *close) {
  fputs(open, f3);
  write_text(f3, n->nameptr, n->length);
  fputs(close, f3);
}

static void list_symbol(const gn *sym) {
  switch (sym->type) {
    case 'a': fprintf(f3, "#%d ", sym->action_code); break;
    case 'e': fputs("@ ", f3); break;
    case 'n': list_name("<", sym->nonbackptr, "> "); break;
    default:
      fputc('"', f3);
      // Quotes inside the name are doubled here, so a"b is listed as "a""b"; list_codes writes the
      // same name without doubling.
      write_text(f3, sym->termbackptr->nameptr, sym->termbackptr->length, true);
      fputs("\" ", f3);
      break;
  }
}

// Rules are numbered by counting alternatives across the nonterminals in list order: two
// alternatives followed by one give (1), (2) and (3). printproduction walks in the same order, so
// a rule's number is also its position in Production_Table.
void list_grammar() {
  fputs("\n** GRAMMAR **"
        "\nNote! (rule number) is not part of production"
        "\n      rhs of production is follow : or |"
        "\n      lhs nonterminal of rule (1) is start symbol"
        "\n      @ is empty string"
        "\n      . terminate the last production of the same lhs nonterminal\n\n",
        f3);
  int rule = 0;
  for_each_nonterminal(n) {
    if (!n->head) continue;
    fprintf(f3, "(%d) ", ++rule);
    list_name("<", n, "> : ");
    for_each_alternative(alt, n) {
      for_each_symbol(sym, alt) list_symbol(sym);
      // A further alternative opens the next numbered line; the last one gets the closing period
      // instead.
      if (alt->lp)
        fprintf(f3, "\n(%d)     | ", ++rule);
      else
        fputc('.', f3);
    }
    fputc('\n', f3);
  }
}

void list_codes() {
  fputs("\n** CODE 0 is end of input **\n", f3);
  fputs("\n** CODE : TERMINAL **\n", f3);
  for_each_terminal(t) {
    fprintf(f3, "%d : \"", t->code);
    write_text(f3, t->nameptr, t->length);
    fputs("\"\n", f3);
  }
  fputs("\n** CODE : NONTERMINAL **\n", f3);
  for_each_nonterminal(n) {
    fprintf(f3, "%d : ", n->code);
    list_name("<", n, ">\n");
  }
}

// Relies on the del marks that empty() sets, so it has to run after that pass.
void list_empty_nonterminals() {
  fputs("\n** EMPTY NONTERMINAL (nonterminal can produce empty string) **\n", f3);
  for_each_nonterminal(n) if (n->del == '1') list_name("<", n, ">\n");
}

void list_first_codes(const std::vector<int> &codes, int &listed) {
  for (int code : codes) {
    // The break comes before a code, not after the tenth, so a full line gets no stray line end.
    // With listed at 8 and five codes to write, two finish the line and three start the next.
    if (listed > 0 && listed % CODES_PER_LINE == 0) fputc('\n', f3);
    fprintf(f3, "%d ", code);
    ++listed;
  }
}

// The member pointer selects which code set is printed, so one loop serves several sets. A
// nonterminal whose set is empty leaves only a blank line, without its name.
void list_sets(const char *heading, const char *label, std::vector<int> nln::*set) {
  fputs(heading, f3);
  for_each_nonterminal(n) {
    const std::vector<int> &codes = n->*set;
    if (!codes.empty()) {
      list_name(label, n, ">) ...\n");
      int listed = 0;
      list_first_codes(codes, listed);
    }
    fputc('\n', f3);
  }
}

void list_rhsfirst_heading() { fputs("\n** FIND FIRST(rhs) **", f3); }

void list_rule_heading(int rule) { fprintf(f3, "\nFIRST(rhs of rule number %d) ...\n", rule); }

// Does not advance the listed count that list_first_codes uses; a caller mixing the two must count
// this code itself.
void list_terminal_code(int code) { fprintf(f3, "%d ", code); }

void list_empty_rhs() { fputs("@ (rhs can produce empty string)", f3); }

// Goes to the listing only and does not call accumulate_error, so a conflict is not counted as an
// error here.
void list_conflict(int kept_rule, int rule, int code) {
  fprintf(f3, "* warning * : (02) Table conflict :rule %d and rule %d :terminal %d\n", kept_rule,
          rule, code);
}
