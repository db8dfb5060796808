// Compiler entry point (placeholder until the driver lands).
#include "main/main.h"
#include "symtab/symtab.h"
int main() { initialize(); return 0; }
