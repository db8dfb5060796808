// Checks made on a block's symbol tree at the start and the end of its
// statement part, both walking the tree in name order (left, node, right),
// and the test for files inside the types of its locals.
#include "action1/block_checks.h"

#include "error/error.h"
#include "error/messages.h"

static bool is_forward_routine(const SYM_NODE *p) {
  return (p->use == PROC_ID || p->use == FUNC_ID) &&
         p->info.tag.routine.key == FORWARD_ROUTINE;
}

static bool is_undefined_label(const SYM_NODE *p) {
  return p->use == LABEL_ID && p->next != p;
}

// Reports `code` with the name of every node of the tree that `wanted` picks.
static void report_in_order(SYM_NODE *p, bool (*wanted)(const SYM_NODE *),
                            ERROR_NO code) {
  for (; p != nullptr; p = p->right) {
    report_in_order(p->left, wanted, code);
    if (wanted(p))
      Error1(code, p->name);
  }
}

void check_forward_routine(SYM_NODE *r) {
  report_in_order(r, is_forward_routine, ERR_UNDEFINED_ROUTINE);
}

void check_definition_label(SYM_NODE *root) {
  report_in_order(root, is_undefined_label, ERR_LABEL_NEVER_DEFINED);
}

// Every field and tag field of a record, of all variants at every depth, is
// in the record's own tree.
static bool fields_hold_file(const SYM_NODE *p) {
  for (; p != nullptr; p = p->right)
    if (fields_hold_file(p->left) || type_holds_file(p->typep))
      return true;
  return false;
}

bool type_holds_file(const TYPE_NODE *t) {
  if (t == nullptr)
    return false;
  switch (t->form) {
  case FILE_FORM: case TEXT_FORM:
    return true;
  case ARRAY_FORM:
    return type_holds_file(t->tag.array.elmt_typep);
  case RECORD_FORM:
    return fields_hold_file(t->tag.record.field_symtab);
  default:
    return false;
  }
}
