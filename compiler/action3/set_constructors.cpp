// Set constructors: [a, b..c] is built at run time in the set accumulator,
// emptied first and added to as each element or range has been evaluated.
//
// While the constructor is compiled its operand's type cell holds
// empty_set_typep until the first acceptable element, then that element's
// base type; at the end it becomes the pooled set type of that type (the set
// of INTEGER is empty_set_typep itself).
#include "action3/expression_actions.h"

#include "error/error.h"
#include "error/messages.h"
#include "symtab/symtab.h"

// <set-constructor> : #900 "[" <member-designator-list> #904 "]" .
// <member-designator> : <expression> #930 <member-range> .
// <member-range> : ".." #934 <expression> #930 #936 | #938 .

static OPERAND constructor() { return top_frame<OPERAND>(); }

static bool is_element_type(const TYPE_NODE *tp) {
  return tp == char_typep || tp == integer_typep || tp->form == ENUM_FORM;
}

// 900: before "[".
void action_constructor_begin() {
  accumulator_before_set_value(push_operand(-1, nullptr, VALUE, empty_set_typep));
  gen_call(RTL_clear_sx);
  accumulator_constructor_begin();
  variable_use = EXPR_USE;
}

// 930: after an element or a bound, its value in ax.
void action_element_end() {
  TYPE_NODE *element = base_type(top_frame<OPERAND>().type());
  pop_frame<OPERAND>();
  accumulator_element_end();
  TYPE_NODE *&known = constructor().type();
  if (known != empty_set_typep) {
    if (element != known)
      Error(ERR_TYPE_MISMATCH);
  } else if (is_element_type(element)) {
    known = element;
  } else {
    Error(ERR_INVALID_TYPE);
  }
}

// 934: after "..", the low bound kept on the machine stack.
void action_range_low() { assembler("\tpush\tax"); }

// 936: after the high bound.
void action_add_range() {
  assembler("\tpush\tax");
  gen_call(RTL_add_range_element);
}

// 938: after an element that is no range.
void action_add_element() {
  assembler("\tpush\tax");
  gen_call(RTL_add_element);
}

// 904: before "]".
void action_constructor_end() {
  accumulator_constructor_end();
  TYPE_NODE *&known = constructor().type();
  if (known != empty_set_typep)
    known = make_set_typep(known);
}
