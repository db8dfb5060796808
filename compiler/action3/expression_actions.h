// The expression actions, one function a number, and what their modules
// share. Every operand an action leaves is an OPERAND frame, four
// semantic-stack cells; every action keeps its frame balanced.
#pragma once

#include "action1/action1.h"
#include "action1/helpers.h"
#include "symtab/symtab_types.h"

// ---- Variable access and selectors (access.cpp) ------------------------------

ACTION void action_identifier();                              // 1242
ACTION void action_selectors_begin();                         // 882
ACTION void action_field_selector();                          // 884
ACTION void action_pointer_selector();                        // 886
ACTION void action_index_begin();                             // 894
ACTION void action_index_end();                               // 896
ACTION void action_selectors_end();                           // 888

// Compiles the access of the variable, parameter, field or undefined name
// `idp` that stands alone in a factor (with its with index): its value
// loaded, or its address pushed for a VAR actual and for a value held by
// address. The operand on top becomes a VARIABLE of that symbol.
void gen_direct_access(SYM_NODE *idp, int with_index);

// Whether `idp` names something a variable access may start with.
bool is_variable_symbol(const SYM_NODE *idp);

// ---- Operators (operators.cpp) ------------------------------------------------

ACTION void action_sign_cell(const int *lookahead);           // 1006
ACTION void action_apply_sign();                              // 1010
ACTION void action_operator(const int *lookahead);            // 1014
ACTION void action_relational();                              // 1018
ACTION void action_adding();                                  // 1066
ACTION void action_multiplying();                             // 1124
ACTION void action_not();                                     // 1216

// ---- Factors and function calls (factors.cpp) ------------------------------------

ACTION void action_integer_factor();                          // 1230
ACTION void action_real_factor();                             // 1234
ACTION void action_string_factor();                           // 1238
ACTION void action_nil_factor();                              // 1248
ACTION void action_parenthesised();                           // 1224
ACTION void action_identifier_alone();                        // 1264
ACTION void action_function_call_begin();                     // 1250
ACTION void action_function_call_end();                       // 1254

// ---- Set constructors (set_constructors.cpp) ----------------------------------------

ACTION void action_constructor_begin();                       // 900
ACTION void action_element_end();                             // 930
ACTION void action_range_low();                               // 934
ACTION void action_add_range();                               // 936
ACTION void action_add_element();                             // 938
ACTION void action_constructor_end();                         // 904

// ---- The set accumulator during a set constructor (accumulator.cpp) -------------------
//
// A set constructor builds its value in the run-time library's one set
// accumulator, element by element. An element whose code itself uses the
// accumulator (a set variable, a nested constructor, IN or a set relation, a
// call of a declared function, whose body may build sets) would destroy the
// elements added before it. So the partial set is copied to the machine
// stack at the first such use inside an element and copied back when the
// set value that needed the accumulator has been consumed: after the
// relation that turns it into a boolean, or after the function call.
// Elements that use no set and call no declared function are compiled as
// they always are.

// Opens and closes the accumulator record of a constructor (actions 900, 904).
void accumulator_constructor_begin();
void accumulator_constructor_end();
// An element has been compiled (action 930).
void accumulator_element_end();

// The code is about to put the set value of the operand `value` into the
// accumulator.
void accumulator_before_set_value(OPERAND value);
// The same for a set selected by a chain, whose address is on top of the
// machine stack: true when the partial set was saved above that address, so
// that the address is to be read from under the saved set.
bool accumulator_saving_for_selected_set(OPERAND value);

// A relation whose left operand is `left` and that has a set operand: true
// when it consumes the set value for which the partial set was saved, the
// left value (for IN) on the machine stack under it.
bool accumulator_saved_for_relation(OPERAND left);
// Writes the relation's test with `routine` (for IN with the element copied
// from under the saved set to the top) and then loads the partial set back
// and drops the saved set and what lies under it for this set value (and,
// for IN, the element).
void gen_relation_with_saved_set(RTL_ROUTINE routine, bool element_under_saved_set);

// A call of a declared function or functional parameter: begun with its
// call frame (action 1250) and ended with the callee's cells that the frame
// grew out of (action 1254).
void accumulator_call_begin(CALL_FRAME call);
void accumulator_call_end(IDENTIFIER callee);
// Writes the call of a declared function without parameters (routine_call),
// keeping the partial set of a constructor around it.
void gen_call_keeping_accumulator(SYM_NODE *callee);
