// The grammar checks (completeness, empty, active and reachable symbols) and
// the computations of codes, FIRST and FOLLOW sets and the parse table.
#ifndef TOLVANE_UTILITY_UTILITY_H
#define TOLVANE_UTILITY_UTILITY_H

#include <vector>

#include "main/tolvane.h"

extern int term_range;     // T: the terminals have the codes 1 to T
extern int nonterm_range;  // T + N: the nonterminals follow the terminals

void complete();
void empty();
void activenonterm();
void reachable();

void assign_code();
void find_first();
void find_follow();
void find_rhsfirst();

bool inset(int code, const std::vector<int> &set);
bool firstinsert(nln *n, int code);
bool followinsert(nln *n, int code);
bool firstfound(int code);
bool followfound(int code);
void add_or_conflict(std::vector<rn> &row, const std::vector<int> &set, int rule);

// The code of action number a in the parse tables.
int action_symbol_code(int a);

#endif
