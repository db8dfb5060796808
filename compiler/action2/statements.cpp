// Statements: the statement framework, assignment, labels and goto; the
// structured statements; the WITH statement.
#include "action2/statements.h"

#include "action2/statement_actions.h"

// Pairs each action number of the statement area with the function that carries it out, such as
// 460 with action_for_variable. The rows follow the grouping of statement_actions.h, not numeric
// order: 66 comes after 899. A number changed here must also change in the comment beside its
// declaration there.
static constexpr ACTION_ENTRY statement_rows[] = {
  {700, action_target_use},
  {704, action_expression_use},
  {710, action_target_address},
  {706, action_assign},
  {684, action_label_definition},
  {899, action_goto},
  {66, action_open_label_level},
  {77, action_close_label_level},
  {448, action_while_start},
  {452, action_condition_test},
  {456, action_while_end},
  {450, action_repeat_start},
  {459, action_repeat_end},
  {467, action_if_start},
  {468, action_if_end},
  {478, action_else},
  {460, action_for_variable},
  {462, action_for_initial},
  {464, action_for_limit},
  {466, action_for_end},
  {910, action_case_selector},
  {916, action_case_end},
  {952, action_case_element_start},
  {958, action_case_element_end},
  {968, action_case_next_label},
  {970, action_case_last_label},
  {976, action_case_label_sign},
  {982, action_case_label_string},
  {986, action_case_label_number},
  {990, action_case_label_identifier},
  {926, action_with_record},
  {928, action_with_body},
  {932, action_with_end},
};

// Computed from the rows at compile time, so an edited row needs no second list kept in step.
static constexpr ACTION_INDEX statement_index = make_action_index(statement_rows);

// The index goes out by address, which stays valid after the return because it has static storage.
ACTION_TABLE statement_actions() { return ACTION_TABLE{statement_rows, &statement_index}; }
