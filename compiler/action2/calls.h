// The actions of procedure and function calls with their actual parameters,
// one function each (calls.cpp); the standard routines' arguments go to the
// rules of their rows in the standard routine table.
#pragma once

#include "action1/action1.h"

ACTION void action_call_alone();                              // 708
ACTION void action_open_call();                               // 488
ACTION void action_before_actual();                           // 490
ACTION void action_after_actual();                            // 492
ACTION void action_width_given();                             // 662
ACTION void action_width_absent();                            // 666
ACTION void action_precision_given();                         // 674
ACTION void action_precision_absent();                        // 676
ACTION void action_end_actual();                              // 562
ACTION void action_end_list();                                // 494
ACTION void action_call();                                    // 422
ACTION void action_end_call_statement();                      // 424
