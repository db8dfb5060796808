// The actions of the statement area, one function each, listed in the
// statement table (statements.cpp) and grouped by concern in the files
// named beside each group.
#pragma once

#include <cstdint>

// ---- Targets and assignment (assignment.cpp) -------------------------------
void action_target_use(const int *lookahead);          // 700
void action_expression_use(const int *lookahead);      // 704
void action_target_address(const int *lookahead);      // 710
void action_assign(const int *lookahead);              // 706

// ---- Labels, goto and label levels (labels.cpp) ----------------------------
void action_label_definition(const int *lookahead);    // 684
void action_goto(const int *lookahead);                // 899
void action_open_label_level(const int *lookahead);    // 66
void action_close_label_level(const int *lookahead);   // 77

// ---- IF, WHILE and REPEAT (structured.cpp) ---------------------------------
void action_while_start(const int *lookahead);         // 448
void action_condition_test(const int *lookahead);      // 452
void action_while_end(const int *lookahead);           // 456
void action_repeat_start(const int *lookahead);        // 450
void action_repeat_end(const int *lookahead);          // 459
void action_if_start(const int *lookahead);            // 467
void action_if_end(const int *lookahead);              // 468
void action_else(const int *lookahead);                // 478

// ---- FOR (for_statement.cpp) ------------------------------------------------
void action_for_variable(const int *lookahead);        // 460
void action_for_initial(const int *lookahead);         // 462
void action_for_limit(const int *lookahead);           // 464
void action_for_end(const int *lookahead);             // 466

// ---- CASE (case_statement.cpp) ------------------------------------------------
void action_case_selector(const int *lookahead);       // 910
void action_case_end(const int *lookahead);            // 916
void action_case_element_start(const int *lookahead);  // 952
void action_case_element_end(const int *lookahead);    // 958
void action_case_next_label(const int *lookahead);     // 968
void action_case_last_label(const int *lookahead);     // 970
void action_case_label_sign(const int *lookahead);     // 976
void action_case_label_string(const int *lookahead);   // 982
void action_case_label_number(const int *lookahead);   // 986
void action_case_label_identifier(const int *lookahead);  // 990

// ---- WITH (with_statement.cpp) -------------------------------------------------
void action_with_record(const int *lookahead);         // 926
void action_with_body(const int *lookahead);           // 928
void action_with_end(const int *lookahead);            // 932

// Lines shared by the statement code (structured.cpp).
void gen_label_line(int16_t label);   // "$L_%d:"
void gen_jump_line(int16_t label);    // "\tjmp\t$L_%d"

// Reserved words whose codes the statement actions read from the lookahead.
constexpr int16_t TOKEN_TO = 42;
constexpr int16_t TOKEN_DOWNTO = 43;
