// Action dispatcher for program structure and declarations. Numbers it does
// not handle go on to the statement actions.
#include "action1/action1.h"

#include "action1/codegen.h"
#include "action1/frame.h"
#include "action2/action2.h"

extern "C" void llaction(int action_no, int *lookahead) {
  switch (action_no) {
  case 88: action_source_line(); break;
  case 99: action_recovery_point(); break;
  case 100: action_program_start(); break;
  case 102: action_mark_scope(); break;
  case 110: action_program_name(lookahead); break;
  case 154: action_block_begin(); break;
  case 156: action_block_end(); break;
  case 162: action_block_names(); break;
  default: llaction2(action_no, lookahead); break;
  }
}
