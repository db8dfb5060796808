// The scanner: source characters to tokens.
#pragma once

#include <cstdint>
#include <cstdio>
#include "symtab/symtab_types.h"

// Token codes; they are also the terminal codes of the grammar. The reserved
// words (3, 8, 10, 14, 17, 18, 21 to 25, 27 to 37, 39 to 44, 50, 53, 56 to 60)
// get their codes from the reserved word table; those of the operators are
// named here too, for the expression actions.
enum TOKEN_CODE : int16_t {
  TOKEN_EOF = 0,
  TOKEN_SEMICOLON = 1,
  TOKEN_PERIOD = 2,
  TOKEN_IDENTIFIER = 4,
  TOKEN_LPAREN = 5,
  TOKEN_RPAREN = 6,
  TOKEN_COMMA = 7,
  TOKEN_UNSIGNED_INTEGER = 9,
  TOKEN_EQUAL = 11,
  TOKEN_STRING = 12,
  TOKEN_UNSIGNED_REAL = 13,
  TOKEN_POINTER = 15,
  TOKEN_RANGE = 16,
  TOKEN_LBRACKET = 19,
  TOKEN_RBRACKET = 20,
  TOKEN_COLON = 26,
  TOKEN_BECOMES = 38,
  TOKEN_GREATER = 45,
  TOKEN_LESS = 46,
  TOKEN_GREATER_EQUAL = 47,
  TOKEN_LESS_EQUAL = 48,
  TOKEN_NOT_EQUAL = 49,
  TOKEN_IN = 50,
  TOKEN_PLUS = 51,
  TOKEN_MINUS = 52,
  TOKEN_OR = 53,
  TOKEN_TIMES = 54,
  TOKEN_SLASH = 55,
  TOKEN_DIV = 56,
  TOKEN_MOD = 57,
  TOKEN_AND = 58,
  TOKEN_NOT = 59,
  TOKEN_NIL = 60,
  TOKEN_CODE_COUNT = 61
};

extern FILE *src_file;        // the Pascal source
extern const char *src_name;  // the name it was opened by, for the message about it
extern YYSTYPE yylval;        // value of the current token
// The number of the current token, counted from 1 by yylex: how many tokens
// an actual parameter spans, told from the numbers of its first token and
// of the token after it.
extern int32_t token_serial;

extern "C" int yylex(void);   // also called by the generated C parse driver

// One character of a file read in text mode: a carriage return and line
// feed pair reads as one line end; -1 at end of file.
int read_text_char(FILE *f);

int GetChar();                // next character (0 to 255), or -1 at end of file
void Ungetc(int ch);          // pushes ch back and undoes its line and column count
int16_t search_keyword();     // code of the reserved word in the token text, or 4
int16_t patoi(const char *s); // value of a digit string, 32767 with error 0 on overflow

// The Thai edition's letter classes: may start, may continue an identifier.
BOOLEAN Thai_isalpha(int ch);
BOOLEAN Thai_isalnum(int ch);
