// Factors: numbers, strings and characters, NIL, parenthesised expressions,
// an identifier that stands alone (a constant, a variable, a call of a
// function without parameters, a routine passed to a routine parameter), and
// the opening and closing of a function call with actual parameters, whose
// parameters are compiled by the call actions.
#include "action3/expression_actions.h"

#include <cstdlib>
#include <cstring>

#include "action3/action3.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

CONSTANT_FACTOR last_constant_factor;

static void push_value_operand(TYPE_NODE *type) {
  push_operand(-1, nullptr, VALUE, type);
}

// ---- 1230, 1234, 1238, 1248: literals ----------------------------------------------
// <factor> : #1230 uinteger | #1234 ureal | #1238 string | #1248 NIL .

void action_integer_factor() {
  last_constant_factor = CONSTANT_FACTOR{token_serial, yylval.ival, integer_typep};
  push_value_operand(integer_typep);
  gen_number_line("\tmov\tax,", yylval.ival);
}

static void gen_load_real(LABEL_NUMBER label) {
  gen_number_line("\tmov\tax,WORD PTR $F_", label);
  gen_number_line("\tmov\tdx,WORD PTR $F_", label, "+2");
}

void action_real_factor() {
  LABEL_NUMBER label;
  TYPE_NODE *type = make_real_typep(yylval.rval, &label);
  push_value_operand(type);
  gen_load_real(label);
}

static void gen_load_character(unsigned char code) { gen_number_line("\tmov\tax,", code); }

static void gen_push_string(LABEL_NUMBER label) {
  gen_number_line("\tlea\tax,$S_", label);
  assembler("\tpush\tax");
}

// The scanner reuses its text buffer for the next token: a string literal's
// data keeps a copy of its own.
static char *lasting_copy(const char *text) {
  char *copy = strdup(text);
  if (copy == nullptr)
    FatalError(FATAL_MEMORY_OVERFLOW);
  return copy;
}

void action_string_factor() {
  const char *text = yylval.sval;
  if (strlen(text) == 1) {
    last_constant_factor =
        CONSTANT_FACTOR{token_serial, static_cast<unsigned char>(text[0]), char_typep};
    push_value_operand(char_typep);
    gen_load_character(static_cast<unsigned char>(text[0]));
    return;
  }
  LABEL_NUMBER label;
  TYPE_NODE *type = make_string_typep(lasting_copy(text), &label);
  push_value_operand(type);
  gen_push_string(label);
}

void action_nil_factor() {
  push_value_operand(nil_typep);
  assembler("\tmov\tax,0");
}

// ---- 1224: a parenthesised expression is a value ----------------------------------------
// <factor> : "(" <expression> ")" #1224 .

void action_parenthesised() { top_frame<OPERAND>().kind() = VALUE; }

// ---- 1264: an identifier alone ------------------------------------------------------------
// <identifier-factor-tail> : <selector-part> | #1250 <actual-parameter-list> #1254 | #1264 .

// The constant `c` of type `type`, whose name was the token before the
// lookahead.
static void note_constant(const SYM_NODE *c, TYPE_NODE *type) {
  const CONSTANT_INFO &k = c->info.tag.constant;
  int16_t value = type == char_typep ? k.value.character
                  : type == integer_typep || type->form == ENUM_FORM ? k.value.integer
                                                                     : 0;
  last_constant_factor = CONSTANT_FACTOR{token_serial - 1, value, type};
}

static void gen_constant(const SYM_NODE *c, const TYPE_NODE *type) {
  if (type == integer_typep || type->form == ENUM_FORM)
    gen_number_line("\tmov\tax,", c->info.tag.constant.value.integer);
  else if (type == char_typep)
    gen_load_character(c->info.tag.constant.value.character);
  else if (type == real_typep)
    gen_load_real(c->label_index);
  else
    gen_push_string(c->label_index);
}

// A declared function or functional parameter: called, unless it is itself
// the actual for a routine parameter.
static TYPE_NODE *function_alone(OPERAND op, SYM_NODE *f) {
  if (variable_use == ROUTINE_USE)
    op.symbol() = f;
  else if (f->info.tag.routine.parm_ptr != nullptr)
    Error(ERR_INVALID_PARAMETER);
  else
    gen_call_keeping_accumulator(f);
  return op.type();
}

// The lines of EOF and EOLN without a file: they test INPUT.
static void gen_push_input() {
  gen_named_line("\tlea\tax,$N_", std_input->label_index, std_input->name);
  assembler("\tpush\tax");
}

static TYPE_NODE *std_function_alone(const SYM_NODE *f) {
  if (variable_use == ROUTINE_USE) {
    Error(ERR_STD_ROUTINE_PARAMETER);
    return &dummy_type;
  }
  const STDTAB *row = search_std_routine(f->name);
  switch (row != nullptr ? row->std_code : STD_ABS) {
  case STD_EOF:
    gen_push_input();
    gen_line("\tmov\tax,%u", std_input->typep->tag.file.fcom_typep->size);
    assembler("\tpush\tax");
    gen_call(RTL_eof);
    return boolean_typep;
  case STD_EOLN:
    gen_push_input();
    gen_call(RTL_eoln);
    return boolean_typep;
  case STD_RAND:
    gen_call(RTL_rand);
    return integer_typep;
  default:
    Error(ERR_INVALID_PARAMETER);
    return &dummy_type;
  }
}

// A procedure, or anything that is no value, stands where a value is
// wanted; a procedure may be the actual for a procedural parameter.
static TYPE_NODE *not_a_value(OPERAND op, SYM_NODE *idp) {
  bool routine_actual = variable_use == ROUTINE_USE;
  switch (idp->use) {
  case PROC_ID: case PROCPARM_ID:
    if (routine_actual)
      op.symbol() = idp;
    else
      Error(ERR_INVALID_IDENTIFIER_USAGE);
    break;
  case STDPROC_ID:
    Error(routine_actual ? ERR_STD_ROUTINE_PARAMETER : ERR_INVALID_IDENTIFIER_USAGE);
    break;
  default:
    Error(ERR_INVALID_IDENTIFIER_USAGE);
    break;
  }
  return &dummy_type;
}

void action_identifier_alone() {
  OPERAND op = widen_top_frame<OPERAND, IDENTIFIER>();
  SYM_NODE *idp = op.symbol();
  op.type() = idp->typep != nullptr ? idp->typep : &dummy_type;
  op.kind() = VALUE;
  op.symbol() = nullptr;
  if (is_variable_symbol(idp)) {
    gen_direct_access(idp, op.with_index());
    return;
  }
  switch (idp->use) {
  case CONST_ID:
    note_constant(idp, op.type());
    gen_constant(idp, op.type());
    break;
  case FUNC_ID: case FUNCPARM_ID:
    op.type() = function_alone(op, idp);
    break;
  case STDFUNC_ID:
    op.type() = std_function_alone(idp);
    break;
  default:
    op.type() = not_a_value(op, idp);
    break;
  }
}

// ---- 1250, 1254: a function call with actual parameters -------------------------------
// <identifier-factor-tail> : <selector-part> | #1250 <actual-parameter-list> #1254 | #1264 .

static bool is_callable(ID_KIND use) {
  switch (use) {
  case FUNC_ID: case STDFUNC_ID: case FUNCPARM_ID: case PROC_ID: case STDPROC_ID: case PROCPARM_ID:
    return true;
  default:
    return false;
  }
}

static bool is_procedure(ID_KIND use) {
  return use == PROC_ID || use == STDPROC_ID || use == PROCPARM_ID;
}

// The call frame keeps the variable_use of the enclosing expression in the
// callee's with index cell; the actual parameters change variable_use, and
// the call's end gives it back.
void action_function_call_begin() {
  CALL_FRAME frame = widen_top_frame<CALL_FRAME, IDENTIFIER>();
  frame.saved_use() = variable_use;
  frame.next_formal() = nullptr;
  frame.count() = 0;
  SYM_NODE *callee = frame.callee();
  if (!is_callable(callee->use)) {
    Error(ERR_INVALID_IDENTIFIER_USAGE);
    return;
  }
  frame.next_formal() = callee->info.tag.routine.parm_ptr;
  if (variable_use == ROUTINE_USE)
    Error(ERR_ACTUAL_PARAMETER_NOT_ALLOWED);
  else if (is_procedure(callee->use))
    Error(ERR_INVALID_IDENTIFIER_USAGE);
  if (callee->use == FUNC_ID || callee->use == FUNCPARM_ID)
    accumulator_call_begin(frame);
}

// The operand of a call: its result type; a procedure has none.
static TYPE_NODE *call_result(const SYM_NODE *callee) {
  if (is_procedure(callee->use) || callee->typep == nullptr)
    return &dummy_type;
  return callee->typep;
}

void action_function_call_end() {
  accumulator_call_end(top_frame<IDENTIFIER>());
  OPERAND op = widen_top_frame<OPERAND, IDENTIFIER>();
  variable_use = static_cast<VARIABLE_USE>(op.with_index());
  op.with_index() = -1;
  op.type() = call_result(op.symbol());
  op.kind() = VALUE;
  op.symbol() = nullptr;
}
