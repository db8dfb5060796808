// Variable access: finding an identifier (fields of the records of enclosing
// WITH statements first), the direct access of a variable named alone, and
// the selector chains of field selection, indexing, pointer dereference and
// file buffer access.
//
// During a chain the operand's four cells are on top of the semantic stack,
// its kind cell holding the variable_use that the access is for, and the
// address of the selected component is on top of the machine stack.
#include "action3/expression_actions.h"

#include "action1/checks.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

bool is_variable_symbol(const SYM_NODE *idp) {
  switch (idp->use) {
  case UNDEFINED: case VAR_ID: case VALPARM_ID: case VARPARM_ID: case FIELD_ID: case TAG_ID:
    return true;
  default:
    return false;
  }
}

static TYPE_NODE *type_of(const SYM_NODE *idp) {
  return idp->typep != nullptr ? idp->typep : &dummy_type;
}

// ---- 1242: the identifier --------------------------------------------------------
// <factor> : #1242 id <identifier-factor-tail> .
// <unlabelled-statement> :
//     #700 #1242 id <identifier-statement-tail>
//   | WITH #700 #1242 id <selector-option> #926 <with-variable-list-tail> #928
//       DO #66 <statement> #77 #932 .
// <with-variable-list-tail> : "," #700 #1242 id <selector-option> #926 <with-variable-list-tail> .

void action_identifier() {
  IDENTIFIER found = push_frame<IDENTIFIER>();
  const char *name = yylval.sval;
  int16_t with_index = -1;
  SYM_NODE *idp = search_with_records(name, &with_index);
  if (idp == nullptr)
    idp = search_display(name);
  if (idp == nullptr)
    idp = enter_undefined(name);
  found.with_index() = with_index;
  found.symbol() = idp;
}

// ---- Direct access ------------------------------------------------------------------

// The address of `idp` in bx: its own slot, or for a VAR parameter the
// address its slot holds.
static void gen_address_into_bx(const SYM_NODE *idp) {
  if (idp->use == VARPARM_ID)
    gen_named_line("\tmov\tbx,WORD PTR $N_", idp->label_index, idp->name);
  else
    gen_named_line("\tlea\tbx,$N_", idp->label_index, idp->name);
}

// Loads the value of the variable or parameter `idp` of base type `base`
// through bx, walking the static chain to an enclosing routine's frame.
static void gen_load_through_bx(const SYM_NODE *idp, TYPE_NODE *base) {
  bool in_reach = idp->level == level || idp->level == 1;
  if (!in_reach) {
    assembler("\tmov\tsi,bp");
    for (int i = idp->level; i < level; i++)
      assembler("\tmov\tbp,WORD PTR [bp+4] ; static link");
  }
  gen_address_into_bx(idp);
  gen_load_value(base);
  if (!in_reach)
    assembler("\tmov\tbp,si");
}

void gen_direct_access(SYM_NODE *idp, int with_index) {
  TYPE_NODE *type = type_of(idp);
  TYPE_NODE *base = base_type(type);
  bool address_only = variable_use == VARPARM_USE || is_held_by_address(type);
  OPERAND op = top_frame<OPERAND>();
  if (!address_only && base->form == SET_FORM)
    accumulator_before_set_value(op);
  if (idp->use == FIELD_ID || idp->use == TAG_ID) {
    gen_push_address(idp, with_index);
    if (!address_only) {
      assembler("\tpop\tbx");
      gen_load_value(base);
    }
  } else if (address_only) {
    gen_push_address(idp, with_index);
  } else {
    gen_load_through_bx(idp, base);
  }
  op.kind() = VARIABLE;
  op.symbol() = idp;
}

// ---- Selector chains ------------------------------------------------------------------
// <selector-part> : #882 <selector> <selector-list-tail> #888 .
// <selector> : "[" <index-expression-list> "]" | "." #884 id | #886 "^" .
// <index-expression-list> : #894 <expression> #896 <index-expression-list-tail> .
// <index-expression-list-tail> : "," #894 <expression> #896 <index-expression-list-tail> | @ .

static OPERAND chain() { return top_frame<OPERAND>(); }

// 882: the operand's cells completed, the variable's address pushed.
void action_selectors_begin() {
  OPERAND op = widen_top_frame<OPERAND, IDENTIFIER>();
  SYM_NODE *idp = op.symbol();
  if (is_variable_symbol(idp)) {
    op.type() = type_of(idp);
  } else {
    Error(ERR_INVALID_IDENTIFIER_USAGE);
    op.type() = &dummy_type;
  }
  op.kind() = variable_use;
  variable_use = EXPR_USE;   // index expressions are values
  gen_push_address(idp, op.with_index());
}

// 884: "." and the field name.
void action_field_selector() {
  OPERAND op = chain();
  TYPE_NODE *record = op.type();
  SYM_NODE *field = nullptr;
  if (record->form == RECORD_FORM)
    field = search_symtab(yylval.sval, record->tag.record.field_symtab);
  if (field == nullptr) {
    Error(ERR_INVALID_FIELD);
    op.type() = &dummy_type;
    return;
  }
  assembler("\tpop\tax");
  gen_named_line("\tadd\tax,$N_", field->label_index, field->name);
  assembler("\tpush\tax");
  op.type() = type_of(field);
}

// 886: "^" after a pointer (its value is the address) or a file (its buffer
// lies at the file's own address).
void action_pointer_selector() {
  OPERAND op = chain();
  TYPE_NODE *type = op.type();
  switch (type->form) {
  case POINTER_FORM:
    assembler("\tpop\tbx");
    assembler("\tmov\tax,WORD PTR [bx]");
    gen_pointer_check();
    assembler("\tpush\tax");
    op.type() = type->tag.pointer.pointer_idp != nullptr
                    ? type_of(type->tag.pointer.pointer_idp) : &dummy_type;
    break;
  case FILE_FORM: case TEXT_FORM:
    op.type() = type->tag.file.fcom_typep != nullptr ? type->tag.file.fcom_typep : &dummy_type;
    break;
  default:
    Error(ERR_INVALID_IDENTIFIER_USAGE);
    break;
  }
}

// 894: before an index expression.
void action_index_begin() {
  if (chain().type()->form != ARRAY_FORM)
    Error(ERR_TOO_MANY_SUBSCRIPT);
}

// Adds the index in ax, of type `index_type`, scaled by the element size,
// to the address on the machine stack.
static void gen_index_address(const TYPE_NODE *array, const TYPE_NODE *index_type) {
  if (array->tag.array.min_index != 0)
    gen_number_line("\tsub\tax,", array->tag.array.min_index);
  gen_index_check(array, index_type);
  const TYPE_NODE *element = array->tag.array.elmt_typep;
  if (element != nullptr && element->size > 1) {
    gen_number_line("\tmov\tdx,", element->size);
    assembler("\timul\tdx");
  }
  assembler("\tpop\tdx");
  assembler("\tadd\tdx,ax");
  assembler("\tpush\tdx");
}

// 896: after an index expression, whose value is in ax.
void action_index_end() {
  TYPE_NODE *index_type = top_frame<OPERAND>().type();
  pop_frame<OPERAND>();
  OPERAND op = chain();
  TYPE_NODE *array = op.type();
  if (array->form != ARRAY_FORM)
    return;
  if (base_type(index_type) != base_type(array->tag.array.index_typep))
    Error(ERR_INVALID_SUBSCRIPT);
  gen_index_address(array, index_type);
  op.type() = array->tag.array.elmt_typep != nullptr ? array->tag.array.elmt_typep : &dummy_type;
}

// 888: the chain is complete; the value is loaded unless the access is a
// target, a VAR actual, or a value held by address.
void action_selectors_end() {
  OPERAND op = chain();
  bool address_wanted = op.kind() == TARGET_USE || op.kind() == VARPARM_USE;
  TYPE_NODE *type = op.type();
  op.kind() = VARIABLE;
  if (address_wanted || is_held_by_address(type))
    return;
  TYPE_NODE *base = base_type(type);
  if (base->form == SET_FORM &&
      accumulator_saving_for_selected_set(op)) {
    // The address lies under the saved partial set.
    assembler("\tmov\tbx,sp");
    gen_number_line("\tmov\tbx,WORD PTR [bx+", SET_SIZE, "]");
  } else {
    assembler("\tpop\tbx");
  }
  gen_load_value(base);
}
