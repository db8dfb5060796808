// Operators: the sign of a simple expression, the adding, multiplying and
// relational operators, and NOT.
//
// When an operator is met its left operand's value is pushed on the machine
// stack (action 1014); the right operand is then compiled into the registers
// and the operator's action combines the two. On the semantic stack a binary
// operator has the left operand's four cells, the operator's token code and
// the right operand's four cells; its result replaces all nine by four: the
// left operand's with index, no symbol, kind VALUE and the result type.
#include "action3/expression_actions.h"


#include "action1/checks.h"
#include "action3/action3.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

namespace {

// A binary operator's operands, by their base types.
struct BINARY {
  OPERAND left;
  int16_t op;
  OPERAND right;
  TYPE_NODE *left_type;
  TYPE_NODE *right_type;
};

BINARY binary_operands() {
  BINARY_FRAME frame = top_frame<BINARY_FRAME>();
  BINARY b{frame.left(), frame.op(), frame.right(), nullptr, nullptr};
  b.left_type = base_type(b.left.type());
  b.right_type = base_type(b.right.type());
  return b;
}

// Leaves the result in the left operand's cells and drops the rest.
void end_binary(BINARY &b, TYPE_NODE *result) {
  b.left.type() = result;
  b.left.kind() = VALUE;
  b.left.symbol() = nullptr;
  narrow_top_frame<BINARY_FRAME, OPERAND>();
}

bool both_integer(const BINARY &b) {
  return b.left_type == integer_typep && b.right_type == integer_typep;
}

bool both_boolean(const BINARY &b) {
  return b.left_type == boolean_typep && b.right_type == boolean_typep;
}

bool real_or_integer(const TYPE_NODE *tp) { return tp == real_typep || tp == integer_typep; }

// One operand real, the other real or integer.
bool real_case(const BINARY &b) {
  return (b.left_type == real_typep && real_or_integer(b.right_type)) ||
         (b.right_type == real_typep && real_or_integer(b.left_type));
}

// Both sets of one base type, or one of them the type of [].
bool compatible_sets(const BINARY &b) {
  const TYPE_NODE *l = b.left_type, *r = b.right_type;
  if (l->form != SET_FORM || r->form != SET_FORM)
    return false;
  return l == empty_set_typep || r == empty_set_typep ||
         base_type(l->tag.set.host_typep) == base_type(r->tag.set.host_typep);
}

TYPE_NODE *set_result(const BINARY &b) {
  return b.left_type == empty_set_typep ? b.right_type : b.left_type;
}

// With the left real or integer on the machine stack and the right in the
// registers: both as reals on the stack, then the run-time routine.
void gen_real_operation(const BINARY &b, RTL_ROUTINE routine) {
  gen_push_value(b.right_type);
  gen_change_to_real(b.left_type, b.right_type);
  gen_call(routine);
}

void gen_lines(const char *const *lines) {
  for (; *lines != nullptr; lines++)
    assembler(*lines);
}

// "+", "-" and "*": integer code inline, reals and sets by the run-time
// library.
struct ARITHMETIC_OPERATOR {
  int16_t token;
  const char *const *integer_code;
  RTL_ROUTINE real_routine;
  RTL_ROUTINE set_routine;
};

const char *const add_code[] = {"\tpop\tdx", "\tadd\tax,dx", nullptr};
const char *const subtract_code[] = {"\tpop\tdx", "\tsub\tdx,ax", "\tmov\tax,dx", nullptr};
const char *const multiply_code[] = {"\tpop\tdx", "\timul\tdx", nullptr};

const ARITHMETIC_OPERATOR arithmetic_operators[] = {
  {TOKEN_PLUS, add_code, RTL_float_add, RTL_set_union},
  {TOKEN_MINUS, subtract_code, RTL_float_subtract, RTL_set_difference},
  {TOKEN_TIMES, multiply_code, RTL_float_multiply, RTL_set_intersection},
};

const ARITHMETIC_OPERATOR *arithmetic_operator(int16_t token) {
  for (const ARITHMETIC_OPERATOR &row : arithmetic_operators)
    if (row.token == token)
      return &row;
  return nullptr;
}

TYPE_NODE *gen_arithmetic(const BINARY &b, const ARITHMETIC_OPERATOR &row) {
  if (both_integer(b)) {
    gen_lines(row.integer_code);
    gen_overflow_check();
    return integer_typep;
  }
  if (real_case(b)) {
    gen_real_operation(b, row.real_routine);
    return real_typep;
  }
  if (compatible_sets(b)) {
    gen_call(row.set_routine);
    return set_result(b);
  }
  Error(ERR_TYPE_MISMATCH);
  return &dummy_type;
}

// AND and OR: two booleans.
TYPE_NODE *gen_boolean_operator(const BINARY &b, const char *instruction) {
  if (both_boolean(b)) {
    assembler("\tpop\tdx");
    assembler(instruction);
  } else {
    Error(ERR_TYPE_MISMATCH);
  }
  return boolean_typep;
}

TYPE_NODE *gen_divide(const BINARY &b) {
  if (real_case(b) || both_integer(b))
    gen_real_operation(b, RTL_float_divide);
  else
    Error(ERR_TYPE_MISMATCH);
  return real_typep;
}

// DIV and MOD: the quotient of idiv in ax, the remainder (with the sign of
// the dividend) in dx.
TYPE_NODE *gen_integer_division(const BINARY &b, bool remainder) {
  if (!both_integer(b)) {
    Error(ERR_TYPE_MISMATCH);
    return integer_typep;
  }
  if (remainder)
    gen_mod_check(b.right.type());
  assembler("\tmov\tcx,ax");
  assembler("\tpop\tax");
  assembler("\tcwd");
  assembler("\tidiv\tcx");
  if (remainder)
    assembler("\tmov\tax,dx");
  return integer_typep;
}

// ---- Relations --------------------------------------------------------------------

// A relational operator: its conditional jump after a word compare (signed:
// chars are zero-extended, so all 256 codes order by their values), its jump
// after a byte-wise string compare (unsigned, so that strings order as their
// characters do, a Thai letter above every ASCII character), and the
// run-time routine that compares two sets (none where sets have no such
// order).
struct RELATIONAL_OPERATOR {
  int16_t token;
  const char *jump;
  const char *string_jump;
  bool orders;               // an ordering: not between pointers
  bool set_relation;
  RTL_ROUTINE set_routine;
};

const RELATIONAL_OPERATOR relational_operators[] = {
  {TOKEN_EQUAL, "\tje\t$L_%d", "\tje\t$L_%d", false, true, RTL_set_eq},
  {TOKEN_NOT_EQUAL, "\tjne\t$L_%d", "\tjne\t$L_%d", false, true, RTL_set_ne},
  {TOKEN_LESS, "\tjl\t$L_%d", "\tjb\t$L_%d", true, false, RTL_ROUTINE_COUNT},
  {TOKEN_LESS_EQUAL, "\tjle\t$L_%d", "\tjbe\t$L_%d", true, true, RTL_set_le},
  {TOKEN_GREATER, "\tjg\t$L_%d", "\tja\t$L_%d", true, false, RTL_ROUTINE_COUNT},
  {TOKEN_GREATER_EQUAL, "\tjge\t$L_%d", "\tjae\t$L_%d", true, true, RTL_set_ge},
};

const RELATIONAL_OPERATOR *relational_operator(int16_t token) {
  for (const RELATIONAL_OPERATOR &row : relational_operators)
    if (row.token == token)
      return &row;
  return nullptr;
}

// The set routine of a relation, with the partial set of an enclosing
// constructor restored after it where it was saved for this set value.
void gen_set_test(const BINARY &b, RTL_ROUTINE routine, bool element_on_stack) {
  if (accumulator_saved_for_relation(b.left))
    gen_relation_with_saved_set(routine, element_on_stack);
  else
    gen_call(routine);
}

// Two sets: "<=", "=", "<>", ">=" call their routine; "<" and ">" are no
// set relations.
void gen_set_relation(const BINARY &b, const RELATIONAL_OPERATOR *row) {
  if (row == nullptr)
    return;   // IN with a set on the left: already reported
  if (!row->set_relation) {
    Error(ERR_INVALID_SET_RELATION);
    return;
  }
  gen_set_test(b, row->set_routine, false);
}

bool compares_words(const TYPE_NODE *left, const TYPE_NODE *right) {
  return (left == integer_typep && right == integer_typep) || left == char_typep ||
         left->form == POINTER_FORM || left->form == ENUM_FORM;
}

// Sets the processor flags by comparing the left operand with the right.
void gen_comparison(const BINARY &b) {
  const TYPE_NODE *left = b.left_type;
  if (compares_words(left, b.right_type)) {
    assembler("\tpop\tdx");
    assembler("\tcmp\tdx,ax");
  } else if (left == real_typep || b.right_type == real_typep) {
    gen_real_operation(b, RTL_float_compare);
    assembler("\tcmp\tax,0");
  } else if (left->form == ARRAY_FORM) {
    static const char *const string_compare[] = {
      "\tpop\tdi", "\tpop\tsi", "\tmov\tax,ds", "\tmov\tes,ax", "\tcld", nullptr,
    };
    gen_lines(string_compare);
    gen_number_line("\tmov\tcx,", left->tag.array.elmt_counts);
    assembler("\trepe\tcmpsb");
  }
}

// 1 in ax when the flags say the relation holds, else 0.
void gen_truth_value(const BINARY &b, const RELATIONAL_OPERATOR *row) {
  assembler("\tmov\tax,1");
  LABEL_NUMBER label = new_label_index();
  if (row != nullptr) {
    if (row->orders && b.left_type->form == POINTER_FORM)
      Error(ERR_INVALID_RELATION);
    else
      gen_line(b.left_type->form == ARRAY_FORM ? row->string_jump : row->jump, label);
  }
  assembler("\tsub\tax,ax");
  gen_number_line("$L_", label, ":");
}

}  // namespace

// ---- 1006, 1010: the sign -------------------------------------------------------------
// <simple-expression> : #1006 <sign> <term> #1010 <adding-part> .

EXPRESSION_START last_expression_start;

void action_sign_cell(const int *lookahead) {
  push_frame<TOKEN_CELL>().token() = static_cast<int16_t>(*lookahead);
  last_expression_start = EXPRESSION_START{token_serial, *lookahead};
}

static void gen_sign(OPERAND term, int16_t sign) {
  term.kind() = VALUE;
  TYPE_NODE *type = term.type();
  if (base_type(type) == integer_typep) {
    if (sign == TOKEN_MINUS) {
      assembler("\tneg\tax");
      gen_overflow_check();
    }
  } else if (type == real_typep) {
    if (sign == TOKEN_MINUS) {
      gen_push_value(real_typep);
      gen_call(RTL_float_negate);
    }
  } else {
    Error(ERR_TYPE_MISMATCH);
  }
}

void action_apply_sign() {
  SIGNED_TERM frame = top_frame<SIGNED_TERM>();
  int16_t sign = frame.sign();
  OPERAND term = frame.term();
  if (sign == TOKEN_PLUS || sign == TOKEN_MINUS)
    gen_sign(term, sign);
  OPERAND result = frame.result();
  for (int i = 0; i < OPERAND::CELLS; i++)
    result.cells[i] = term.cells[i];
  narrow_top_frame<SIGNED_TERM, OPERAND>();
}

// ---- 1014: the left value pushed, the operator recorded --------------------------------------
// <relation-part> : #1014 <relational-operator> <simple-expression> #1018 | @ .
// <adding-part> : #1014 <adding-operator> <term> #1066 <adding-part> | @ .
// <multiplying-part> : #1014 <multiplying-operator> <factor> #1124 <multiplying-part> | @ .

void action_operator(const int *lookahead) {
  gen_push_value(base_type(top_frame<OPERAND>().type()));
  push_frame<TOKEN_CELL>().token() = static_cast<int16_t>(*lookahead);
}

// ---- 1018: relations --------------------------------------------------------------------------
// <relation-part> : #1014 <relational-operator> <simple-expression> #1018 | @ .

void action_relational() {
  BINARY b = binary_operands();
  check_rel_op_types(b.op, b.left_type, b.right_type);
  const RELATIONAL_OPERATOR *row = relational_operator(b.op);
  if (b.left_type->form == SET_FORM) {
    gen_set_relation(b, row);
  } else if (b.right_type->form == SET_FORM) {
    gen_set_test(b, RTL_set_in, true);
  } else {
    gen_comparison(b);
    gen_truth_value(b, row);
  }
  end_binary(b, boolean_typep);
}

// ---- 1066: adding operators ----------------------------------------------------------------
// <adding-part> : #1014 <adding-operator> <term> #1066 <adding-part> | @ .

void action_adding() {
  BINARY b = binary_operands();
  TYPE_NODE *result;
  if (b.op == TOKEN_OR)
    result = gen_boolean_operator(b, "\tor\tax,dx");
  else
    result = gen_arithmetic(b, *arithmetic_operator(b.op));
  end_binary(b, result);
}

// ---- 1124: multiplying operators --------------------------------------------------------------
// <multiplying-part> : #1014 <multiplying-operator> <factor> #1124 <multiplying-part> | @ .

void action_multiplying() {
  BINARY b = binary_operands();
  TYPE_NODE *result;
  switch (b.op) {
  case TOKEN_SLASH: result = gen_divide(b); break;
  case TOKEN_DIV: result = gen_integer_division(b, false); break;
  case TOKEN_MOD: result = gen_integer_division(b, true); break;
  case TOKEN_AND: result = gen_boolean_operator(b, "\tand\tax,dx"); break;
  default: result = gen_arithmetic(b, *arithmetic_operator(b.op)); break;
  }
  end_binary(b, result);
}

// ---- 1216: NOT ------------------------------------------------------------------------------
// <factor> : NOT <factor> #1216 .

void action_not() {
  OPERAND op = top_frame<OPERAND>();
  if (op.type() != boolean_typep)
    Error(ERR_TYPE_MISMATCH);
  assembler("\txor\tax,1h");
  op.kind() = VALUE;
}
