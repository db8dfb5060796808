// Checks made on a block's symbol tree when its statement part begins and
// when it ends, and what its local variables ask of its prologue.
#pragma once

#include "symtab/symtab_types.h"

// Reports error 64 with the name of every procedure or function of the tree
// that was declared FORWARD and never given its body (in name order).
void check_forward_routine(SYM_NODE *r);

// Reports error 58 with the name of every label of the tree that was declared
// and never defined (in name order). A defined label's `next` is itself.
void check_definition_label(SYM_NODE *root);

// Whether a value of type `t` holds a file at any depth: a file or text
// itself, an array whose components hold one, or a record with such a field
// in its fixed part or in any of its variants. Such a variable must start as
// zero bytes, as the run-time library reads its file record.
bool type_holds_file(const TYPE_NODE *t);
