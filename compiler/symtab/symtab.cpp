// Symbol, type and string tables. (Filled in by the symbol-table work.)
#include "symtab/symtab.h"

void initialize() {}
