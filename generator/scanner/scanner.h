// The grammar file's scanner: characters with line and column counting, the
// tokens of the grammar notation, the name text table and the name lists.
#ifndef TOLVANE_SCANNER_SCANNER_H
#define TOLVANE_SCANNER_SCANNER_H

#include <cstdio>

#include "main/tolvane.h"

// Token codes of the grammar notation; also the reader grammar's terminals.
enum TOKEN {
  EOF_TOKEN = 0,
  NONTERMINAL_TOKEN = 1,
  COLON_TOKEN = 2,
  PERIOD_TOKEN = 3,
  BAR_TOKEN = 4,
  TERMINAL_TOKEN = 5,
  ACTION_TOKEN = 6,
  EMPTY_TOKEN = 7,
  ALIAS_TOKEN = 8
};

extern int line, column;
extern int token_line, token_column;
extern int value, value2;  // a name's text (index, length), or an action's number
extern tln *term_ptr;      // the terminal or nonterminal just scanned, or none
extern nln *nonterm_ptr;
extern bool alias;         // the alias section has begun

extern unsigned char *str_tab;
extern int str_ptr;

extern "C" int yylex(void);
int Getc();
void Ungetc(int c);
void lexical_error(int number);

void allocate_str_tab();
bool searchfound(int ptr1, int len1, int ptr2, int len2);
void nonterminal_list(int first, int last);
void terminal_list(int first, int last);

// The record that a faulty name token stands for, so that the actions always
// have one to work on; it belongs to no list.
nln *placeholder_nonterminal();
tln *placeholder_terminal();

// Writes a name's text; quoted doubles every double quote in it.
void write_text(FILE *f, int ptr, int len, bool quoted = false);

#endif
