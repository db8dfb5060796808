// Action dispatcher for statements and calls, the second link of the
// dispatch chain. Numbers it does not handle go on to the expression
// actions.
#include "action1/action1.h"

#include "action2/calls.h"
#include "action2/statement_actions.h"
#include "action3/action3.h"

void llaction2(int action_no, int *lookahead) {
  switch (action_no) {
  case 66: action_open_label_level(); break;
  case 77: action_close_label_level(); break;
  case 422: action_call(); break;
  case 424: action_end_call_statement(); break;
  case 448: action_while_start(); break;
  case 450: action_repeat_start(); break;
  case 452: action_condition_test(); break;
  case 456: action_while_end(); break;
  case 459: action_repeat_end(); break;
  case 460: action_for_variable(); break;
  case 462: action_for_initial(lookahead); break;
  case 464: action_for_limit(); break;
  case 466: action_for_end(); break;
  case 467: action_if_start(); break;
  case 468: action_if_end(); break;
  case 478: action_else(); break;
  case 488: action_open_call(); break;
  case 490: action_before_actual(); break;
  case 492: action_after_actual(); break;
  case 494: action_end_list(); break;
  case 562: action_end_actual(); break;
  case 662: action_width_given(); break;
  case 666: action_width_absent(); break;
  case 674: action_precision_given(); break;
  case 676: action_precision_absent(); break;
  case 684: action_label_definition(); break;
  case 700: action_target_use(); break;
  case 704: action_expression_use(); break;
  case 706: action_assign(); break;
  case 708: action_call_alone(); break;
  case 710: action_target_address(); break;
  case 899: action_goto(); break;
  case 910: action_case_selector(); break;
  case 916: action_case_end(); break;
  case 926: action_with_record(); break;
  case 928: action_with_body(); break;
  case 932: action_with_end(); break;
  case 952: action_case_element_start(); break;
  case 958: action_case_element_end(); break;
  case 968: action_case_next_label(); break;
  case 970: action_case_last_label(); break;
  case 976: action_case_label_sign(lookahead); break;
  case 982: action_case_label_string(); break;
  case 986: action_case_label_number(); break;
  case 990: action_case_label_identifier(); break;
  default: llaction3(action_no, lookahead); break;
  }
}
