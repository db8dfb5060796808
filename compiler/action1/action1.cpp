// Action dispatcher for program structure and declarations, the first link
// of the dispatch chain. Numbers it does not handle go on to the statement
// actions. An action that would read a token value which is not there does
// not run at all.
#include "action1/action1.h"

#include "action1/action_guard.h"
#include "action1/codegen.h"
#include "action1/decl_routine.h"
#include "action1/declarations.h"
#include "action1/frame.h"

// Maps an action number to the routine that carries it out, and hands the numbers it has no case
// for to llaction2 with the same lookahead pointer. Most routines take no arguments, so what they
// pass on to one another does not travel through this function. It is declared extern "C", so its
// linker name is the plain one and it cannot be overloaded.
extern "C" void llaction(int action_no, int *lookahead) {
  // Standing before the switch, this test covers the later links as well: a refused action reaches
  // neither a case here nor llaction2, and nothing is reported at this point.
  if (!action_fits_lookahead(action_no, *lookahead)) return;
  switch (action_no) {
  case 88: action_source_line(); break;
  case 99: action_recovery_point(); break;
  case 100: action_program_start(); break;
  case 102: action_mark_scope(); break;
  case 110: action_program_name(); break;
  case 154: action_block_begin(); break;
  case 156: action_block_end(); break;
  case 162: action_block_names(); break;
  case 176: action_label_declaration(); break;
  case 198: action_constant_name(); break;
  case 204: action_constant_end(); break;
  // The sign actions (216, 310 and 472) get the lookahead pointer itself, not just the token's
  // value, so they can see the caller's current token and could also change it.
  case 216: action_constant_sign(lookahead); break;
  case 222: action_constant_string(); break;
  case 226: action_constant_integer(); break;
  case 230: action_constant_real(); break;
  case 234: action_constant_identifier(); break;
  case 246: action_type_name(); break;
  case 252: action_type_end(); break;
  case 262: action_type_part_end(); break;
  case 276: action_enumeration_begin(); break;
  case 280: action_subrange_begin(); break;
  case 284: action_subrange_end(); break;
  case 294: action_enumeration_constant(); break;
  case 308: action_enumeration_end(); break;
  case 310: action_bound_sign(lookahead); break;
  case 316: action_bound_string(); break;
  case 320: action_bound_integer(); break;
  case 324: action_bound_identifier(); break;
  case 328: action_subrange_range(); break;
  case 332: action_subrange_bounds_end(); break;
  case 364: action_array_begin(); break;
  case 366: action_array_index_begin(); break;
  // The cases follow the numbers, not the constructs, so the beginning of one construct can stand
  // between the two ends of another: array is 364 and 376, record 374 and 378.
  case 374: action_record_begin(); break;
  case 376: action_array_end(); break;
  case 378: action_record_end(); break;
  case 380: action_array_index_type(); break;
  case 400: action_field_group_type(); break;
  case 404: action_field_name(); break;
  case 434: action_variant_part_begin(); break;
  case 442: action_tag_field(); break;
  case 446: action_tag_type_only(); break;
  case 457: action_variant_end(); break;
  case 469: action_variant_part_end(); break;
  case 472: action_case_constant_sign(lookahead); break;
  case 475: action_case_constant_string(); break;
  case 481: action_case_constant_integer(); break;
  case 484: action_case_constant_real(); break;
  case 491: action_case_constant_identifier(); break;
  case 496: action_set_type(); break;
  case 504: action_file_type(); break;
  case 508: action_pointer_type(); break;
  case 514: action_var_part_begin(); break;
  case 516: action_var_part_end(); break;
  case 526: action_variable_group_type(); break;
  case 532: action_variable_first_name(); break;
  case 540: action_variable_next_name(); break;
  case 574: action_procedure_name(); break;
  case 582: action_function_name(); break;
  case 588: action_result_type(); break;
  case 590: action_no_result_type(); break;
  case 592: action_routine_block(); break;
  case 596: action_routine_directive(); break;
  case 602: action_parameter_list_open(); break;
  case 606: action_parameter_list_close(); break;
  case 622: action_value_group(); break;
  case 626: action_var_group(); break;
  case 634: action_routine_parameter_end(); break;
  case 636: action_group_type(); break;
  case 640: action_group_first_name(); break;
  case 648: action_group_next_name(); break;
  // After 648 the next number handled here is 1574, so 649 to 1573 all go on to llaction2. A test
  // on a range of numbers could therefore not stand in for the single cases.
  case 1574: action_procedure_parameter_name(); break;
  case 1582: action_function_parameter_name(); break;
  case 1636: action_conformant_array(); break;
  // A number without a case is no error at this link. Adding a case above takes that number away
  // from llaction2, and removing one sends it there without any notice.
  default: llaction2(action_no, lookahead); break;
  }
}
