// The actual parameters of a call of a declared routine or of a procedural
// or functional parameter: how each is evaluated, its check against its
// formal parameter, and the code that pushes it.
#pragma once

#include "action1/helpers.h"

// How the actual that meets `formal` is to be evaluated.
VARIABLE_USE use_for_formal(const SYM_NODE *formal);

// The number of formal parameters of the callee `idp`; 0 for anything that
// is no routine.
int formal_count(const SYM_NODE *idp);

// Checks the evaluated actual `actual` against `formal` and pushes it.
void pass_actual(const SYM_NODE *formal, OPERAND actual);
