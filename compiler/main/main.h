// The compiler driver's files and switches, read by the other modules.
#pragma once

#include <cstdio>
#include "symtab/symtab_types.h"

extern FILE *src_file;   // the Pascal source, read by the scanner
extern FILE *obj_file;   // the generated assembly text
extern FILE *lst_file;   // error, warning and trace lines
extern BOOLEAN trace_lexical;
extern BOOLEAN trace_symtab;
