// Expressions: variable access and selectors, operators, factors and
// function calls, set constructors.
#include "action3/expressions.h"

#include "action3/expression_actions.h"

// Rows are grouped by module, not sorted by number. The actions rely on each other's stack cells:
// 1242 pushes two for an identifier, and 882, 1264 or 1250 pushes the two that complete its four.
static constexpr ACTION_ENTRY expression_rows[] = {
  // variable access and selectors
  {1242, action_identifier},
  {882, action_selectors_begin},
  {884, action_field_selector},
  {886, action_pointer_selector},
  {894, action_index_begin},
  {896, action_index_end},
  {888, action_selectors_end},
  // operators
  {1006, action_sign_cell},
  {1010, action_apply_sign},
  {1014, action_operator},
  {1018, action_relational},
  {1066, action_adding},
  {1124, action_multiplying},
  {1216, action_not},
  // factors and function calls
  {1230, action_integer_factor},
  {1234, action_real_factor},
  {1238, action_string_factor},
  {1248, action_nil_factor},
  {1224, action_parenthesised},
  {1264, action_identifier_alone},
  {1250, action_function_call_begin},
  {1254, action_function_call_end},
  // set constructors
  {900, action_constructor_begin},
  {930, action_element_end},
  {934, action_range_low},
  {936, action_add_range},
  {938, action_add_element},
  {904, action_constructor_end},
};

// Being constexpr, the index is computed from the rows at compile time, so a changed row needs no
// second edit here.
static constexpr ACTION_INDEX expression_index = make_action_index(expression_rows);

// The index is handed out by address, which stays valid after the return because it has static
// storage.
ACTION_TABLE expression_actions() { return ACTION_TABLE{expression_rows, &expression_index}; }
