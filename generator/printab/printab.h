// The three files the generator writes: the listing of its findings, the
// parser file (the parse driver with its five tables) and the header file.
#ifndef TOLVANE_PRINTAB_PRINTAB_H
#define TOLVANE_PRINTAB_PRINTAB_H

#include <vector>

#include "main/tolvane.h"

// Listing sections, written by the phases as they run.
void list_grammar();
void list_codes();
void list_empty_nonterminals();
void list_sets(const char *heading, const char *label, std::vector<int> nln::*set);
void list_rhsfirst_heading();
void list_rule_heading(int rule);
void list_terminal_code(int code);
// Lists a nonterminal's FIRST codes; listed counts the codes of the rule so
// far, for the line breaks.
void list_first_codes(const std::vector<int> &codes, int &listed);
void list_empty_rhs();
void list_conflict(int kept_rule, int rule, int code);

void print_parser(const char *hname);
void print_header(int max_top_syntax_stack);

#endif
