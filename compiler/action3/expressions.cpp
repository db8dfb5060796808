// Expressions: variable access and selectors, operators, factors and
// function calls, set constructors.
#include "action3/expressions.h"

static const ACTION_ENTRY expression_rows[] = {
  {0, nullptr},
};

ACTION_TABLE expression_actions() { return ACTION_TABLE{expression_rows, 0}; }
