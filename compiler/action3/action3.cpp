// Action dispatcher for expressions, the last link of the dispatch chain. A
// number no dispatcher handles does nothing.
#include "action3/action3.h"

#include "action3/expression_actions.h"

void llaction3(int action_no, int *lookahead) {
  switch (action_no) {
  case 882: action_selectors_begin(); break;
  case 884: action_field_selector(); break;
  case 886: action_pointer_selector(); break;
  case 888: action_selectors_end(); break;
  case 894: action_index_begin(); break;
  case 896: action_index_end(); break;
  case 900: action_constructor_begin(); break;
  case 904: action_constructor_end(); break;
  case 930: action_element_end(); break;
  case 934: action_range_low(); break;
  case 936: action_add_range(); break;
  case 938: action_add_element(); break;
  case 1006: action_sign_cell(lookahead); break;
  case 1010: action_apply_sign(); break;
  case 1014: action_operator(lookahead); break;
  case 1018: action_relational(); break;
  case 1066: action_adding(); break;
  case 1124: action_multiplying(); break;
  case 1216: action_not(); break;
  case 1224: action_parenthesised(); break;
  case 1230: action_integer_factor(); break;
  case 1234: action_real_factor(); break;
  case 1238: action_string_factor(); break;
  case 1242: action_identifier(); break;
  case 1248: action_nil_factor(); break;
  case 1250: action_function_call_begin(); break;
  case 1254: action_function_call_end(); break;
  case 1264: action_identifier_alone(); break;
  default: break;
  }
}
