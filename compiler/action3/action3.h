// Semantic actions of expressions; last link of the dispatch chain.
#pragma once

#include <cstdint>

#include "symtab/symtab_types.h"

void llaction3(int action_no, int *lookahead);

// The last constant that stood as a factor (an unsigned integer, a
// character, the name of a constant) and the last token that began a
// simple expression, each with the number of its token (token_serial). NEW
// and DISPOSE take a tag value from them when their actual is the one
// token of the constant, or a sign and that token.
struct CONSTANT_FACTOR {
  int32_t token;
  int16_t value;     // its ordinal value; 0 for a real or a string
  TYPE_NODE *type;
};
extern CONSTANT_FACTOR last_constant_factor;

struct EXPRESSION_START {
  int32_t token;
  int code;          // the token's code: a sign, or the term's first token
};
extern EXPRESSION_START last_expression_start;

// Gives the records of the set accumulator's users room for the semantic
// stack of the capacities in use; called once, after they are chosen.
void size_accumulator_holders();
