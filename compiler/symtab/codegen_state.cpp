// The numbering of generated symbols, the constant pools and the placeholder
// type: code-generation state that the tables fill and the code generator
// reads.
#include "symtab/symtab.h"

#include "error/error.h"
#include "error/messages.h"

LABEL_NUMBER label_index;  // 0 at load; initialize sets it to 2
STRING_NODE *string_list;
REAL_NODE *real_list;
SET_NODE *set_list;
TYPE_NODE dummy_type;

LABEL_NUMBER new_label_index() {
  if (label_index >= capacity->last_label) FatalError(FATAL_LABEL_INDEX_OVERFLOW);
  return ++label_index;
}
