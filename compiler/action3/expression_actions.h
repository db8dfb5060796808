// The expression actions, one function a number, and what their modules
// share. Every operand an action leaves is four semantic-stack cells (the
// OPERAND view of action1/helpers.h); every action keeps its frame balanced.
#pragma once

#include "action1/helpers.h"
#include "symtab/symtab_types.h"

// ---- Variable access and selectors (access.cpp) ------------------------------

void action_identifier(const int *lookahead);          // 1242
void action_selectors_begin(const int *lookahead);     // 882
void action_field_selector(const int *lookahead);      // 884
void action_pointer_selector(const int *lookahead);    // 886
void action_index_begin(const int *lookahead);         // 894
void action_index_end(const int *lookahead);           // 896
void action_selectors_end(const int *lookahead);       // 888

// Compiles the access of the variable, parameter, field or undefined name
// `idp` that stands alone in a factor (with its with index): its value
// loaded, or its address pushed for a VAR actual and for a value held by
// address. The operand on top becomes a VARIABLE of that symbol.
void gen_direct_access(SYM_NODE *idp, int with_index);

// Whether `idp` names something a variable access may start with.
bool is_variable_symbol(const SYM_NODE *idp);

// ---- Operators (operators.cpp) ------------------------------------------------

void action_sign_cell(const int *lookahead);           // 1006
void action_apply_sign(const int *lookahead);          // 1010
void action_operator(const int *lookahead);            // 1014
void action_relational(const int *lookahead);          // 1018
void action_adding(const int *lookahead);              // 1066
void action_multiplying(const int *lookahead);         // 1124
void action_not(const int *lookahead);                 // 1216

// ---- Factors and function calls (factors.cpp) ------------------------------------

void action_integer_factor(const int *lookahead);      // 1230
void action_real_factor(const int *lookahead);         // 1234
void action_string_factor(const int *lookahead);       // 1238
void action_nil_factor(const int *lookahead);          // 1248
void action_parenthesised(const int *lookahead);       // 1224
void action_identifier_alone(const int *lookahead);    // 1264
void action_function_call_begin(const int *lookahead); // 1250
void action_function_call_end(const int *lookahead);   // 1254

// ---- Set constructors (set_constructors.cpp) ----------------------------------------

void action_constructor_begin(const int *lookahead);   // 900
void action_element_end(const int *lookahead);         // 930
void action_range_low(const int *lookahead);           // 934
void action_add_range(const int *lookahead);           // 936
void action_add_element(const int *lookahead);         // 938
void action_constructor_end(const int *lookahead);     // 904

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

// The code is about to put a set value into the accumulator for the operand
// whose cells will lie above the semantic-stack cell `base`.
void accumulator_before_set_value(int base);
// The same for a set selected by a chain, whose address is on top of the
// machine stack: true when the partial set was saved above that address, so
// that the address is to be read from under the saved set.
bool accumulator_saving_for_selected_set(int base);

// A relation whose left operand lies above the cell `left_base` and that has
// a set operand: true when it consumes the set value for which the partial
// set was saved, the left value (for IN) on the machine stack under it.
bool accumulator_saved_for_relation(int left_base);
// Writes the relation's test with `routine` (for IN with the element copied
// from under the saved set to the top) and then loads the partial set back
// and drops the saved set and what lies under it for this set value (and,
// for IN, the element).
void gen_relation_with_saved_set(RTL_ROUTINE routine, bool element_under_saved_set);

// A call of a declared function or functional parameter whose callee cell
// lies at `callee_cell`: begun (action 1250) and ended (action 1254).
void accumulator_call_begin(int callee_cell);
void accumulator_call_end(int callee_cell);
// Writes the call of a declared function without parameters (routine_call),
// keeping the partial set of a constructor around it.
void gen_call_keeping_accumulator(SYM_NODE *callee);

// The semantic-stack index of the cell `depth` below the top.
inline int sem_index(int depth) { return sem_top - depth; }
