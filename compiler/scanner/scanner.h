// The scanner: source characters to tokens.
#pragma once

#include <cstdint>
#include "symtab/symtab_types.h"

extern int16_t token_line;    // position of the first character of the current token
extern int16_t token_column;
extern YYSTYPE yylval;        // value of the current token

extern "C" int yylex(void);   // also called by the generated C parse driver
