// The symbol table listing ("-s"): a readable dump of the symbol tables in the
// listing file, once for the standard identifiers and once for every block.
//
// The block actions call the two section writers:
//   - trace_predefined_section() at the start of the program, before the
//     program heading;
//   - trace_block_section(block_id, root) when a block's statement part
//     begins, with the block's routine (or program) node and its tree (the
//     root of the display entry of the current level).
// Each writes its section only if trace_symtab is set and no error has been
// counted yet (warnings do not matter); otherwise it writes nothing.
#pragma once

#include "symtab/symtab_types.h"

extern BOOLEAN trace_symtab;   // set by the switch -s

// Heading msg1_trace, then every standard identifier (tree of level 0).
void trace_predefined_section();

// Heading msg2_trace with the block's name, the block's routine record,
// heading msg3_trace with the name, then every identifier of `root`.
void trace_block_section(SYM_NODE *block_id, SYM_NODE *root);

// The entries of the tree `idp` in ascending name order.
void trace_id(SYM_NODE *idp);

// The routine record of a program, routine or procedural parameter: use,
// label number, level, parameter count and sizes, parameters and locals.
void trace_routine_decl(SYM_NODE *idp);
