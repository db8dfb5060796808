// The compiler driver: the switch -l and the prompt for a file name.
#pragma once

#include <cstdio>
#include "symtab/symtab_types.h"

extern BOOLEAN trace_lexical;   // set by the switch -l

// Prompts with msg, reads one file name from the console and opens it: flag
// '1' the source (read), '2' the object, '3' the listing (written). An empty
// answer for the listing gives the console; otherwise it ends the run.
FILE *FileManage(const char *msg, char flag);

