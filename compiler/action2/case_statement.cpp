// The CASE statement. The selector stays in ax while the labels are tested:
// each label is one compare and two jumps, an element's statement follows
// its labels, and after it a jump to the end label. A selector that matches
// no label falls through every element to the end; the first matching label
// wins (equal labels in two elements are not detected).
//
// Frame, by depth below the top while the statement is open: the
// selector's four operand cells at 6 to 3 (its type replaced by its base
// type), then the cells below. A case label adds one cell on top, the token
// that began it (a sign, or the label itself).
#include "action2/statement_actions.h"

#include <cstring>

#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

enum CASE_CELL {
  NEXT_TEST = 0,          // label of the element's next test
  ELEMENT_LABEL = 1,      // label of the element's statement
  END_LABEL = 2,
  SELECTOR = 3,           // depth of the selector operand's type cell
  CASE_FRAME_CELLS = 7
};

static YYSTYPE &case_cell(CASE_CELL c) { return sem_cell(c); }

// The base type of the selector, with the case frame on top.
static TYPE_NODE *selector_type() { return operand_at(SELECTOR).type(); }

static bool is_selector_form(const TYPE_NODE *tp) {
  switch (tp->form) {
  case SCALAR_FORM: case ENUM_FORM: case SUBRANGE_FORM:
    return tp != real_typep;
  default:
    return false;
  }
}

void action_case_selector() {
  sem_push(CASE_FRAME_CELLS - OPERAND_CELLS);
  OPERAND selector = operand_at(SELECTOR);
  if (!is_selector_form(selector.type()))
    Error(ERR_TYPE_MISMATCH);
  selector.type() = base_type(selector.type());
  case_cell(END_LABEL).ival = new_label_index();
}

void action_case_end() {
  gen_label_line(case_cell(END_LABEL).ival);
  sem_pop(CASE_FRAME_CELLS);
}

// ---- Elements ---------------------------------------------------------------------

void action_case_element_start() {
  case_cell(ELEMENT_LABEL).ival = new_label_index();
  case_cell(NEXT_TEST).ival = new_label_index();
}

void action_case_element_end() {
  gen_jump_line(case_cell(END_LABEL).ival);
  gen_label_line(case_cell(NEXT_TEST).ival);
}

// After a label followed by another: a mismatch goes on to the next test.
void action_case_next_label() {
  int16_t next_test = case_cell(NEXT_TEST).ival;
  gen_number_line("\tjne\t$L_", next_test);
  gen_jump_line(case_cell(ELEMENT_LABEL).ival);
  gen_label_line(next_test);
  case_cell(NEXT_TEST).ival = new_label_index();
}

// After the element's last label: a match runs its statement.
void action_case_last_label() {
  int16_t element = case_cell(ELEMENT_LABEL).ival;
  gen_number_line("\tje\t$L_", element);
  gen_jump_line(case_cell(NEXT_TEST).ival);
  gen_label_line(element);
}

// ---- Labels -------------------------------------------------------------------------

void action_case_label_sign(const int *lookahead) {
  sem_push(1);
  sem_cell(0).ival = static_cast<int16_t>(*lookahead);
}

// Pops the sign cell and returns the token it holds.
static int16_t take_sign() {
  int16_t sign = sem_cell(0).ival;
  sem_pop(1);
  return sign;
}

static bool is_sign(int16_t token) { return token == TOKEN_PLUS || token == TOKEN_MINUS; }

static int16_t signed_value(int16_t value, int16_t sign) {
  return sign == TOKEN_MINUS ? static_cast<int16_t>(-value) : value;
}

static void gen_compare_word(int value) { gen_number_line("\tcmp\tax,", value); }

static void gen_compare_char(unsigned char character) {
  gen_number_line("\tcmp\tal,", static_cast<signed char>(character));
}

void action_case_label_string() {
  const char *text = yylval.sval;
  if (strlen(text) != 1)
    Error(ERR_INVALID_CONSTANT);
  else if (selector_type() != char_typep)
    Error(ERR_TYPE_MISMATCH);
  else
    gen_compare_char(static_cast<unsigned char>(text[0]));
}

void action_case_label_number() {
  int16_t sign = take_sign();
  if (selector_type() == integer_typep)
    gen_compare_word(signed_value(yylval.ival, sign));
  else
    Error(ERR_TYPE_MISMATCH);
}

// A constant label of the selector's type; error 36 for one of another
// type, 45 for a sign before a char or enumeration constant.
static void compare_constant(const SYM_NODE *constant, int16_t sign) {
  const TYPE_NODE *tp = constant->typep;
  const TYPE_NODE *selector = selector_type();
  const CONSTANT_INFO &k = constant->info.tag.constant;
  bool char_or_enumeration = tp == char_typep || (tp != nullptr && tp->form == ENUM_FORM);
  if (tp == integer_typep) {
    if (selector == integer_typep)
      gen_compare_word(signed_value(k.value.integer, sign));
    else
      Error(ERR_TYPE_MISMATCH);
  } else if (!char_or_enumeration) {
    Error(ERR_INVALID_CONSTANT);     // a real or a string
  } else if (selector != tp) {
    Error(ERR_TYPE_MISMATCH);
  } else if (is_sign(sign)) {
    Error(ERR_INVALID_CONSTANT);
  } else if (tp == char_typep) {
    gen_compare_char(k.value.character);
  } else {
    gen_compare_word(k.value.integer);
  }
}

void action_case_label_identifier() {
  int16_t sign = take_sign();
  const SYM_NODE *constant = search_display(yylval.sval);
  if (constant == nullptr)
    Error(ERR_UNDEFINED_IDENTIFIER);
  else if (constant->use != CONST_ID)
    Error(ERR_INVALID_CONSTANT);
  else
    compare_constant(constant, sign);
}
