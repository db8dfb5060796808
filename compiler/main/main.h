// The compiler driver's files and switches, read by the other modules.
#pragma once

#include <cstdio>
#include "symtab/symtab_types.h"

extern FILE *src_file;   // the Pascal source, read by the scanner
extern FILE *obj_file;   // the generated assembly text
extern FILE *lst_file;   // error, warning and trace lines
extern BOOLEAN trace_lexical;
extern BOOLEAN trace_symtab;

// Prompts with msg, reads one file name from the console and opens it: flag
// '1' the source (read), '2' the object, '3' the listing (written). An empty
// answer for the listing gives the console; otherwise it ends the run.
FILE *FileManage(const char *msg, char flag);

