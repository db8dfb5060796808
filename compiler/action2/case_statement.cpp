// The CASE statement. The selector stays in ax while the labels are tested:
// each label is one compare and two jumps, an element's statement follows
// its labels, and after it a jump to the end label. A selector that matches
// no label falls through every element to the end; the first matching label
// wins (equal labels in two elements are not detected); with checks, it is
// a run-time error. The statement keeps
// a CASE_FRAME while it is open, and a case label a TOKEN_CELL above it.
#include "action2/statement_actions.h"

#include <cstring>

#include "action1/checks.h"
#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// <unlabelled-statement> :
//     #704 CASE <expression> #910 OF <case-list-element> <case-list-element-tail> #916 END .

static CASE_FRAME case_frame() { return top_frame<CASE_FRAME>(); }

// The base type of the selector, with the case frame on top.
static TYPE_NODE *selector_type() { return case_frame().selector().type(); }

static bool is_selector_form(const TYPE_NODE *tp) {
  switch (tp->form) {
  case SCALAR_FORM: case ENUM_FORM: case SUBRANGE_FORM:
    return tp != real_typep;
  default:
    return false;
  }
}

void action_case_selector() {
  CASE_FRAME frame = widen_top_frame<CASE_FRAME, OPERAND>();
  OPERAND selector = frame.selector();
  if (!is_selector_form(selector.type()))
    Error(ERR_TYPE_MISMATCH);
  selector.type() = base_type(selector.type());
  frame.end_label() = new_label_index();
  frame.line() = check_line();
}

// A selector that matched no label comes here from its last test.
void action_case_end() {
  gen_case_failure(case_frame().line());
  gen_label_line(case_frame().end_label());
  pop_frame<CASE_FRAME>();
}

// ---- Elements ---------------------------------------------------------------------
// <case-list-element> : #99 #952 <case-label-list> ":" #66 <statement> #77 #958 | @ .
// <case-label-list-tail> : #968 "," <case-label> <case-label-list-tail> | #970 .

void action_case_element_start() {
  CASE_FRAME frame = case_frame();
  frame.element_label() = new_label_index();
  frame.next_test() = new_label_index();
}

void action_case_element_end() {
  CASE_FRAME frame = case_frame();
  gen_jump_line(frame.end_label());
  gen_label_line(frame.next_test());
}

// After a label followed by another: a mismatch goes on to the next test.
void action_case_next_label() {
  CASE_FRAME frame = case_frame();
  LABEL_NUMBER next_test = frame.next_test();
  gen_number_line("\tjne\t$L_", next_test);
  gen_jump_line(frame.element_label());
  gen_label_line(next_test);
  frame.next_test() = new_label_index();
}

// After the element's last label: a match runs its statement.
void action_case_last_label() {
  CASE_FRAME frame = case_frame();
  LABEL_NUMBER element = frame.element_label();
  gen_number_line("\tje\t$L_", element);
  gen_jump_line(frame.next_test());
  gen_label_line(element);
}

// ---- Labels -------------------------------------------------------------------------
// <case-label> : #976 <sign> <case-label-value> | #982 string .
// <case-label-value> : #986 uinteger | #990 id .

void action_case_label_sign(const int *lookahead) {
  push_frame<TOKEN_CELL>().token() = static_cast<int16_t>(*lookahead);
}

// Pops the sign cell and returns the token it holds.
static int16_t take_sign() {
  int16_t sign = top_frame<TOKEN_CELL>().token();
  pop_frame<TOKEN_CELL>();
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
