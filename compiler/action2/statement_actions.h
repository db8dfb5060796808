// The actions of the statement area, one function each, grouped by concern
// in the files named beside each group.
#pragma once

#include <cstdint>

#include "action1/action1.h"
#include "symtab/symtab_types.h"

// ---- Targets and assignment (assignment.cpp) -------------------------------
ACTION void action_target_use();                              // 700
ACTION void action_expression_use();                          // 704
ACTION void action_target_address();                          // 710
ACTION void action_assign();                                  // 706

// ---- Labels, goto and label levels (labels.cpp) ----------------------------
ACTION void action_label_definition();                        // 684
ACTION void action_goto();                                    // 899
ACTION void action_open_label_level();                        // 66
ACTION void action_close_label_level();                       // 77

// ---- IF, WHILE and REPEAT (structured.cpp) ---------------------------------
ACTION void action_while_start();                             // 448
ACTION void action_condition_test();                          // 452
ACTION void action_while_end();                               // 456
ACTION void action_repeat_start();                            // 450
ACTION void action_repeat_end();                              // 459
ACTION void action_if_start();                                // 467
ACTION void action_if_end();                                  // 468
ACTION void action_else();                                    // 478

// ---- FOR (for_statement.cpp) ------------------------------------------------
ACTION void action_for_variable();                            // 460
ACTION void action_for_initial(const int *lookahead);         // 462
ACTION void action_for_limit();                               // 464
ACTION void action_for_end();                                 // 466

// ---- CASE (case_statement.cpp) ------------------------------------------------
ACTION void action_case_selector();                           // 910
ACTION void action_case_end();                                // 916
ACTION void action_case_element_start();                      // 952
ACTION void action_case_element_end();                        // 958
ACTION void action_case_next_label();                         // 968
ACTION void action_case_last_label();                         // 970
ACTION void action_case_label_sign(const int *lookahead);     // 976
ACTION void action_case_label_string();                       // 982
ACTION void action_case_label_number();                       // 986
ACTION void action_case_label_identifier();                   // 990

// ---- WITH (with_statement.cpp) -------------------------------------------------
ACTION void action_with_record();                             // 926
ACTION void action_with_body();                               // 928
ACTION void action_with_end();                                // 932

// Lines shared by the statement code (structured.cpp).
void gen_label_line(LABEL_NUMBER label);   // "$L_%d:"
void gen_jump_line(LABEL_NUMBER label);   // "\tjmp\t$L_%d"

// Reserved words whose codes the statement actions read from the lookahead.
constexpr int16_t TOKEN_TO = 42;
constexpr int16_t TOKEN_DOWNTO = 43;
