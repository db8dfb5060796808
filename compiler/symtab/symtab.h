// Symbol, type and string tables; scopes and the standard identifiers.
#pragma once

#include "symtab/symtab_types.h"

// Allocates the pools and enters the standard identifiers at level 0.
void initialize();
