// Procedure and function declarations: headings, formal parameter lists with
// the parameters' frame offsets, function result types, the FORWARD directive
// and the later body of a forward routine, and procedural and functional
// parameters with parameter lists of their own.
//
// A routine's node lives in the block that declares it; its scope opens one
// level deeper at its name, with its parameter tree (parm_ptr) as the root, so
// the parameters are visible in its body. The parameters are chained by `next`
// in list order; the last one lies at [bp+6], the first one highest. A
// parameter list keeps a PARAMETER_LIST_FRAME from action 602 to 606.
#pragma once

#include "action1/action1.h"
#include "symtab/symtab_types.h"

// Reverses the `next` chain that starts at *head in place; *head becomes the
// old last node.
void reverse_list(SYM_NODE **head);

ACTION void action_procedure_name();                          // 574
ACTION void action_function_name();                           // 582
ACTION void action_result_type();                             // 588
ACTION void action_no_result_type();                          // 590
ACTION void action_routine_block();                           // 592
ACTION void action_routine_directive();                       // 596
ACTION void action_parameter_list_open();                     // 602
ACTION void action_parameter_list_close();                    // 606
ACTION void action_value_group();                             // 622
ACTION void action_var_group();                               // 626
ACTION void action_routine_parameter_end();                   // 634
ACTION void action_group_type();                              // 636
ACTION void action_group_first_name();                        // 640
ACTION void action_group_next_name();                         // 648
ACTION void action_procedure_parameter_name();                // 1574
ACTION void action_function_parameter_name();                 // 1582
ACTION void action_conformant_array();                        // 1636
