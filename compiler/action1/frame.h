// The frame of the generated program: the fixed head of the file, the
// prologue and epilogue of every block, the names of parameters and locals,
// and, at the end of the main program, the extrn lines, the data segment and
// the stack segment.
//
// Run-time frame of a generated routine, addressed from bp: parameters from
// bp+6 up (the last one at bp+6), the static link at bp+4, the return address
// at bp+2, the caller's bp at bp+0, a function's result at bp-4 (a real's high
// word at bp-2), the locals below it, and the WITH slots below the locals
// ($W_n bytes). The main program's frame holds only its WITH slots.
#pragma once

#include <cstdint>

#include "action1/action1.h"
#include "symtab/symtab_types.h"

// Bytes of the 64 KB group that the data segment lines do not account for.
constexpr uint16_t DATA_ALLOWANCE = 719;
// Bytes of the records of INPUT and OUTPUT.
constexpr uint16_t STD_FILES_SIZE = 22;
// The largest count of data bytes that the group can take.
constexpr uint16_t DATA_SIZE_LIMIT = 65534;
// Bytes of the group shared by the data and the stack segments.
constexpr uint16_t GROUP_SIZE = 65535;

constexpr int HEAD_LINES = 22;
extern const char *const head[HEAD_LINES];

// Bytes of data counted while the data segment is written.
extern uint16_t global_data_size;

// A FOR statement stores and compares its control variable as a word, so a
// global variable of type char (otherwise one byte of data) that a FOR
// statement controls is given a word in the data segment. The mark is the
// variable's record_idp, which no variable otherwise uses, designating the
// variable itself.
void give_control_variable_word(SYM_NODE *var);

ACTION void action_program_start();                           // 100
ACTION void action_program_name();                            // 110
ACTION void action_mark_scope();                              // 102
ACTION void action_block_names();                             // 162
ACTION void action_block_begin();                             // 154
ACTION void action_block_end();                               // 156
